#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qmi/core/Message.h"

// One profile of the list: its type, its index on the module and its name, byte for byte
// as received (a zero byte included).
struct ProfileListEntry : FieldHost {
    uint8_t GetProfileType() const { return profileType; }
    uint8_t GetProfileIndex() const { return profileIndex; }
    uint8_t GetProfileNameLen() const { return static_cast<uint8_t>(profileName.size()); }
    std::string GetProfileName() const { return profileName; }

    uint8_t profileType = 0;
    uint8_t profileIndex = 0;
    std::string profileName;
};

class WDSGetProfileListReq : public Message {
public:
    WDSGetProfileListReq() : Message(Def()) {}
    static const MessageDef& Def();
};

class WDSGetProfileListRsp : public ResponseMessage {
public:
    WDSGetProfileListRsp() : ResponseMessage(Def()) {}
    static const MessageDef& Def();

    bool IsProfileListPresent() const { return profileListTlv.Present(); }
    uint8_t GetNumInstances() const { return numInstances; }
    // A copy of the entries; empty when the list was not received.
    std::vector<ProfileListEntry> GetProfileList() const { return profileList; }

private:
    TlvSlot profileListTlv;
    uint8_t numInstances = 0;
    std::vector<ProfileListEntry> profileList;
};
