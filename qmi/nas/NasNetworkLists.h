#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qmi/core/Message.h"

// The two network lists the module keeps, as the get responses carry them and the set
// requests write them (TLV 0x10 both ways): a count, then the entries. In a set request's
// text form the count attribute comes first, then each entry's attributes in entry order;
// the count must equal the number of entries given.

struct NasPreferredNetwork3gpp : FieldHost {
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
    uint16_t radioAccessTech = 0;
};

struct NasForbiddenNetwork3gpp : FieldHost {
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
};

// The field of entry `index` of `list`; 0 for an index past its entries.
template <class E, class T>
T ListField(const std::vector<E>& list, std::size_t index, T E::* field)
{
    return index < list.size() ? list[index].*field : T{};
}

template <class Base>
class NasPreferredNetworks : public Base {
public:
    bool IsPreferredNetworksPresent() const { return preferredNetworksTlv.Present(); }
    uint16_t GetListMobileCountryCode(uint16_t index) const
    {
        return ListField(networks, index, &NasPreferredNetwork3gpp::mobileCountryCode);
    }
    uint16_t GetListMobileNetworkCode(uint16_t index) const
    {
        return ListField(networks, index, &NasPreferredNetwork3gpp::mobileNetworkCode);
    }
    uint16_t GetListRadioAccessTech(uint16_t index) const
    {
        return ListField(networks, index, &NasPreferredNetwork3gpp::radioAccessTech);
    }

protected:
    using Base::Base;

    template <class C>
    static TlvDef PreferredNetworks3gppTlv()
    {
        using F = Fields<C>;
        using E = Fields<NasPreferredNetwork3gpp>;
        return F::Tlv(0x10, "PreferredNetworks3gppTlv", &NasPreferredNetworks::preferredNetworksTlv,
                      {F::Count16(&NasPreferredNetworks::numPreferredNetworks, "NumPreferredNetworks"),
                       F::template List<NasPreferredNetwork3gpp>(&NasPreferredNetworks::networks,
                               {E::U16(&NasPreferredNetwork3gpp::mobileCountryCode, "MobileCountryCode"),
                                E::U16(&NasPreferredNetwork3gpp::mobileNetworkCode, "MobileNetworkCode"),
                                E::U16(&NasPreferredNetwork3gpp::radioAccessTech, "RadioAccessTech")})})
            .PrintAs("  PreferredNetworks3gppTlv ");
    }

private:
    TlvSlot preferredNetworksTlv;
    uint16_t numPreferredNetworks = 0;
    std::vector<NasPreferredNetwork3gpp> networks;
};

template <class Base>
class NasForbiddenNetworks : public Base {
public:
    bool IsForbiddenNetworksPresent() const { return forbiddenNetworksTlv.Present(); }
    uint16_t GetListMobileCountryCode(uint16_t index) const
    {
        return ListField(networks, index, &NasForbiddenNetwork3gpp::mobileCountryCode);
    }
    uint16_t GetListMobileNetworkCode(uint16_t index) const
    {
        return ListField(networks, index, &NasForbiddenNetwork3gpp::mobileNetworkCode);
    }

protected:
    using Base::Base;

    template <class C>
    static TlvDef ForbiddenNetworks3gppTlv()
    {
        using F = Fields<C>;
        using E = Fields<NasForbiddenNetwork3gpp>;
        return F::Tlv(0x10, "ForbiddenNetworks3gppTlv", &NasForbiddenNetworks::forbiddenNetworksTlv,
                      {F::Count16(&NasForbiddenNetworks::numForbiddenNetworks, "NumForbiddenNetworks"),
                       F::template List<NasForbiddenNetwork3gpp>(&NasForbiddenNetworks::networks,
                               {E::U16(&NasForbiddenNetwork3gpp::mobileCountryCode, "MobileCountryCode"),
                                E::U16(&NasForbiddenNetwork3gpp::mobileNetworkCode, "MobileNetworkCode")})})
            .PrintAs("  ForbiddenNetworks3gppTlv ");
    }

private:
    TlvSlot forbiddenNetworksTlv;
    uint16_t numForbiddenNetworks = 0;
    std::vector<NasForbiddenNetwork3gpp> networks;
};
