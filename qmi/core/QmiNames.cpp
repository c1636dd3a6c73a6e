/*
 * Defines the name tables declared in QmiNames.h. Each table is indexed by the QMI code, so the
 * position of an entry is its mapping and entries must not be reordered. Qmi3gppName is a single
 * string, not a table.
 */
#include "qmi/core/QmiNames.h"

// Entries 18, 20 and 21 read "UNSUPPORTED ERROR CODE", so those codes show that text rather than a
// number. The last entry, index 45, is "Invalid Data Format", matching the count of 46.
const char* const QmiErrorNames[QMI_ERROR_NAME_COUNT] = {
    "None",
    "Malformed Message",
    "No Memmory",
    "Internal",
    "Aborted",
    "Client IDs Exausted",
    "Unabortable Transaction",
    "Invalid Client ID",
    "No Thresholds",
    "Invalid Handle",
    "Invalid Profile",
    "Invalid Pin ID",
    "Incorrect Pin",
    "No Network Found",
    "Call Failed",
    "Out Of Call",
    "Not Provisioned",
    "Missing Arguement",
    "UNSUPPORTED ERROR CODE",
    "Arguement Too Long",
    "UNSUPPORTED ERROR CODE",
    "UNSUPPORTED ERROR CODE",
    "Invalid Transaction ID",
    "Device In Use",
    "OP Network Unsupported",
    "OP Device Unsupported",
    "No Effect",
    "No Free Profile",
    "Invalid PDP Type",
    "Invalid Technology Preference",
    "Invalid Profile Type",
    "Invalid Service Type",
    "Invalid Register Action",
    "Invalid PS Attach Action",
    "Authentication Failed",
    "Pin Blocked",
    "Pin Permanently Blocked",
    "Sim Not Initialized",
    "Max QOS Requests In Use",
    "Incorrect Flow Filter",
    "Network QOS Unaware",
    "Invalid QOS Id",
    "Num QOS Ids",
    "QOS Unavailable",
    "Flow Suspended",
    "Invalid Data Format",
};

// Code 0 is the invalid bearer; codes 1 to 5 name the technologies.
const char* const QmiDataBearerNames[QMI_DATA_BEARER_NAME_COUNT] = {
    "INVALID DATA BEARER TECHNOLOGY", "CDMA2000 1x", "CDMA2000 HRPD (1xEV-DO)", "GSM", "UMTS", "IEEE 802.11 (WiFi)",
};

const char* const QmiRadioIfNames[QMI_RADIO_IF_NAME_COUNT] = {
    "No Service", "CDMA2000 1x", "CDMA2000 HRPD", "AMPS", "GSM", "UMTS",
};

const char* const Qmi3gppName = "3GPP";

const char* const QmiPinStatusNames[QMI_PIN_STATUS_NAME_COUNT] = {
    "Pin Not Initialized",
    "Pin Enabled, Not Verified",
    "Pin Enabled, Verified",
    "Pin Disabled",
    "Pin Blocked",
    "Pin Permanently Blocked",
    "Pin Unblocked",
    "Pin Changed",
};

// Indexes 0 to 4 follow QMI_SVC_CTL through QMI_SVC_QOS. QMI_SVC_VOICE (9) has no entry, so
// QmiNameOr shows it as "9".
const char* const QmiServiceNames[QMI_SERVICE_NAME_COUNT] = {"CTL", "WDS", "DMS", "NAS", "QOS"};
