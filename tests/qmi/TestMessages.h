#pragma once

// Message classes written the way the real ones are, covering every field kind and hook of
// the tables. They use service type 0x20, which no real service has, and names beginning
// with "TEST_", so they never collide with the program's own classes.

#include <cstdint>
#include <string>
#include <vector>

#include "qmi/core/Message.h"

inline constexpr uint8_t TEST_SERVICE = 0x20;

// The profile records shared by the two profile messages below, as the profile catalogue
// of the real ones does.
template <class Base>
class TestProfileRecords : public Base {
protected:
    using Base::Base;

    TlvSlot profileNameTlv;
    std::string profileName;
    TlvSlot apnNameTlv;
    std::string apnName;
    TlvSlot primaryDnsTlv;
    uint32_t primaryDns = 0;
    TlvSlot umtsRequestedQosTlv;
    uint8_t reqTrafficClass = 0xFF;
    uint32_t reqMaxUplinkBitrate = 0xFFFFFFFF;
    uint32_t reqMaxDownlinkBitrate = 0xFFFFFFFF;
    TlvSlot usernameTlv;
    std::string username;
    TlvSlot passwordTlv;
    std::string password;
    TlvSlot ipv6AddrPrefTlv;
    std::vector<uint16_t> ipv6AddrPref;
};

// Modelled on the WDS modify-profile request: a required first attribute, a two-field and a
// three-field TLV, strings, IPv4, IPv6, masked secrets, a hidden TLV, an attribute named
// unlike its printed field, and a pack order unlike the print order.
class TestProfileReq : public TestProfileRecords<Message> {
public:
    TestProfileReq() : TestProfileRecords(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot profileIdentifierTlv;
    uint8_t profileType = 0xFF;
    uint8_t profileIndex = 0xFF;
    TlvSlot authPasswordTlv;
    std::string authPassword;
    TlvSlot profileId3gppTlv;
    uint8_t profileId3gpp = 0;
};

// Modelled on the DMS verify-PIN request: PinId first, then a PIN with a length byte.
class TestPinReq : public Message {
public:
    TestPinReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot pinValueTlv;
    uint8_t pinId = 0xFF;
    std::string pinValue;
};

// Modelled on the NAS set-event-report request: a list of signed thresholds whose count is
// the list's size, given by a repeatable attribute.
class TestEventReportReq : public Message {
public:
    TestEventReportReq() : Message(Def()) {}
    static const MessageDef& Def();

private:
    TlvSlot signalStrengthIndicatorTlv;
    uint8_t reportSignalStrength = 0xFF;
    uint8_t numThresholds = 0;
    std::vector<int8_t> thresholds;
};

// Modelled on the NAS set-preferred-networks request: a count given in the text and that
// many entries of three fields.
struct PreferredNetwork : FieldHost {
    uint16_t mobileCountryCode = 0;
    uint16_t mobileNetworkCode = 0;
    uint16_t radioAccessTech = 0;
};

class TestNetworksReq : public Message {
public:
    TestNetworksReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint16_t GetListMobileCountryCode(unsigned int i) const
    {
        return i < networks.size() ? networks[i].mobileCountryCode : 0;
    }

private:
    TlvSlot preferredNetworksTlv;
    uint16_t numPreferredNetworks = 0;
    std::vector<PreferredNetwork> networks;
};

// Modelled on the abort requests: GetTransactionId gives the transaction to abort; its
// TxId goes through a hand-written setter that refuses 0.
class TestAbortReq : public Message {
public:
    TestAbortReq() : Message(Def()) {}
    static const MessageDef& Def();

    uint16_t GetTransactionId() const override { return txId; }

private:
    bool SetTxId(std::string& value);

