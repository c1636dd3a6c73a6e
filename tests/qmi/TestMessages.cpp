/*
 * Defines the MessageDef table of each test message class and invokes QMI_REGISTER_MESSAGE for
 * each one. Each Def builds its table once, in a function-local static, from the service
 * TEST_SERVICE, a message ID, a request, response or indication flag, a name and a list of TLVs.
 * Each TLV ties a type number, a name and a TlvSlot member to field descriptors that point at
 * members of the class. Chained options such as Masked, Hidden, Attr, PrintAs, Reader, Printer and
 * Setter adjust single fields or TLVs. The hand-written hooks SetTxId, UnpackRawTlv and
 * PrintCallArray take effect only through Setter, Reader and Printer in these tables.
 */
#include "tests/qmi/TestMessages.h"

#include <ostream>

#include "qmi/core/MessageFactory.h"
#include "qmi/core/QmiStatus.h"
#include "qmi/core/TextScan.h"

// Fields<T> builds descriptors from member pointers of T, and Self is the type those pointers
// belong to. Members inherited from TestProfileRecords are named through it as well.
const MessageDef& TestProfileReq::Def()
{
    using F = Fields<TestProfileReq>;
    using Self = F::Self;
    // packOrder puts 0x31 first and 0x9C before 0x1C, unlike the order in which the TLVs are
    // listed. Attr gives Profile3gppIndex the attribute name ProfileId3gpp, and the 0x9C TLV is
    // both Hidden and masked.
    static const MessageDef def(
        TEST_SERVICE, 0x0028, QMI_CTL_FLAG_REQUEST, "TEST_MODIFY_PROFILE_REQ",
        {F::Tlv(0x01, "ProfileIdentifierTlv", &Self::profileIdentifierTlv,
                {F::U8(&Self::profileType, "ProfileType"), F::U8(&Self::profileIndex, "ProfileIndex")}),
         F::Tlv(0x10, "ProfileNameTlv", &Self::profileNameTlv, {F::String(&Self::profileName, "ProfileName")}),
         F::Tlv(0x14, "ApnNameTlv", &Self::apnNameTlv, {F::String(&Self::apnName, "ApnName")}),
         F::Tlv(0x15, "PrimaryDnsIpv4AddrPrefTlv", &Self::primaryDnsTlv,
                {F::IPv4(&Self::primaryDns, "PrimaryDnsIpv4AddrPref")}),
         F::Tlv(0x17, "UmtsRequestedQosTlv", &Self::umtsRequestedQosTlv,
                {F::U8(&Self::reqTrafficClass, "ReqTrafficClass"),
                 F::U32(&Self::reqMaxUplinkBitrate, "ReqMaxUplinkBitrate"),
                 F::U32(&Self::reqMaxDownlinkBitrate, "ReqMaxDownlinkBitrate")}),
         F::Tlv(0x1B, "UsernameTlv", &Self::usernameTlv, {F::String(&Self::username, "Username")}),
         F::Tlv(0x1C, "PasswordTlv", &Self::passwordTlv, {F::String(&Self::password, "Password").Masked()}),
         F::Tlv(0x22, "Ipv6AddrPrefTlv", &Self::ipv6AddrPrefTlv, {F::IPv6(&Self::ipv6AddrPref, "Ipv6AddrPref")}),
         F::Tlv(0x9C, "AuthPasswordTlv", &Self::authPasswordTlv,
                {F::String(&Self::authPassword, "AuthPassword").Masked().NoNullWord()})
             .Hidden(),
         F::Tlv(0x31, "ConfiguredProfileId3gppTlv", &Self::profileId3gppTlv,
                {F::U8(&Self::profileId3gpp, "Profile3gppIndex").Attr("ProfileId3gpp")})},
        {.firstAttribute = "ProfileType", .packOrder = {0x31, 0x01, 0x10, 0x14, 0x15, 0x17, 0x1B, 0x9C, 0x1C, 0x22}});
    return def;
}
// Runs once per class, outside any function, after that class's Def is defined.
QMI_REGISTER_MESSAGE(TestProfileReq)

const MessageDef& TestPinReq::Def()
{
    using F = Fields<TestPinReq>;
    using Self = F::Self;
    // PinValue is a String8 field and is masked with the given text; the options name PinId as
    // firstAttribute.
    static const MessageDef def(TEST_SERVICE, 0x0029, QMI_CTL_FLAG_REQUEST, "TEST_VERIFY_PIN_REQ",
                                {F::Tlv(0x01, "PinValueTlv", &Self::pinValueTlv,
                                        {F::U8(&Self::pinId, "PinId"),
                                         F::String8(&Self::pinValue, "PinValue").Masked("****", true)})},
                                {.firstAttribute = "PinId"});
    return def;
}
QMI_REGISTER_MESSAGE(TestPinReq)

