/*
 * Checks System::Exception and System::NullPointerException through what they report: what() and
 * GetLocation(). It covers how a null-pointer message names a type, with its class or enum
 * keyword, namespace and template arguments. SYSTEM_THROW must throw a plain System::Exception
 * copy that records the file, the line and the signature of the raising function. SetLocation
 * returns the same object, and a copy made through the base keeps both texts.
 */
#include <regex>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Src/Mem/Exception.h"

// One type of each kind the null-pointer text has to name: global and namespaced classes, a
// struct, a template instance and an enum.
class Event {};
struct Plain {};
namespace Ctrl {
class Widget {
public:
    virtual ~Widget() = default;
};
template <class T>
class Box {};
}  // namespace Ctrl
enum Colour { Red };

namespace {

TEST(Exception, MessageTexts)
{
    // An empty message given to the constructor reads back empty, while SetMessage("") stores a
    // placeholder text instead; the location is held apart from the message.
    System::Exception empty("", "here");
    EXPECT_STREQ(empty.what(), "");
    empty.SetMessage("");
    EXPECT_STREQ(empty.what(), "(null message)");
    empty.SetMessage("Bad value");
    EXPECT_STREQ(empty.what(), "Bad value");
    EXPECT_EQ(empty.GetLocation(), "here");
}

TEST(Exception, NullPointerTextNamesTheTypeWithItsKeyword)
{
    struct Case {
        const std::type_info& type;
        const char* expected;
    };
    // The struct Plain is still named with the word class, and namespace qualification and
    // template arguments stay in the name.
    const Case cases[] = {
        {typeid(Event), "NULL class Event pointer"},
        {typeid(Plain), "NULL class Plain pointer"},
        {typeid(Ctrl::Widget), "NULL class Ctrl::Widget pointer"},
        {typeid(Ctrl::Box<int>), "NULL class Ctrl::Box<int> pointer"},
        {typeid(Colour), "NULL enum Colour pointer"},
        {typeid(int), "NULL int pointer"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(System::NullPointerException(c.type, "").what(), c.expected);
}

// The unused int parameter gives the recorded signature a parameter list to match.
void RaiseNull(int)
{
    SYSTEM_THROW(System::NullPointerException(typeid(Event), ""));
}

TEST(Exception, RaisedAsASystemExceptionCopyWithItsLocation)
{
    try {
        RaiseNull(0);
        FAIL() << "nothing was thrown";
    } catch (System::NullPointerException&) {
        FAIL() << "the raise throws the System::Exception copy";
    } catch (System::Exception& e) {
        EXPECT_EQ(typeid(e), typeid(System::Exception));
        EXPECT_STREQ(e.what(), "NULL class Event pointer");
        // The directory before the file name and the namespace qualifying RaiseNull vary, so the
        // pattern fixes only the file name, a decimal line number and the signature.
        const std::regex location(R"(.*ExceptionTest\.cpp\(\d+\) : void .*::RaiseNull\(int\))");
        EXPECT_TRUE(std::regex_match(e.GetLocation(), location)) << e.GetLocation();
    }
}

TEST(Exception, SetLocationReturnsTheSameObjectAndCopiesKeepBothTexts)
{
    System::NullPointerException original(typeid(Event), "");
    EXPECT_EQ(&original.SetLocation("a.cpp(1) : f()"), &original);

    const System::Exception& asBase = original;
    // Copying through a base reference keeps the message the derived constructor built and the
    // location set on it.
    System::Exception copy(asBase);
    EXPECT_STREQ(copy.what(), "NULL class Event pointer");
    EXPECT_EQ(copy.GetLocation(), "a.cpp(1) : f()");
}

}  // namespace
