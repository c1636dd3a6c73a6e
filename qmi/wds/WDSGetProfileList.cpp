/*
 * Defines the profile-list query, id 0x002A. The request is empty. The response has a result code
 * and TLV 0x01, which holds a count byte and then the profile entries.
 */
#include "qmi/wds/WDSGetProfileList.h"

#include "qmi/core/MessageFactory.h"

const MessageDef& WDSGetProfileListReq::Def()
{
    static const MessageDef def(QMI_SVC_WDS, 0x002A, QMI_CTL_FLAG_REQUEST, "QMI_WDS_GET_PROFILE_LIST_REQ", {});
    return def;
}

// NumInstances is read as the count byte before the list. Each entry's type byte, index byte and
// name, with a length named ProfileNameLen, are bound through Fields<ProfileListEntry> to the
// FieldHost struct. GetNumInstances returns the received count, kept apart from the vector's size.
const MessageDef& WDSGetProfileListRsp::Def()
{
    using F = Fields<WDSGetProfileListRsp>;
    using E = Fields<ProfileListEntry>;
    using Self = F::Self;
    // Entry lines are not indented further, and an empty name prints nothing after its label.
    static const MessageDef def(
        QMI_SVC_WDS, 0x002A, QMI_CTL_FLAG_RESPONSE, "QMI_WDS_GET_PROFILE_LIST_RSP",
        {F::ResultCodeTlv(),
         F::Tlv(0x01, "ProfileListTlv", &Self::profileListTlv,
                {F::Count8(&Self::numInstances, "NumInstances"),
                 F::List(&Self::profileList, {E::U8(&ProfileListEntry::profileType, "ProfileType"),
                                              E::U8(&ProfileListEntry::profileIndex, "ProfileIndex"),
                                              E::String8(&ProfileListEntry::profileName, "ProfileName")
                                                  .LengthName("ProfileNameLen")
                                                  .NoNullWord()})})});
    return def;
}

QMI_REGISTER_MESSAGE(WDSGetProfileListReq)
QMI_REGISTER_MESSAGE(WDSGetProfileListRsp)
