#pragma once

#include <utility>

#include "Src/Mem/IRCObject.h"

// Intrusive counted pointer to an IRCObject-derived T. A non-empty pointer owns exactly one
// reference on its object. Members of the object are reached through Get().
//
// Replacing the held object (Reset, assignment) takes the reference on the new object
// before it drops the old one, so resetting to an object that only the old one keeps alive
// is safe, and storing the pointer already held changes nothing.
//
// One TRCPointer object is used by one thread at a time; separate copies of the same object
// may be made and dropped on different threads at once.
template <class T>
class TRCPointer {
public:
    TRCPointer(T* object = nullptr) { Reset(object); }

    TRCPointer(const TRCPointer& other) { Reset(other.m_object); }

    TRCPointer(TRCPointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    ~TRCPointer() { Reset(nullptr); }

    TRCPointer& operator=(const TRCPointer& other) { return Reset(other.m_object); }

    TRCPointer& operator=(TRCPointer&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old != nullptr)
                old->Release();
        }
        return *this;
    }

    // Holds `object` instead of the current one (null allowed); returns this pointer.
    TRCPointer& Reset(T* object = nullptr)
    {
        if (object == m_object)
            return *this;
        if (object != nullptr)
            object->AddRef();
        T* old = std::exchange(m_object, object);
        if (old != nullptr)
            old->Release();  // may destroy whatever owned this pointer: nothing is touched after it
        return *this;
    }

    // The raw pointer; no reference is taken.
    T* Get() const { return m_object; }

    bool IsNull() const { return m_object == nullptr; }

private:
    T* m_object = nullptr;
};

// Down-cast of a counted pointer, tested against the object's dynamic class. The result is
// an owning pointer of the target class (so it cannot dangle): empty when the source is
// empty or the object is not a Target.
//     TRCPointer<MsgNotice> msgNotice(TRCPointerCast<MsgNotice>(notice));
template <class Target, class Source>
TRCPointer<Target> TRCPointerCast(const TRCPointer<Source>& source)
{
    try {
        return TRCPointer<Target>(dynamic_cast<Target*>(source.Get()));
    } catch (...) {
        return TRCPointer<Target>();
    }
}
