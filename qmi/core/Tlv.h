#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "qmi/core/MsgBuf.h"
#include "qmi/core/QmiTypes.h"

// TLV objects, for the messages whose TLVs nest (the QOS messages): Tlv is the root,
// LeafTlv a TLV that holds values (OneFieldTlv, TwoFieldTlv, ThreeFieldTlv), BranchTlv a
// TLV whose value is a run of sub-TLVs.
//
// Field grammar of the request text form: after the word that names the TLV, each field is
// its field name then its value, in the order the TLV's code reads them. A value is one
// word: a dotted IPv4 address w.x.y.z; a hexadecimal number beginning with "0x" or "0X",
// a sign allowed before it (0x1B is 27, -0x10 is -16); a binary digit string ending in "b"
// or "B" (101b is 5); or a decimal number. A value keeps the low bits that fit its field.
// An IPv6 field is eight hexadecimal groups separated by ":", one run of zero groups
// written "::" at most.
class Tlv {
public:
    explicit Tlv(uint8_t type) : type(type) {}
    virtual ~Tlv();

    virtual uint8_t GetType() const { return type; }
    virtual uint16_t GetLength() const { return length; }

    // Reads a field name (not compared) and an IPv6 address into `address`, the first group
    // into element 7. False with a warning.
    virtual bool ExtractIPv6(std::istream& is, IPV6ADDR& address);
    // Writes out a "::" of `text` as the zero groups it stands for. False when the text is
    // longer than 39 characters, has more than eight groups, or fewer without a "::".
    virtual bool ExpandIPv6(std::string& text);
    // "w.x.y.z" into a number, w in the top byte. False (with a warning when a part is over
    // 255, silently when fewer than four numbers are read).
    virtual bool ParseIPv4(const std::string& text, uint32_t& value);
    virtual void PrintIPv4(uint32_t value, std::ostream& os);
    virtual void PrintIPv6(IPV6ADDR address, std::ostream& os);
    // "0" and "1" digits, most significant first, into a number (the last 32 digits count).
    virtual bool ParseBinary(const std::string& text, uint32_t& value);
    virtual void PrintBinary(uint32_t value, std::ostream& os);

    // Reads the field name, which must be `name`, and the value of one field by the field
    // grammar; the value keeps the low bits that fit T (uint8_t, uint16_t or uint32_t).
    // False with a warning.
    template <class T>
    bool ExtractField(std::istream& is, const std::string& name, T& value)
    {
        uint32_t number = 0;
        if (!ExtractNumber(is, name, number))
            return false;
        value = static_cast<T>(number);
        return true;
    }

    // The text form's masking rule (WordMask) for a request text read as a stream: its
    // builder marks the stream with the offset from which every word is hidden in warnings
    // (the end of the last word shown); a reader asks before it reads a word. A stream past
    // its end or failed hides whenever the text hides anything.
    static void HideWordsFrom(std::ios_base& stream, std::streamoff offset);
    static bool HidesNextWord(std::istream& stream);

protected:
    uint8_t type;
    uint16_t length = 0;

private:
    bool ExtractNumber(std::istream& is, const std::string& name, uint32_t& value);

    bool valueHidden = false;  // while reading a value: its warnings mask it
};

// A TLV that holds values; whoever builds or reads it sets its length.
class LeafTlv : public Tlv {
public:
    explicit LeafTlv(uint8_t type) : Tlv(type) {}
    virtual void SetLength(uint16_t value) { length = value; }
};

// Leaves with one, two or three named fields. Names start empty and values zero (an
// IPV6ADDR all zero, a list empty); the code that creates a leaf names its fields and sets
// its length and values directly.
template <class T>
class OneFieldTlv : public LeafTlv {
public:
    explicit OneFieldTlv(uint8_t type) : LeafTlv(type) {}
    std::string firstName;
    T firstValue{};
};

template <class T, class U>
class TwoFieldTlv : public OneFieldTlv<T> {
public:
    explicit TwoFieldTlv(uint8_t type) : OneFieldTlv<T>(type) {}
    std::string secondName;
    U secondValue{};
};

template <class T, class U, class V>
class ThreeFieldTlv : public TwoFieldTlv<T, U> {
public:
    explicit ThreeFieldTlv(uint8_t type) : TwoFieldTlv<T, U>(type) {}
    std::string thirdName;
    V thirdValue{};
};

// A TLV whose value is a run of sub-TLVs. A subclass holds its sub-TLVs (owned pointers,
// null when absent), supplies Pack and Print, and fills the two maps of its class:
//     builders: word of the text form -> member reading that sub-TLV from the stream;
//     parsers:  sub-TLV type -> member reading that sub-TLV from a buffer.
// A parser gets a view of exactly its sub-TLV, positioned on the sub-TLV's 16-bit length;
// reads past its end yield 0 and set MsgBuf::Overrun, upon which Unpack reports the sub-TLV
// as too short: the parser then drops what it made.
class BranchTlv : public Tlv {
public:
    using Builder = bool (BranchTlv::*)(std::istream&);
    using Parser = bool (BranchTlv::*)(MsgBuf&);
    using BuilderMap = std::map<std::string, Builder>;
    using ParserMap = std::map<uint8_t, Parser>;

    explicit BranchTlv(uint8_t type) : Tlv(type) {}

    // Reads sub-TLV entries until the end of the stream or the first word that is not in
    // the builder map, which is left in the stream. False when a builder fails.
    virtual bool BuildFromStream(std::istream& is);
    // Writes type, length and the present sub-TLVs in the class's order.
    virtual bool Pack(MsgBuf& buffer) = 0;
    // Reads the length and the sub-TLVs within it from a buffer positioned on the length;
    // the buffer then stands after the branch. False when a parser returns false.
    virtual bool Unpack(MsgBuf& buffer);
    virtual void Print(std::ostream& os) = 0;
    virtual const BuilderMap& GetAttributeMap();
    virtual const ParserMap& GetTlvMap();

    template <class C>
    static Builder AsBuilder(bool (C::*fn)(std::istream&))
    {
        return static_cast<Builder>(fn);
    }
    template <class C>
    static Parser AsParser(bool (C::*fn)(MsgBuf&))
    {
        return static_cast<Parser>(fn);
    }
};
