#pragma once

// Shared pieces of the WDS message tests.

#include "tests/support/MessageTestSupport.h"

// A message made from bytes received on the WDS service file.
inline TRCPointer<Message> Receive(const sim::Bytes& bytes)
{
    return ReceiveOn(QMI_SVC_WDS, bytes);
}
