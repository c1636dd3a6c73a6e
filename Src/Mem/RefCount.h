// Reference counting for the in-process events of the controls (namespace Rc). The contract
// is that of IRCObject, THeapObject and TRCPointer, whose code it reuses; the pointer adds
// dereferencing, which raises a NullPointerException on a null pointer.
//
//     Rc::Pointer<Event> event(new Rc::Heap<NetworksDataChange>(3));
//     const Event& e = *event;             // throws System::Exception when null
#pragma once

#include <string>
#include <typeinfo>

#include "Src/Mem/Exception.h"
#include "Src/Mem/IRCObject.h"
#include "Src/Mem/THeapObject.h"
#include "Src/Mem/TRCPointer.h"

namespace Rc {

// AddRef, GetRefCount, Release.
using IRefCount = IRCObject;

// The heap form of a counted class T: the count starts at 0, the last Release deletes.
template <class T>
using Heap = THeapObject<T>;

// A counted pointer to a T (null allowed) that can be dereferenced.
template <class T>
class Pointer : public TRCPointer<T> {
public:
    Pointer(T* object = nullptr) : TRCPointer<T>(object) {}

    // Holds `object` instead (nothing changes when it is the one held).
    Pointer& operator=(T* object)
    {
        this->Reset(object);
        return *this;
    }

    // A null pointer raises System::Exception "NULL <type> pointer", located at this header,
    // e.g. "...Src/Mem/RefCount.h(<line>) : Rc::Pointer<class Event>::operator *".
    T& operator*() const
    {
        if (this->IsNull())
            RaiseNull("operator *", __LINE__);
        return *this->Get();
    }

    T* operator->() const
    {
        if (this->IsNull())
            RaiseNull("operator ->", __LINE__);
        return this->Get();
    }

private:
    [[noreturn]] static void RaiseNull(const char* operation, int line)
    {
        System::NullPointerException error(typeid(T), "");
        const std::string function = "Rc::Pointer<" + System::TypeName(typeid(T)) + ">::" + operation;
        throw error.SetLocation(System::MakeLocation(__FILE__, line, function.c_str()));
    }
};

}  // namespace Rc