const MessageDef& TestEventReportReq::Def()
{
    using F = Fields<TestEventReportReq>;
    using Self = F::Self;
    // The threshold count is a Count8 marked NoAttr and Hidden, followed by a List of signed byte
    // items. ReportSignalStrength takes the attribute name ReportSigStrength.
    static const MessageDef def(
        TEST_SERVICE, 0x0002, QMI_CTL_FLAG_REQUEST, "TEST_SET_EVENT_REPORT_REQ",
        {F::Tlv(0x10, "SignalStrengthIndicatorTlv", &Self::signalStrengthIndicatorTlv,
                {F::U8(&Self::reportSignalStrength, "ReportSignalStrength").Attr("ReportSigStrength"),
                 F::Count8(&Self::numThresholds, "NumThresholds").NoAttr().Hidden(),
                 F::List(&Self::thresholds, {Item::I8("SignalStrengthThreshold")})})});
    return def;
}
QMI_REGISTER_MESSAGE(TestEventReportReq)

const MessageDef& TestNetworksReq::Def()
{
    using F = Fields<TestNetworksReq>;
    using E = Fields<PreferredNetwork>;
    using Self = F::Self;
    // E builds descriptors relative to one PreferredNetwork entry, so each list entry carries
    // three 16-bit fields after the 16-bit count.
    static const MessageDef def(
        TEST_SERVICE, 0x0027, QMI_CTL_FLAG_REQUEST, "TEST_SET_PREFERRED_NETWORKS_REQ",
        {F::Tlv(0x10, "PreferredNetworks3gppTlv", &Self::preferredNetworksTlv,
                {F::Count16(&Self::numPreferredNetworks, "NumPreferredNetworks"),
                 F::List(&Self::networks, {E::U16(&PreferredNetwork::mobileCountryCode, "MobileCountryCode"),
                                           E::U16(&PreferredNetwork::mobileNetworkCode, "MobileNetworkCode"),
                                           E::U16(&PreferredNetwork::radioAccessTech, "RadioAccessTech")})})
             .PrintAs("  PreferredNetworks3gppTlv ")});
    return def;
}
QMI_REGISTER_MESSAGE(TestNetworksReq)

const MessageDef& TestAbortReq::Def()
{
    using F = Fields<TestAbortReq>;
    using Self = F::Self;
    // Setter routes the TxId text through SetTxId instead of plain number parsing.
    static const MessageDef def(TEST_SERVICE, 0x0001, QMI_CTL_FLAG_REQUEST, "TEST_ABORT_REQ",
                                {F::Tlv(0x01, "TxIdTlv", &Self::txIdTlv,
                                        {F::U16(&Self::txId, "TxId").Setter(&Self::SetTxId)})});
    return def;
}
QMI_REGISTER_MESSAGE(TestAbortReq)

bool TestAbortReq::SetTxId(std::string& value)
{
    uint64_t number = 0;
    // The number is truncated to 16 bits before the zero test. For example, 65536 becomes 0 and is
    // refused, while 65537 becomes 1 and is accepted.
    if (!ScanInteger(value, number) || static_cast<uint16_t>(number) == 0) {
        // On refusal the warning is published, false is returned and txId keeps its previous
        // value.
        PublishWarning("Warning: unable to build message:\nTxId '" + ShownValue(value) +
                       "' names no transaction.\n\n");
        return false;
    }
    txId = static_cast<uint16_t>(number);
    return true;
}

const MessageDef& TestEmptyReq::Def()
{
    // The empty braces give this request no TLVs. It shares ID 0x0020 with TestStartRsp, and the
    // request flag is what differs between them.
    static const MessageDef def(TEST_SERVICE, 0x0020, QMI_CTL_FLAG_REQUEST, "TEST_START_REQ", {});
    return def;
}
QMI_REGISTER_MESSAGE(TestEmptyReq)

const MessageDef& TestStartRsp::Def()
{
    using F = Fields<TestStartRsp>;
    using Self = F::Self;
    // ResultCodeTlv comes first; the handle field is marked Signed, while the end reason stays
    // unsigned.
    static const MessageDef def(
        TEST_SERVICE, 0x0020, QMI_CTL_FLAG_RESPONSE, "TEST_START_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "PacketDataHandleTlv", &Self::packetDataHandleTlv,
                {F::U32(&Self::pktDataHandle, "PktDataHandle").Signed()}),
         F::Tlv(0x10, "CallEndReasonTlv", &Self::callEndReasonTlv, {F::U16(&Self::callEndReason, "CallEndReason")})});
    return def;
}
QMI_REGISTER_MESSAGE(TestStartRsp)

