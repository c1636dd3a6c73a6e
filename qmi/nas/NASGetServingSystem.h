#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qmi/core/Message.h"

// What the response and the indication both carry about the serving system: the
// registration and attach states with the radio interfaces in use (TLV 0x01), roaming
// (0x10), the data service capabilities (0x11) and the current network (0x12). Values are
// the module's codes; those of a TLV not received read 0xFF (0xFFFF for the codes of the
// network), and lists and texts read empty.
template <class Base>
class NASServingSystemTlvs : public Base {
public:
    bool IsServingSystemPresent() const { return servingSystemTlv.Present(); }
    uint8_t GetRegistrationState() const { return registrationState; }
    uint8_t GetCsAttachState() const { return csAttachState; }
    uint8_t GetPsAttachState() const { return psAttachState; }
    // A copy of the radio interfaces (QmiRadioIfNames).
    std::vector<uint8_t> GetRadioIfs() const { return radioIfs; }
    bool IsRoamingIndicatorPresent() const { return roamingIndicatorTlv.Present(); }
    bool IsDataServiceCapPresent() const { return dataServiceCapTlv.Present(); }
    bool IsCurrentPlmnPresent() const { return currentPlmnTlv.Present(); }
    uint16_t GetMobileCountryCode() const { return mobileCountryCode; }
    uint16_t GetMobileNetworkCode() const { return mobileNetworkCode; }
    // A copy of the network's name, byte for byte as received.
    std::string GetNetworkDesc() const { return networkDesc; }

protected:
    using Base::Base;

    // The four TLVs, in the order they print; each label line ends in a blank.
    template <class C>
    static TlvDef ServingSystemTlv()
    {
        using F = Fields<C>;
        using S = NASServingSystemTlvs;
        return F::Tlv(0x01, "ServingSystemTlv", &S::servingSystemTlv,
                      {F::U8(&S::registrationState, "RegistrationState"), F::U8(&S::csAttachState, "CsAttachState"),
                       F::U8(&S::psAttachState, "PsAttachState"), F::U8(&S::registeredNetwork, "RegisteredNetwork"),
                       F::Count8(&S::numRadioIfs, "NumRadioIfs"),
                       F::template List<uint8_t>(&S::radioIfs, {Item::U8("RadioIf")})})
            .PrintAs("  ServingSystemTlv ");
    }
    template <class C>
    static TlvDef RoamingIndicatorTlv()
    {
        using F = Fields<C>;
        using S = NASServingSystemTlvs;
        return F::Tlv(0x10, "RoamingIndicatorTlv", &S::roamingIndicatorTlv,
                      {F::U8(&S::roamingIndicator, "RoamingIndicator")})
            .PrintAs("  RoamingIndicatorTlv ");
    }
    template <class C>
    static TlvDef DataServiceCapTlv()
    {
        using F = Fields<C>;
        using S = NASServingSystemTlvs;
        return F::Tlv(0x11, "DataServiceCapTlv", &S::dataServiceCapTlv,
                      {F::Count8(&S::numDataServiceCaps, "NumDataServiceCaps"),
                       F::template List<uint8_t>(&S::dataServiceCaps, {Item::U8("DataServiceCap")})})
            .PrintAs("  DataServiceCapTlv ");
    }
    template <class C>
    static TlvDef CurrentPlmnTlv()
    {
        using F = Fields<C>;
        using S = NASServingSystemTlvs;
        return F::Tlv(0x12, "CurrentPlmnTlv", &S::currentPlmnTlv,
                      {F::U16(&S::mobileCountryCode, "MobileCountryCode"),
                       F::U16(&S::mobileNetworkCode, "MobileNetworkCode"),
                       F::String8(&S::networkDesc, "NetworkDesc").NoNullWord()})
            .PrintAs("  CurrentPlmnTlv ");
    }

private:
    TlvSlot servingSystemTlv;
    uint8_t registrationState = 0xFF;
    uint8_t csAttachState = 0xFF;
    uint8_t psAttachState = 0xFF;
    uint8_t registeredNetwork = 0xFF;
    uint8_t numRadioIfs = 0;
    std::vector<uint8_t> radioIfs;
    TlvSlot roamingIndicatorTlv;
    uint8_t roamingIndicator = 0xFF;
    TlvSlot dataServiceCapTlv;
    uint8_t numDataServiceCaps = 0;
    std::vector<uint8_t> dataServiceCaps;
    TlvSlot currentPlmnTlv;
    uint16_t mobileCountryCode = 0xFFFF;
    uint16_t mobileNetworkCode = 0xFFFF;
    std::string networkDesc;
};

// The serving system; the main window asks for it on a new connection and on each tick of
// its debug poll.
class NASGetServingSystemReq : public Message {
public:
    NASGetServingSystemReq() : Message(Def()) {}
    static const MessageDef& Def();
};

// Adds the location area code and the cell id, which never print.
class NASGetServingSystemRsp : public NASServingSystemTlvs<ResponseMessage> {
public:
    NASGetServingSystemRsp() : NASServingSystemTlvs(Def()) {}
    static const MessageDef& Def();

    bool IsLacPresent() const { return lacTlv.Present(); }
    uint16_t GetLac() const { return lac; }
    bool IsCellIdPresent() const { return cellIdTlv.Present(); }
    uint32_t GetCellId() const { return cellId; }

private:
    TlvSlot lacTlv;
    uint16_t lac = 0xFFFF;
    TlvSlot cellIdTlv;
    uint32_t cellId = 0xFFFFFFFF;
};

// Sent by the module on its own when the serving system changes. Registered with "GET_"
// in its name, printed without.
class NASServingSystemInd : public NASServingSystemTlvs<Message> {
public:
    NASServingSystemInd() : NASServingSystemTlvs(Def()) {}
    static const MessageDef& Def();
};
