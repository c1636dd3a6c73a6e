/*
 * Records the status notices MessageManager's instance publishes while a collector exists, keeping
 * each text and its level at the same position in two vectors. A mutex guards both vectors, so
 * notices may arrive on another thread while a test reads them. Tests create one before an action
 * and compare All or Levels afterwards.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Src/Mem/Notice.h"
#include "Src/Mem/Publisher.h"
#include "Src/Mem/TRCPointer.h"
#include "transport/MessageManager.h"

// Collects the status texts MessageManager publishes while it lives (subscribed from
// construction to destruction).
class StatusCollector : public NoticeSubscriber {
public:
    StatusCollector() { Subscribe(MessageManager::Instance()); }
    ~StatusCollector() override { Unsubscribe(MessageManager::Instance()); }

    void Notify(Publisher<TRCPointer<Notice>>&, const TRCPointer<Notice>& notice) override
    {
        // Null notices and notices of any type other than NT_STATUS are ignored.
        if (notice.IsNull() || notice.Get()->GetType() != NT_STATUS)
            return;
        // The static_cast is sound only because of the type check just above.
        auto* status = static_cast<StatusNotice*>(notice.Get());
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(status->GetText());
        levels.push_back(status->GetLevel());
    }

    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Returns a copy taken under the lock, so callers iterate without holding it.
        return texts;
    }

    // All texts run together (convenient when one action publishes several).
    std::string All()
    {
        std::string all;
        // Going through Texts holds the lock only while the copy is made, not while the strings
        // are joined.
        for (const std::string& text : Texts())
            all += text;
        return all;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        texts.clear();
        levels.clear();
    }

    std::vector<uint8_t> Levels()
    {
        std::lock_guard<std::mutex> guard(lock);
        return levels;
    }

private:
    std::mutex lock;
    std::vector<std::string> texts;
    std::vector<uint8_t> levels;
};
