#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace System {

// An exception with a message and the place where it was raised:
// "<source path>(<line>) : <function signature>".
class Exception : public std::exception {
public:
    // Both texts are stored unchanged (an empty message stays empty).
    Exception(const std::string& message, const std::string& location);
    // Copies the message and the location through what() and GetLocation().
    Exception(const Exception& other);
    Exception& operator=(const Exception& other) = default;
    ~Exception() override;

    // The message ("Exception while getting exception message." if it cannot be read).
    const char* what() const noexcept override;

    // Stores the text as the message, or "(null message)" when it is empty.
    virtual void SetMessage(const std::string& message);

    // Stores the text as the location; returns this exception, so that the location can be
    // set and the result thrown in one expression (see SYSTEM_THROW).
    virtual Exception& SetLocation(const std::string& location);

    // The location ("Exception while getting exception location." if it cannot be read).
    virtual std::string GetLocation() const;

private:
    std::string m_message;
    std::string m_location;
};

// A pointer that must not be null was null. The message reads "NULL <type> pointer", the
// type named with its class keyword, e.g. "NULL class Event pointer".
class NullPointerException : public Exception {
public:
    NullPointerException(const std::type_info& pointee, const std::string& location);
    NullPointerException(const NullPointerException&) = default;
    ~NullPointerException() override;
};

class ErrnoException : public Exception {
public:
    using Exception::Exception;
    ErrnoException(const ErrnoException&) = default;
    ~ErrnoException() override;
};

class OutOfRangeException : public Exception {
public:
    using Exception::Exception;
    OutOfRangeException(const OutOfRangeException&) = default;
    ~OutOfRangeException() override;
};

// The printable name of a type as the exception texts show it: "class Foo", "class ns::Bar",
// "enum Colour", "int".
std::string TypeName(const std::type_info& type);

// "<file>(<line>) : <signature>" for a place in the source.
std::string MakeLocation(const char* file, int line, const char* function);

}  // namespace System

// The place where it is used, as a System::Exception location text.
#define SYSTEM_LOCATION() (::System::MakeLocation(__FILE__, __LINE__, __PRETTY_FUNCTION__))

// Raises an exception the library's way: sets the location of the raise on it and throws
// what SetLocation returns, i.e. a System::Exception copy of it. Handlers catch
// System::Exception by reference.
//     SYSTEM_THROW(System::NullPointerException(typeid(Event), ""));
#define SYSTEM_THROW(exception) throw (exception).SetLocation(SYSTEM_LOCATION())
