/*
 * Turns text warnings into ST_WARNING status messages through the MessageManager singleton, and
 * words the two warnings for a dropped TLV.
 */
#include "qmi/core/QmiStatus.h"

#include "qmi/core/TextScan.h"
#include "transport/MessageManager.h"

void PublishWarning(const std::string& text)
{
    MessageManager::Instance().PublishStatus(text, ST_WARNING);
}

namespace {

// With a label the result reads like "Tlv 'Name' (type 0x1a)", and without one like "Tlv type
// '0x1a'"; type 0 prints as 0.
std::string TlvName(const char* label, unsigned int type)
{
    if (label == nullptr)
        return "Tlv type '" + FormatTlvType(type) + "'";
    return std::string("Tlv '") + label + "' (type " + FormatTlvType(type) + ")";
}

}  // namespace

void WarnTlvPastEnd(const char* label, unsigned int type, unsigned int declared, unsigned int remaining)
{
    PublishWarning("Warning: unable to unpack tlv:\n" + TlvName(label, type) + " declares " + std::to_string(declared) +
                   " bytes, but only " + std::to_string(remaining) + " remain in the buffer.\nTlv disregarded.\n\n");
}

void WarnTlvShort(const char* label, unsigned int type, unsigned int size)
{
    PublishWarning("Warning: unable to unpack tlv:\n" + TlvName(label, type) + " holds " + std::to_string(size) +
                   " bytes, too few for its fields.\nTlv disregarded.\n\n");
}
