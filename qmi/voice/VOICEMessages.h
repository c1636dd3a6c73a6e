#pragma once

// Every VOICE message class.
#include "qmi/voice/VOICEAllCallStatus.h"
#include "qmi/voice/VOICEAnswerCall.h"
#include "qmi/voice/VOICECallStatus.h"
#include "qmi/voice/VOICEDialCall.h"
#include "qmi/voice/VOICEEndCall.h"
#include "qmi/voice/VOICEGetCallInfo.h"
#include "qmi/voice/VOICEInfoRec.h"
