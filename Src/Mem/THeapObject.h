#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "Src/Mem/IRCObject.h"

// The heap form of a counted class T (T derives from IRCObject and stays abstract):
//     TRCPointer<Notice> p(new THeapObject<StatusNotice>(text, level));
// The count starts at 0; wrapping the object in a TRCPointer makes it 1. Counts change
// atomically, and only the release that drops the last reference deletes the object.
//
// The virtual destructor declared here is the deleting destructor of every counted object:
// for classes that have none (the notices) it is introduced here, for classes that declare
// their own (Message) it overrides theirs. Release() deletes `this` with its complete type,
// so an object is never destroyed through the wrong type.
template <class T>
class THeapObject : public T {
public:
    template <class... Args>
    explicit THeapObject(Args&&... args) : T(std::forward<Args>(args)...) {}

    THeapObject(const THeapObject&) = delete;
    THeapObject& operator=(const THeapObject&) = delete;

    int32_t AddRef() override { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    int32_t GetRefCount() override { return m_refCount.load(std::memory_order_acquire); }

    int32_t Release() override
    {
        // A count of 1 is the caller's own reference: no other thread holds one, so none can
        // change the count any more, and the object goes without the locked decrement. The
        // acquire load still orders the other threads' earlier releases before the delete.
        const int32_t left =
            m_refCount.load(std::memory_order_acquire) == 1 ? 0 : m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    virtual ~THeapObject() = default;

private:
    std::atomic<int32_t> m_refCount{0};
};