const MessageDef& TestServingSystemRsp::Def()
{
    using F = Fields<TestServingSystemRsp>;
    using Self = F::Self;
    // printedName differs from the message name. The home network fields reuse the current PLMN's
    // field names but are bound to separate members. LengthName names the length of the home
    // network text, and the 0x1C and 0x1D TLVs are Hidden.
    static const MessageDef def(
        TEST_SERVICE, 0x0024, QMI_CTL_FLAG_RESPONSE, "TEST_GET_SERVING_SYSTEM_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "ServingSystemTlv", &Self::servingSystemTlv,
                {F::U8(&Self::registrationState, "RegistrationState"), F::U8(&Self::csAttachState, "CsAttachState"),
                 F::U8(&Self::psAttachState, "PsAttachState"), F::U8(&Self::registeredNetwork, "RegisteredNetwork"),
                 F::Count8(&Self::numRadioIfs, "NumRadioIfs"), F::List(&Self::radioIfs, {Item::U8("RadioIf")})})
             .PrintAs("  ServingSystemTlv "),
         F::Tlv(0x12, "CurrentPlmnTlv", &Self::currentPlmnTlv,
                {F::U16(&Self::mobileCountryCode, "MobileCountryCode"),
                 F::U16(&Self::mobileNetworkCode, "MobileNetworkCode"), F::String8(&Self::networkDesc, "NetworkDesc")})
             .PrintAs("  CurrentPlmnTlv "),
         F::Tlv(0x13, "HomeNetworkTlv", &Self::homeNetworkTlv,
                {F::U16(&Self::homeCountryCode, "MobileCountryCode"),
                 F::U16(&Self::homeNetworkCode, "MobileNetworkCode"),
                 F::String8(&Self::homeNetworkDesc, "NetworkDesc").LengthName("NetworkDescLen")}),
         F::Tlv(0x1C, "LacTlv", &Self::lacTlv, {F::U16(&Self::lac, "Lac")}).Hidden(),
         F::Tlv(0x1D, "CellIdTlv", &Self::cellIdTlv, {F::U32(&Self::cellId, "CellId")}).Hidden()},
        {.printedName = "TEST_SERVING_SYSTEM_RESP"});
    return def;
}
QMI_REGISTER_MESSAGE(TestServingSystemRsp)

const MessageDef& TestSignalRsp::Def()
{
    using F = Fields<TestSignalRsp>;
    using E = Fields<SignalStrengthEntry>;
    using Self = F::Self;
    // Both TLVs carry a signed byte; the list has a 16-bit count and two-field entries built
    // through E.
    static const MessageDef def(
        TEST_SERVICE, 0x0030, QMI_CTL_FLAG_RESPONSE, "TEST_GET_SIGNAL_STRENGTH_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "SignalStrengthTlv", &Self::signalStrengthTlv,
                {F::I8(&Self::signalStrength, "SignalStrength"), F::U8(&Self::radioIf, "RadioIf")}),
         F::Tlv(0x10, "SignalStrengthListTlv", &Self::signalStrengthListTlv,
                {F::Count16(&Self::numEntries, "NumSignalStrengthListEntries"),
                 F::List(&Self::entries, {E::I8(&SignalStrengthEntry::signalStrength, "SignalStrength"),
                                          E::U8(&SignalStrengthEntry::radioIf, "RadioIf")})})
             .PrintAs("  SignalStrengthListTlv ")});
    return def;
}
QMI_REGISTER_MESSAGE(TestSignalRsp)

