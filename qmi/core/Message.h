#pragma once

// Writing a message class
// =======================
//
// A message class holds its TLVs as data members (a TlvSlot per TLV, then the TLV's fields)
// and describes them once, in a static MessageDef table. Message packs, unpacks, prints and
// builds from the request text form by that table; the class writes code only for what is
// really its own (its accessors, and the hooks below for a quirk of its Part).
//
// A request (WDS get profile settings; the text form must begin with ProfileType):
//
//     // .h
//     class WDSGetProfileSettingsReq : public Message {
//     public:
//         WDSGetProfileSettingsReq() : Message(Def()) {}
//         static const MessageDef& Def();
//         uint8_t GetProfileType() const { return profileType; }
//         uint8_t GetProfileIndex() const { return profileIndex; }
//     private:
//         TlvSlot profileIdentifierTlv;
//         uint8_t profileType = 0xFF;
//         uint8_t profileIndex = 0xFF;
//     };
//
//     // .cpp
//     const MessageDef& WDSGetProfileSettingsReq::Def()
//     {
//         using F = Fields<WDSGetProfileSettingsReq>;
//         using Self = F::Self;
//         static const MessageDef def(QMI_SVC_WDS, 0x002B, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_PROFILE_SETTINGS_REQ",
//             {F::Tlv(0x01, "ProfileIdentifierTlv", &Self::profileIdentifierTlv,
//                     {F::U8(&Self::profileType, "ProfileType"), F::U8(&Self::profileIndex, "ProfileIndex")})},
//             {.firstAttribute = "ProfileType"});
//         return def;
//     }
//     QMI_REGISTER_MESSAGE(WDSGetProfileSettingsReq)
//
// A response (NAS get signal strength): derive from ResponseMessage, which holds the result
// TLV 0x02 and its accessors IsResultCodePresent, GetResultCode, GetErrorCode.
//
//     struct SignalStrengthEntry : FieldHost {   // list entries derive from FieldHost
//         int8_t signalStrength = 0;
//         uint8_t radioIf = 0;
//     };
//     class NASGetSignalStrengthRsp : public ResponseMessage {
//     public:
//         NASGetSignalStrengthRsp() : ResponseMessage(Def()) {}
//         static const MessageDef& Def();
//         bool IsSignalStrengthPresent() const { return signalStrengthTlv.Present(); }
//         int8_t GetSignalStrength() const { return signalStrength; }
//         ...
//     private:
//         TlvSlot signalStrengthTlv;
//         int8_t signalStrength = -1;
//         uint8_t radioIf = 0xFF;
//         TlvSlot signalStrengthListTlv;
//         uint16_t numSignalStrengthListEntries = 0;
//         std::vector<SignalStrengthEntry> signalStrengthList;
//     };
//
//     const MessageDef& NASGetSignalStrengthRsp::Def()
//     {
//         using F = Fields<NASGetSignalStrengthRsp>;
//         using E = Fields<SignalStrengthEntry>;
//         using Self = F::Self;
//         static const MessageDef def(QMI_SVC_NAS, 0x0020, QMI_CTL_FLAG_RESPONSE, "QMI_NAS_GET_SIGNAL_STRENGTH_RSP",
//             {F::ResultCodeTlv(),
//              F::Tlv(0x01, "SignalStrengthTlv", &Self::signalStrengthTlv,
//                     {F::I8(&Self::signalStrength, "SignalStrength"), F::U8(&Self::radioIf, "RadioIf")}),
//              F::Tlv(0x10, "SignalStrengthListTlv", &Self::signalStrengthListTlv,
//                     {F::Count16(&Self::numSignalStrengthListEntries, "NumSignalStrengthListEntries"),
//                      F::List(&Self::signalStrengthList, {E::I8(&SignalStrengthEntry::signalStrength, "SignalStrength"),
//                                                          E::U8(&SignalStrengthEntry::radioIf, "RadioIf")})})
//                  .PrintAs("  SignalStrengthListTlv ")});
//         return def;
//     }
//     QMI_REGISTER_MESSAGE(NASGetSignalStrengthRsp)   // by "QMI_NAS_GET_SIGNAL_STRENGTH_RSP" and 0x03020020
//
// The printed name is the registered name with a final "_RSP" shown as "_RESP"; another one
// is given as MessageOptions::printedName. Constructors set the values an absent TLV reads
// as (the in-class initialisers above); every slot starts absent.
//
// Field kinds (Fields<C>): U8, I8 (signed), U16, U32 (.Signed() prints it signed), IPv4
// (uint32_t, dotted), IPv6 (std::vector<uint16_t>, 8 groups), String (the rest of the TLV),
// String8 (a length byte, then the characters), Count8/Count16 + List (a count, then that
// many entries: a struct E : FieldHost described by Fields<E>, or a scalar described by one
// Item::U8/I8/U16/U32).
//
// What the table gives, field by field:
//   .Attr("Name")        the text form's attribute name differs from the printed name
//   .NoAttr()            not given in the text form (a count the list size fixes)
//   .Hidden()            not printed
//   .Masked("********")  a password/PIN/PUK: masked in Print, hex dumps and warnings
//                        (.Masked("****", true): an empty value prints NULL)
//   .NoNullWord()        "NULL" is literal text; an empty value prints nothing
//   .LengthName("XLen")  a String8 whose length byte is printed too
//   .MaxLength(n)        a string of at most n characters: longer is refused, never cut
//   .Setter(&C::SetX)    a hand-written value setter: bool SetX(std::string& value)
// and TLV by TLV:
//   .PrintAs("  Label ") the whole printed label line (odd indentation, trailing blank)
//   .Hidden()            never printed
//   .AltId(0x10)         also read under a second TLV number
//   .Reader(&C::UnpackX) a hand-written reader: bool UnpackX(MsgBuf& tlv); `tlv` is a view
//                        of exactly this TLV, on its 16-bit length. Reads past its end
//                        yield 0, and the TLV is then reported as too short and its slot
//                        left absent
//   .Printer(&C::PrintX) a hand-written printer: void PrintX(std::ostream&) const
// and for the message (MessageOptions): printedName, firstAttribute,
// bracesOnOneLineWhenEmpty, packOrder.
//
// Rules the generic code applies:
// - Text form: the fields of one TLV come one right after the other, in field order; a
//   list entry's fields likewise, and a list's item attribute may repeat (each starts a new
//   entry). An attribute given twice, an unknown attribute, a value that is not a number
//   for a number field, a String8 value over 255 characters: the build fails with a
//   warning. "NULL" stands for an empty string.
// - Pack writes the present TLVs in pack order; every length is computed from what is
//   present. A Count with an attribute must equal its list's size; one without takes it.
// - Unpack reads each TLV inside its declared length and goes on at its declared end: a
//   TLV too short for its fields (or whose count promises more entries than its bytes hold)
//   is not taken, with a warning naming it; surplus bytes are skipped.
// - Print: the printed name, "{", per present TLV its label and one line per field, "}",
//   an empty line; "{}" for a class without TLVs (and, with bracesOnOneLineWhenEmpty, while
//   none of its TLVs is present).
//
// - Secrets: a field whose name or attribute ends in "Password", "PinValue" or "PukValue"
//   must be a Masked string (the table is refused otherwise). Its bytes show as "**" in
//   PrintBuffer, and the warnings show its value as "********": dump a request with
//   Message::PrintBuffer, never with MsgBuf::Print. Every warning of a refused text quotes
//   its words by one rule (WordMask, which the factory's repetition of the text follows
//   too): in a class with a masked field, every word that names no attribute and every
//   value after the last one the build accepted is masked, since with its name misspelt or
//   left out a secret stands just there; in any class, the word after one that ends like a
//   secret attribute name in any letter case, and every later word that names no attribute.
//   A hand-written setter quotes its value through ShownValue.
// - A table that cannot work (a list without its count, one attribute twice, a pack order
//   that leaves out a TLV) throws std::logic_error when it is built: at static
//   initialisation, through QMI_REGISTER_MESSAGE.
//
// Registration: QMI_REGISTER_MESSAGE(Class) in the class's source file makes its two
// static creators (by Def().registeredName and by Def().Key()). Build the folder as a CMake
// OBJECT library, so that no linker drops a class, and list its registered names and keys
// in a test (MessageFactory::GetRegisteredNames / GetRegisteredUIDs).
//
// Quirks the table cannot express are handled by overriding the virtual operations
// (GetTransactionId of the abort requests, say), or by the hooks above. Where a Part makes
// GetResultCode/GetErrorCode virtual, ResponseMessage's accessors serve all the same.
// Classes whose TLVs are TLV objects (the QOS messages: qmi/qos/QosMessage.h) register by a
// MessageDef without TLVs and override BuildFromString (drawing the id with
// GetNextTransactionId), Pack (starting with BeginPack), Print and GetTlvMap (a static
// TlvMap filled with TlvParser::Of(&Class::ParseX, "XTlv")); Unpack stays the base's, and
// hands each parser a view of its TLV, as BranchTlv::Unpack does for sub-TLVs: a parser
// that finds MsgBuf::Overrun() set drops what it made. Every message object is made by its
// creators (MessageCreator, MessageFactory); tests go through MessageFactory too.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Src/Mem/IRCObject.h"
#include "qmi/core/MessageDef.h"
#include "qmi/core/MsgBuf.h"
#include "qmi/core/QmiTypes.h"

