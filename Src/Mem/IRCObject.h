#pragma once

#include <cstdint>

// The reference-counting interface of every object handed from one thread to another
// (messages and notices). The count itself lives in THeapObject<T>.
//
// There is deliberately no virtual destructor here: an object is never deleted through an
// IRCObject pointer. Its only way to end is its last Release(), which deletes it through
// the virtual destructor that THeapObject<T> supplies. The destructor is protected so that
// nobody can delete through this interface by mistake.
class IRCObject {
public:
    // Adds one reference; returns the count after the increment.
    virtual int32_t AddRef() = 0;
    // The current count.
    virtual int32_t GetRefCount() = 0;
    // Drops one reference; returns the count after the decrement. The call that brings the
    // count to 0 deletes the object (and returns 0).
    virtual int32_t Release() = 0;

protected:
    IRCObject() = default;
    IRCObject(const IRCObject&) = default;
    IRCObject& operator=(const IRCObject&) = default;
    ~IRCObject() = default;
};