const MessageDef& TestProfileSettingsRsp::Def()
{
    using F = Fields<TestProfileSettingsRsp>;
    using Self = F::Self;
    // Most members come from TestProfileRecords and keep the request's type numbers. The
    // exceptions are Ipv6AddrPref, at 0x28 here instead of 0x22, and the masked password TLV,
    // which here is also Hidden.
    static const MessageDef def(
        TEST_SERVICE, 0x002B, QMI_CTL_FLAG_RESPONSE, "TEST_GET_PROFILE_SETTINGS_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x10, "ProfileNameTlv", &Self::profileNameTlv, {F::String(&Self::profileName, "ProfileName")}),
         F::Tlv(0x11, "PdpTypeTlv", &Self::pdpTypeTlv, {F::U8(&Self::pdpType, "PdpType")}),
         F::Tlv(0x14, "ApnNameTlv", &Self::apnNameTlv, {F::String(&Self::apnName, "ApnName")}),
         F::Tlv(0x15, "PrimaryDnsIpv4AddrPrefTlv", &Self::primaryDnsTlv,
                {F::IPv4(&Self::primaryDns, "PrimaryDnsIpv4AddrPref")}),
         F::Tlv(0x16, "SecondaryDnsIpv4AddrPrefTlv", &Self::secondaryDnsTlv,
                {F::IPv4(&Self::secondaryDns, "SecondaryDnsIpv4AddrPref")}),
         F::Tlv(0x17, "UmtsRequestedQosTlv", &Self::umtsRequestedQosTlv,
                {F::U8(&Self::reqTrafficClass, "ReqTrafficClass"),
                 F::U32(&Self::reqMaxUplinkBitrate, "ReqMaxUplinkBitrate"),
                 F::U32(&Self::reqMaxDownlinkBitrate, "ReqMaxDownlinkBitrate")}),
         F::Tlv(0x1B, "UsernameTlv", &Self::usernameTlv, {F::String(&Self::username, "Username")}),
         F::Tlv(0x1C, "PasswordTlv", &Self::passwordTlv, {F::String(&Self::password, "Password").Masked()}).Hidden(),
         F::Tlv(0x1D, "AuthPrefTlv", &Self::authPrefTlv, {F::U8(&Self::authPref, "AuthPref")}),
         F::Tlv(0x1E, "Ipv4AddrPrefTlv", &Self::ipv4AddrPrefTlv, {F::IPv4(&Self::ipv4AddrPref, "Ipv4AddrPref")}),
         F::Tlv(0x28, "Ipv6AddrPrefTlv", &Self::ipv6AddrPrefTlv, {F::IPv6(&Self::ipv6AddrPref, "Ipv6AddrPref")})});
    return def;
}
QMI_REGISTER_MESSAGE(TestProfileSettingsRsp)

const MessageDef& TestCallInd::Def()
{
    using F = Fields<TestCallInd>;
    using E = Fields<CallInfo>;
    using Self = F::Self;
    // AltId lets CallIdTlv be matched under 0x10 as well as 0x01. RawTlv lists no fields and is
    // read only by UnpackRawTlv. The call array is printed by PrintCallArray.
    static const MessageDef def(
        TEST_SERVICE, 0x0003, QMI_CTL_FLAG_INDICATION, "TEST_CALL_IND",
        {F::Tlv(0x01, "CallIdTlv", &Self::callIdTlv, {F::U8(&Self::callId, "CallId")}).AltId(0x10),
         F::Tlv(0x11, "RawTlv", &Self::rawTlv, {}).Reader(&Self::UnpackRawTlv),
         F::Tlv(0x12, "ArrayOfCallInformationTlv", &Self::callArrayTlv,
                {F::Count8(&Self::numCalls, "NumCalls"),
                 F::List(&Self::calls, {E::U8(&CallInfo::callId, "CallId"), E::U8(&CallInfo::callState, "CallState")})})
             .Printer(&Self::PrintCallArray)});
    return def;
}
QMI_REGISTER_MESSAGE(TestCallInd)

// A 16-bit count, then that many bytes.
bool TestCallInd::UnpackRawTlv(MsgBuf& tlv)
{
    tlv.ReadWord();  // the TLV's length
    // The count is little-endian, so after the length word the bytes 03 00 AA BB CC give raw = AA
    // BB CC.
    raw.resize(tlv.ReadWord());
    // A count of 0 makes a zero-length copy, which does nothing even at the end. A count larger
    // than what remains zero-fills raw, as MsgBuf does for any overlong copy read.
    tlv.ReadCopy(raw.data(), static_cast<unsigned int>(raw.size()));
    return true;
}

// One group per call, headed by the label and the call's index.
void TestCallInd::PrintCallArray(std::ostream& os) const
{
    // The index follows the label with no space, so two calls print ArrayOfCallInformationTlv0 and
    // ArrayOfCallInformationTlv1. The unsigned casts make the byte fields print as numbers, not
    // characters.
    for (std::size_t i = 0; i < calls.size(); ++i)
        os << "  ArrayOfCallInformationTlv" << i << "\n    CallId " << unsigned(calls[i].callId) << "\n    CallState "
           << unsigned(calls[i].callState) << '\n';
}
