/*
 * Implements System::Exception and its subclasses: message and location are stored strings, the
 * copy constructor rebuilds them through the virtual readers, and TypeName and MakeLocation build
 * the texts that NullPointerException and location-setting throws attach.
 */
#include "Src/Mem/Exception.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace System {

Exception::Exception(const std::string& message, const std::string& location)
    : m_message(message), m_location(location)
{
}

// The copy reads through what() and GetLocation(), both virtual, so a subclass that overrides them
// decides the copied texts.
Exception::Exception(const Exception& other)
    : std::exception(other), m_message(other.what()), m_location(other.GetLocation())
{
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    // Reading a held string cannot fail here; the fallback text stays for the contract.
    return m_message.c_str();
}

void Exception::SetMessage(const std::string& message)
{
    m_message = message.empty() ? std::string("(null message)") : message;
}

Exception& Exception::SetLocation(const std::string& location)
{
    m_location = location;
    return *this;
}

std::string Exception::GetLocation() const
{
    // Copying the string can throw, for example std::bad_alloc; the handler then returns the fixed
    // text.
    try {
        return m_location;
    } catch (...) {
        return "Exception while getting exception location.";
    }
}

NullPointerException::NullPointerException(const std::type_info& pointee, const std::string& location)
    : Exception("NULL " + TypeName(pointee) + " pointer", location)
{
}

NullPointerException::~NullPointerException() = default;
ErrnoException::~ErrnoException() = default;
OutOfRangeException::~OutOfRangeException() = default;

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; a nonzero status or null result falls
    // back to type.name().
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // The type_info object's own class tells what kind of type it describes.
    if (dynamic_cast<const abi::__class_type_info*>(&type) != nullptr)
        return "class " + name;
    if (dynamic_cast<const abi::__enum_type_info*>(&type) != nullptr)
        return "enum " + name;
    return name;
}

std::string MakeLocation(const char* file, int line, const char* function)
{
    // For ("a.cpp", 12, "void f()") this gives "a.cpp(12) : void f()".
    return std::string(file) + "(" + std::to_string(line) + ") : " + function;
}

}  // namespace System
