#pragma once

// What the benchmark programs share: the key of a published message, the process's CPU
// time, and medians and percentiles of samples.

#include <algorithm>
#include <ctime>
#include <vector>

#include "Src/Mem/Notice.h"
#include "qmi/core/Message.h"

namespace bench {

// The key of the message a message notice carries; 0 for another notice.
inline MsgUID KeyOf(const TRCPointer<Notice>& notice)
{
    if (notice.Get()->GetType() != NT_MSG)
        return 0;
    const TRCPointer<Message> message = static_cast<MsgNotice*>(notice.Get())->GetMessage();
    const Message* m = message.Get();
    return m == nullptr ? 0 : MakeMsgUID(m->GetServiceType(), m->GetControlType(), m->GetMessageType());
}

inline double ProcessCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The value below which `fraction` of the samples lie (0.5: the median); 0 without samples.
inline double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace bench
