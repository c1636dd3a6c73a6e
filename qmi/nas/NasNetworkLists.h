#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// A list of networks of entry type E, with the getters both lists have.
template <class Base, class E>
class NasNetworkList : public Base {
public:
    uint16_t GetListMobileCountryCode(uint16_t index) const
    {
        return ListField(networks, index, &E::mobileCountryCode);
    }
    uint16_t GetListMobileNetworkCode(uint16_t index) const
    {
        return ListField(networks, index, &E::mobileNetworkCode);
    }

protected:
    using Base::Base;

    bool IsListPresent() const { return listTlv.Present(); }
    const std::vector<E>& List() const { return networks; }

    // The list's TLV, printed under a label line that ends in a blank.
    template <class C>
    static TlvDef ListTlv(const char* label, const char* line, const char* countName,
                          std::initializer_list<FieldDef> entry)
    {
        using F = Fields<C>;
        return F::Tlv(0x10, label, &NasNetworkList::listTlv,
                      {F::Count16(&NasNetworkList::count, countName),
                       F::template List<E>(&NasNetworkList::networks, entry)})
            .PrintAs(line);
    }

private:
    TlvSlot listTlv;
    uint16_t count = 0;
    std::vector<E> networks;
};

template <class Base>
class NasPreferredNetworks : public NasNetworkList<Base, NasPreferredNetwork3gpp> {
public:
    bool IsPreferredNetworksPresent() const { return this->IsListPresent(); }
    uint16_t GetListRadioAccessTech(uint16_t index) const
    {
        return ListField(this->List(), index, &NasPreferredNetwork3gpp::radioAccessTech);
    }

protected:
    using NasNetworkList<Base, NasPreferredNetwork3gpp>::NasNetworkList;

    template <class C>
    static TlvDef PreferredNetworks3gppTlv()
    {
        using E = Fields<NasPreferredNetwork3gpp>;
        return NasPreferredNetworks::template ListTlv<C>(
            "PreferredNetworks3gppTlv", "  PreferredNetworks3gppTlv ", "NumPreferredNetworks",
            {E::U16(&NasPreferredNetwork3gpp::mobileCountryCode, "MobileCountryCode"),
             E::U16(&NasPreferredNetwork3gpp::mobileNetworkCode, "MobileNetworkCode"),
             E::U16(&NasPreferredNetwork3gpp::radioAccessTech, "RadioAccessTech")});
    }
};

template <class Base>
class NasForbiddenNetworks : public NasNetworkList<Base, NasForbiddenNetwork3gpp> {
public:
    bool IsForbiddenNetworksPresent() const { return this->IsListPresent(); }

protected:
    using NasNetworkList<Base, NasForbiddenNetwork3gpp>::NasNetworkList;

    template <class C>
    static TlvDef ForbiddenNetworks3gppTlv()
    {
        using E = Fields<NasForbiddenNetwork3gpp>;
        return NasForbiddenNetworks::template ListTlv<C>(
            "ForbiddenNetworks3gppTlv", "  ForbiddenNetworks3gppTlv ", "NumForbiddenNetworks",
            {E::U16(&NasForbiddenNetwork3gpp::mobileCountryCode, "MobileCountryCode"),
             E::U16(&NasForbiddenNetwork3gpp::mobileNetworkCode, "MobileNetworkCode")});
    }
};
