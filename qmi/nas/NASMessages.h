#pragma once

// Every NAS (network access service) message class.
#include "qmi/nas/NASGetServingSystem.h"
#include "qmi/nas/NASGetSignalStrength.h"
#include "qmi/nas/NASSetEventReport.h"
#include "qmi/nas/NASSetSystemSelectionPreference.h"
#include "qmi/nas/NasAbort.h"
#include "qmi/nas/NasGetForbiddenNetworks.h"
#include "qmi/nas/NasGetHomeNetwork.h"
#include "qmi/nas/NasGetPreferredNetworks.h"
#include "qmi/nas/NasInitiateAttach.h"
#include "qmi/nas/NasInitiateNetworkRegister.h"
#include "qmi/nas/NasPerformNetworkScan.h"
#include "qmi/nas/NasSetForbiddenNetworks.h"
#include "qmi/nas/NasSetPreferredNetworks.h"