    TlvSlot txIdTlv;
    uint16_t txId = 0;
};

// A request without TLVs.
class TestEmptyReq : public Message {
public:
    TestEmptyReq() : Message(Def()) {}
    static const MessageDef& Def();
};

// Modelled on the WDS start-network-interface response: a handle printed signed.
class TestStartRsp : public ResponseMessage {
public:
    TestStartRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsPktDataHandlePresent() const { return packetDataHandleTlv.Present(); }
    uint32_t GetPktDataHandle() const { return pktDataHandle; }
    bool IsCallEndReasonPresent() const { return callEndReasonTlv.Present(); }
    uint16_t GetCallEndReason() const { return callEndReason; }

private:
    TlvSlot packetDataHandleTlv;
    uint32_t pktDataHandle = 0xFFFFFFFF;
    TlvSlot callEndReasonTlv;
    uint16_t callEndReason = 0xFFFF;
};

// Modelled on the NAS serving-system response: a counted byte list, strings with a length
// byte (one printing its length), label lines with a trailing blank, TLVs never printed.
class TestServingSystemRsp : public ResponseMessage {
public:
    TestServingSystemRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsServingSystemPresent() const { return servingSystemTlv.Present(); }
    uint8_t GetRegistrationState() const { return registrationState; }
    std::vector<uint8_t> GetRadioIfs() const { return radioIfs; }
    bool IsCurrentPlmnPresent() const { return currentPlmnTlv.Present(); }
    uint16_t GetMobileCountryCode() const { return mobileCountryCode; }
    std::string GetNetworkDesc() const { return networkDesc; }
    bool IsLacPresent() const { return lacTlv.Present(); }
    uint16_t GetLac() const { return lac; }
    bool IsCellIdPresent() const { return cellIdTlv.Present(); }
    uint32_t GetCellId() const { return cellId; }

private:
    TlvSlot servingSystemTlv;
    uint8_t registrationState = 0xFF;
    uint8_t csAttachState = 0xFF;
    uint8_t psAttachState = 0xFF;
    uint8_t registeredNetwork = 0xFF;
    uint8_t numRadioIfs = 0;
    std::vector<uint8_t> radioIfs;
    TlvSlot currentPlmnTlv;
    uint16_t mobileCountryCode = 0xFFFF;
    uint16_t mobileNetworkCode = 0xFFFF;
    std::string networkDesc;
    TlvSlot homeNetworkTlv;
    uint16_t homeCountryCode = 0;
    uint16_t homeNetworkCode = 0;
    std::string homeNetworkDesc;
    TlvSlot lacTlv;
    uint16_t lac = 0;
    TlvSlot cellIdTlv;
    uint32_t cellId = 0;
};

// Modelled on the NAS get-signal-strength response: signed values, a list of two-field
// entries with a 16-bit count.
struct SignalStrengthEntry : FieldHost {
    int8_t signalStrength = 0;
    uint8_t radioIf = 0;
};

class TestSignalRsp : public ResponseMessage {
public:
    TestSignalRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsSignalStrengthPresent() const { return signalStrengthTlv.Present(); }
    int8_t GetSignalStrength() const { return signalStrength; }
    uint8_t GetRadioIf() const { return radioIf; }
    bool IsSignalStrengthListPresent() const { return signalStrengthListTlv.Present(); }
    uint16_t GetNumSignalStrengthListEntries() const { return numEntries; }
    int8_t GetListSignalStrength(unsigned int i) const { return i < entries.size() ? entries[i].signalStrength : 0; }
    uint8_t GetListRadioIf(unsigned int i) const { return i < entries.size() ? entries[i].radioIf : 0; }

private:
    TlvSlot signalStrengthTlv;
    int8_t signalStrength = -1;
    uint8_t radioIf = 0xFF;
    TlvSlot signalStrengthListTlv;
    uint16_t numEntries = 0;
    std::vector<SignalStrengthEntry> entries;
};

// Modelled on the WDS get-profile-settings response, a large message: strings, addresses,
// a several-field TLV, a password kept but never printed.
class TestProfileSettingsRsp : public TestProfileRecords<ResponseMessage> {
public:
    TestProfileSettingsRsp() : TestProfileRecords(Def()) {}
    static const MessageDef& Def();

    bool IsApnNamePresent() const { return apnNameTlv.Present(); }
    std::string GetApnName() const { return apnName; }
    bool IsPasswordPresent() const { return passwordTlv.Present(); }
    std::string GetPassword() const { return password; }
    uint8_t GetPdpType() const { return pdpType; }
    uint32_t GetReqMaxDownlinkBitrate() const { return reqMaxDownlinkBitrate; }
    std::vector<uint16_t> GetIpv6AddrPref() const { return ipv6AddrPref; }

private:
    TlvSlot pdpTypeTlv;
    uint8_t pdpType = 0xFF;
    TlvSlot secondaryDnsTlv;
    uint32_t secondaryDns = 0;
    TlvSlot authPrefTlv;
    uint8_t authPref = 0xFF;
    TlvSlot ipv4AddrPrefTlv;
    uint32_t ipv4AddrPref = 0;
};

// Modelled on the VOICE indications and the profile list: a TLV read under two numbers, a
// hand-written reader and a hand-written printer.
struct CallInfo : FieldHost {
    uint8_t callId = 0;
    uint8_t callState = 0;
};

class TestCallInd : public Message {
public:
    TestCallInd() : Message(Def()) {}
    static const MessageDef& Def();

    bool IsCallIdPresent() const { return callIdTlv.Present(); }
    uint8_t GetCallIdType() const { return callIdTlv.type; }
    uint8_t GetCallId() const { return callId; }
    bool IsRawPresent() const { return rawTlv.Present(); }
    const std::vector<uint8_t>& GetRaw() const { return raw; }
    std::size_t GetNumCalls() const { return calls.size(); }

private:
    bool UnpackRawTlv(MsgBuf& tlv);
    void PrintCallArray(std::ostream& os) const;

    TlvSlot callIdTlv;
    uint8_t callId = 0xFF;
    TlvSlot rawTlv;
    std::vector<uint8_t> raw;
    TlvSlot callArrayTlv;
    uint8_t numCalls = 0;
    std::vector<CallInfo> calls;
};
