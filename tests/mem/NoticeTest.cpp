/*
 * Exercises the three notice kinds made by NewMsgNotice, NewStatusNotice and NewDeviceNotice. Each
 * reports its NT_ type and, after TRCPointerCast to its concrete class, returns the fields it was
 * built with. A factory result starts with count zero until a TRCPointer takes it. Device names
 * are copied in and handed out by value, and a message notice holds its own counted reference to
 * its message.
 */
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "Src/Mem/Notice.h"
#include "TestMessage.h"

namespace {

TEST(Notice, EachKindCarriesItsTypeAndFields)
{
    std::atomic<int> destroyed{0};
    const TRCPointer<Message> message = NewTestMessage(7, &destroyed);
    TRCPointer<Notice> msg(NewMsgNotice(message));
    TRCPointer<Notice> status(NewStatusNotice("Warning: bad TLV\n", ST_WARNING));
    TRCPointer<Notice> device(NewDeviceNotice("Connected\n", DT_CONNECTED, {"Adapter A", "Adapter B"}));

    EXPECT_EQ(msg.Get()->GetType(), NT_MSG);
    EXPECT_EQ(status.Get()->GetType(), NT_STATUS);
    EXPECT_EQ(device.Get()->GetType(), NT_DEVICE);

    // The notice hands back the very message object it was given, not a copy.
    EXPECT_EQ(TRCPointerCast<MsgNotice>(msg).Get()->GetMessage().Get(), message.Get());

    TRCPointer<StatusNotice> statusNotice = TRCPointerCast<StatusNotice>(status);
    EXPECT_EQ(statusNotice.Get()->GetText(), "Warning: bad TLV\n");
    EXPECT_EQ(statusNotice.Get()->GetLevel(), ST_WARNING);

    TRCPointer<DeviceNotice> deviceNotice = TRCPointerCast<DeviceNotice>(device);
    EXPECT_EQ(deviceNotice.Get()->GetText(), "Connected\n");
    EXPECT_EQ(deviceNotice.Get()->GetState(), DT_CONNECTED);
    EXPECT_EQ(deviceNotice.Get()->GetDeviceNames(), (DeviceNameList{"Adapter A", "Adapter B"}));
}

TEST(Notice, NewNoticeCountsZeroUntilWrapped)
{
    StatusNotice* notice = NewStatusNotice("Error: x\n", ST_ERROR);
    ASSERT_NE(notice, nullptr);
    // Count zero: nothing holds the new object until a TRCPointer takes it.
    EXPECT_EQ(notice->GetRefCount(), 0);
    TRCPointer<Notice> wrapped(notice);
    // Wrapping is what takes the first reference, so the raw pointer is owned from here on.
    EXPECT_EQ(notice->GetRefCount(), 1);
}

TEST(Notice, DeviceNamesAreCopiesBothWays)
{
    DeviceNameList names = {"Wireless Ethernet Adapter"};
    TRCPointer<DeviceNotice> notice(NewDeviceNotice("", DT_ADAPTER_LIST, names));
    // Changing the caller's list after construction must not reach the notice.
    names.push_back("added after the notice was made");

    DeviceNameList read = notice.Get()->GetDeviceNames();
    EXPECT_EQ(read, DeviceNameList{"Wireless Ethernet Adapter"});
    // Clearing the returned list leaves the stored one with its single name, so GetDeviceNames
    // hands out a copy.
    read.clear();
    EXPECT_EQ(notice.Get()->GetDeviceNames().size(), 1u);

    TRCPointer<DeviceNotice> empty(NewDeviceNotice("", DT_ADAPTER_LIST, {}));
    EXPECT_TRUE(empty.Get()->GetDeviceNames().empty());
}

TEST(Notice, MessageNoticeKeepsItsMessageAliveUntilItEnds)
{
    std::atomic<int> destroyed{0};
    TRCPointer<Message> message = NewTestMessage(3, &destroyed);
    Message* object = message.Get();
    TRCPointer<Notice> notice(NewMsgNotice(message));
    // Count 2: one reference from message, one taken by the notice.
    EXPECT_EQ(object->GetRefCount(), 2);

    // With the caller's pointer dropped the notice is the only holder, so the message must still
    // be alive.
    message.Reset();
    EXPECT_EQ(destroyed, 0);
    {
        TRCPointer<Message> read = TRCPointerCast<MsgNotice>(notice).Get()->GetMessage();
        EXPECT_EQ(read.Get()->Payload(), 3);
        // Still 2: the notice's reference plus read; the temporary cast result counts the notice,
        // not the message.
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    notice.Reset();
    // Ending the last notice reference releases the message with it.
    EXPECT_EQ(destroyed, 1);

    // A null message is accepted and reads back null.
    TRCPointer<MsgNotice> withoutMessage(NewMsgNotice(TRCPointer<Message>()));
    EXPECT_TRUE(withoutMessage.Get()->GetMessage().IsNull());
}

}  // namespace
