#pragma once

// Every QOS (quality of service) message class.
#include "qmi/qos/QOSGetGrantedQos.h"
#include "qmi/qos/QOSGetQosNetworkStatus.h"
#include "qmi/qos/QOSGetQosStatus.h"
#include "qmi/qos/QOSModifyQos.h"
#include "qmi/qos/QOSReleaseQos.h"
#include "qmi/qos/QOSRequestQos.h"
#include "qmi/qos/QOSReset.h"
#include "qmi/qos/QOSResumeQos.h"
#include "qmi/qos/QOSSuspendQos.h"