// The base of every QMI message class: the service-message header, the packed bytes and the
// operations through which the system handles any message without knowing its class.
// Objects exist only as THeapObject<T> made by the creators (MessageFactory.h).
class Message : public IRCObject, public FieldHost {
public:
    virtual ~Message();

    virtual uint8_t GetServiceType() const { return serviceType; }
    virtual uint16_t GetMessageType() const { return messageType; }
    virtual uint8_t GetControlType() const { return controlType; }
    virtual uint16_t GetTransactionId() const { return transactionId; }
    // The id in the message's own header: drawn when a request's text was read, or read
    // with a received message. Only a class that overrides GetTransactionId (the abort
    // requests, which answer the id they abort) makes the two differ.
    uint16_t GetHeaderTransactionId() const { return transactionId; }
    // The number of TLV bytes (the header's TLV length).
    virtual uint16_t GetLength() const { return length; }
    // The packed or received bytes; null before Pack or Unpack.
    virtual MsgBuf* GetMsgBuf() const { return msgBuf; }

    // The readable form.
    virtual std::ostream& Print(std::ostream& os) const;
    // The hexadecimal dump of the buffer, secret fields shown as "**"; nothing without one.
    virtual std::ostream& PrintBuffer(std::ostream& os) const;

    // "w.x.y.z" into a number whose most significant byte is w; false with a warning.
    virtual bool ParseIPv4(const std::string& text, uint32_t& value) const;
    virtual std::ostream& PrintIPv4(uint32_t value, std::ostream& os) const;
    // Eight hexadecimal groups separated by ":" into eight elements, the first group into
    // element 7; false with a warning (no "::" shorthand at this level).
    virtual bool ParseIPv6(const std::string& text, std::vector<uint16_t>& value) const;
    virtual void PrintIPv6(const std::vector<uint16_t>& value, std::ostream& os) const;

