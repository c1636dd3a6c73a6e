/*
 * Defines WDS message 0x004D: the request holds one byte in TLV 0x01, and the response holds only
 * the result code. The request also reworks its printed text.
 */
#include "qmi/wds/WDSSetClientIpFamilyPref.h"

#include <ostream>
#include <sstream>

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSSetClientIpFamilyPrefReq::Def()
{
    using F = Fields<WDSSetClientIpFamilyPrefReq>;
    using Self = F::Self;
    static const MessageDef def(
        QMI_SVC_WDS, 0x004D, QMI_CTL_FLAG_REQUEST, "QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_REQ",
        {F::Tlv(0x01, "IpFamilyPreferenceTlv", &Self::ipFamilyPreferenceTlv,
                {F::U8(&Self::ipPreference, "IpPreference").Attr("IpFamilyPreference")})});
    return def;
}

// Prints the base form into a buffer, then inserts a newline after the first "{\n" it finds. For
// example, "X {\n  a\n}" becomes "X {\n\n  a\n}". Text without that brace passes through
// unchanged.
std::ostream& WDSSetClientIpFamilyPrefReq::Print(std::ostream& os) const
{
    std::ostringstream text;
    Message::Print(text);
    std::string lines = text.str();
    const std::size_t brace = lines.find("{\n");
    if (brace != std::string::npos)
        lines.insert(brace + 2, "\n");
    return os << lines;
}

const MessageDef& WDSSetClientIpFamilyPrefRsp::Def()
{
    using F = Fields<WDSSetClientIpFamilyPrefRsp>;
    static const MessageDef def(QMI_SVC_WDS, 0x004D, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_SET_CLIENT_IP_FAMILY_PREF_RSP",
                                {F::ResultCodeTlv()});
    return def;
}

QMI_REGISTER_MESSAGE(WDSSetClientIpFamilyPrefReq)
QMI_REGISTER_MESSAGE(WDSSetClientIpFamilyPrefRsp)
