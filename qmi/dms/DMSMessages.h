#pragma once

// Every DMS (device management service) message class.
#include "qmi/dms/DMSGetDeviceCap.h"
#include "qmi/dms/DMSGetDeviceMfr.h"
#include "qmi/dms/DMSGetDeviceModelId.h"
#include "qmi/dms/DMSGetDeviceRevId.h"
#include "qmi/dms/DMSGetDeviceSerialNumbers.h"
#include "qmi/dms/DMSGetMsisdn.h"
#include "qmi/dms/DMSGetPowerState.h"
#include "qmi/dms/DMSSetEventReport.h"
#include "qmi/dms/DMSUimChangePin.h"
#include "qmi/dms/DMSUimGetPinStatus.h"
#include "qmi/dms/DMSUimSetPinProtection.h"
#include "qmi/dms/DMSUimUnblockPin.h"
#include "qmi/dms/DMSUimVerifyPin.h"