    // Fills a request from the body of its text form (the text between the braces) and
    // packs it. Draws a new transaction id first. False with a warning when the text is
    // refused; responses and indications always give false.
    virtual bool BuildFromString(const std::string& body);
    virtual const AttributeMap& GetAttributeMap() const;
    // Writes a request into a new buffer of exactly its size. False for responses and
    // indications, and with a warning when a length does not fit its field.
    virtual bool Pack();
    // Reads a received message. False for requests, and when a hand-written TLV reader
    // returns false; a short or malformed buffer still gives true, with warnings.
    virtual bool Unpack(MsgBuf& buffer);
    virtual const TlvMap& GetTlvMap() const;
    // Publishes the warning that the current attribute must follow `name`.
    virtual void ReportAttributeOrderError(std::string name);
    // How far the last BuildFromString got: for the warning that repeats a refused text.
    const BuildProgress& GetBuildProgress() const { return buildProgress; }

    // The class's table; null for classes without one.
    const MessageDef* GetDef() const { return def; }
    // Where the secrets (passwords, PINs, PUKs) lie in the buffer, for dumps that hide them.
    const ByteRanges& GetSecretBytes() const { return secretBytes; }

protected:
    Message(uint8_t serviceType, uint16_t messageType, uint8_t controlType);
    explicit Message(const MessageDef& def);
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    // For hand-written Pack operations: a new zeroed buffer of tlvBytes + 7 bytes with the
    // header written (control flags 0, transaction id, message id, tlvBytes), kept as the
    // message's buffer and positioned after the header. Null, with a warning, when tlvBytes
    // does not fit the 16-bit length field.
    MsgBuf* BeginPack(std::size_t tlvBytes);
    // A value given to a setter as the setter's warnings may quote it: "********" where the
    // text form's masking rule hides it (WordMask), else the value itself.
    std::string ShownValue(const std::string& value) const;

    uint8_t serviceType;
    uint16_t messageType;
    uint8_t controlType;
    uint16_t transactionId = 0;
    uint16_t length = 0;
    MsgBuf* msgBuf = nullptr;
    std::string previousAttribute;
    std::string currentAttribute;
    std::string expectedAttribute;

private:
    MsgBuf* KeepBuffer(MsgBuf&& buffer);
    bool BuildAttributes(const std::string& body);
    bool ApplyAttribute(const AttributeSetter& setter, std::string& value);
    // True when the class has a masked field (a password, PIN or PUK).
    bool HasSecretFields() const;
    bool PackFromDef();
    void ReadTlv(const TlvDef& tlv, uint8_t type, const uint8_t* value, unsigned int size, unsigned int offset);
    bool ReadTlvByHand(const TlvParser& parser, uint8_t type, const uint8_t* tlv, unsigned int tlvLength);

    const MessageDef* def = nullptr;
    MsgBuf ownBuffer;                           // where msgBuf points once packed or unpacked
    ByteRanges secretBytes;                     // where the packed or read secrets lie
    std::vector<const FieldDef*> givenFields;   // the fields filled by the text build
    BuildProgress buildProgress;
    bool attributeHidden = false;  // while building: the warnings mask the current attribute's name
    bool valueHidden = false;      // and its value
};

// The base of every response: the result TLV 0x02 (Fields<C>::ResultCodeTlv()). Its fields
// read 0xFFFF until the TLV is read, so a response without it reads as failed.
class ResponseMessage : public Message {
public:
    bool IsResultCodePresent() const { return resultCodeTlv.Present(); }
    // 0 means success.
    uint16_t GetResultCode() const { return resultCode; }
    // A QMI error code (QmiErrorNames).
    uint16_t GetErrorCode() const { return errorCode; }

protected:
    using Message::Message;

    TlvSlot resultCodeTlv;
    uint16_t resultCode = 0xFFFF;
    uint16_t errorCode = 0xFFFF;

private:
    template <class C>
    friend struct Fields;
};
