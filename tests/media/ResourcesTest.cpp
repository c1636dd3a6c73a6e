/*
 * Checks the embedded resources. Every picture the program loads must be found by
 * ui::FindResourceData and decode through ui::DecodePng, at its control's size where one is given,
 * or at the size Art::PICTURES lists. The Windows-style calls FindResourceA, LoadResource,
 * LockResource and SizeofResource must reach the very same bytes and report the expected
 * GetLastError codes for absent names and types. String ids must either load or leave the output
 * untouched.
 */
#include <gtest/gtest.h>

#include "platform/Kernel.h"
#include "platform/ui/Png.h"
#include "platform/ui/Resources.h"
#include "res/Art.h"
#include "res/MainLayout.h"

#include <QImage>

#include <string>

namespace {

// Turns a numeric type id into the pointer-shaped value that the A-suffixed resource calls take.
LPCSTR Type(int id) { return MAKEINTRESOURCEA(id); }

// A width of 0 means the picture has no fixed size, and only its decoding is checked.
struct Required {
    ui::ResourceKind kind;
    int id;
    int width;
    int height;
};

// Every picture the program loads, at the size of the control it fills.
std::vector<Required> RequiredPictures() {
    using ui::ResourceKind;
    using namespace MainLayout;
    std::vector<Required> list = {
        {ResourceKind::Png, 230, RadioInterface.w, RadioInterface.h}, {ResourceKind::Png, 231, RadioInterface.w, RadioInterface.h},
        {ResourceKind::Png, 232, RadioInterface.w, RadioInterface.h}, {ResourceKind::Png, 239, PinLock.w, PinLock.h},
        {ResourceKind::Png, 240, Title.w, Title.h},                   {ResourceKind::Png, 243, Connect.w, Connect.h},
        {ResourceKind::Png, 244, Configuration.w, Configuration.h},   {ResourceKind::Png, 245, Pin.w, Pin.h},
        {ResourceKind::Png, 246, Information.w, Information.h},       {ResourceKind::Png, 248, StatusPanel.w, StatusPanel.h},
        {ResourceKind::Png, 250, Close.w, Close.h},                   {ResourceKind::Png, 251, Minimise.w, Minimise.h},
        {ResourceKind::Bitmap, 184, Width, Height},
    };
    // The six ids from 233 to 238 all fill the same signal-bars control.
    for (int id = 233; id <= 238; ++id) list.push_back({ResourceKind::Png, id, SignalBars.w, SignalBars.h});
    // The hover and pressed overlays are stretched into every button: any size will do.
    list.push_back({ResourceKind::Png, 241, 0, 0});
    list.push_back({ResourceKind::Png, 242, 0, 0});
    list.push_back({ResourceKind::Icon, 128, 0, 0});
    for (int id : {189, 190, 223}) list.push_back({ResourceKind::Cursor, id, 0, 0});
    return list;
}

TEST(ResourcesTest, EveryPictureIsEmbeddedAndDecodesAtItsControlsSize) {
    for (const Required& r : RequiredPictures()) {
        SCOPED_TRACE(r.id);
        const ui::ResourceData data = ui::FindResourceData(r.kind, r.id);
        ASSERT_TRUE(data);
        std::string error;
        // Bitmap, icon and cursor data go through the same PNG decode as the PNG resources.
        const QImage image = ui::DecodePng(data.data, data.size, &error);
        ASSERT_FALSE(image.isNull()) << error;
        if (r.width) {
            EXPECT_EQ(image.width(), r.width);
            EXPECT_EQ(image.height(), r.height);
        }
    }
}

TEST(ResourcesTest, EveryListedPictureIsEmbeddedAtItsListedSize) {
    for (const Art::Picture& picture : Art::PICTURES) {
        SCOPED_TRACE(picture.id);
        const ui::ResourceData data = ui::FindResourceData(picture.kind, picture.id);
        ASSERT_TRUE(data);
        const QImage image = ui::DecodePng(data.data, data.size);
        // A null image has a zero size, so with non-zero listed sizes this single check also fails
        // when decoding fails.
        EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
        if (picture.kind == ui::ResourceKind::Cursor) {
            const ui::HotSpot spot = ui::CursorHotSpot(picture.id);
            EXPECT_TRUE(image.rect().contains(spot.x, spot.y));
            // The hot spot must lie inside the image and on a pixel that is not fully transparent.
            EXPECT_GT(qAlpha(image.pixel(spot.x, spot.y)), 0) << "the hot spot is on the cursor's drawing";
        }
    }
}

TEST(ResourcesTest, WindowsShapedCallsFindTheSameBytes) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        ui::ResourceKind kind;
        int id;
    };
    // The integer form and the "#230" form name a resource the same way, and the type string
    // matches in either case. Group and single icon or cursor types both resolve to one
    // FindResourceData entry.
    const Case cases[] = {
        {MAKEINTRESOURCEA(243), "PNG", ui::ResourceKind::Png, 243},
        {"#230", "png", ui::ResourceKind::Png, 230},
        {MAKEINTRESOURCEA(184), Type(RT_BITMAP_ID), ui::ResourceKind::Bitmap, 184},
        {MAKEINTRESOURCEA(128), Type(RT_GROUP_ICON_ID), ui::ResourceKind::Icon, 128},
        {MAKEINTRESOURCEA(128), Type(RT_ICON_ID), ui::ResourceKind::Icon, 128},
        {MAKEINTRESOURCEA(190), Type(RT_GROUP_CURSOR_ID), ui::ResourceKind::Cursor, 190},
        {MAKEINTRESOURCEA(189), Type(RT_CURSOR_ID), ui::ResourceKind::Cursor, 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ui::ResourceData expected = ui::FindResourceData(c.kind, c.id);
        HRSRC found = FindResourceA(nullptr, c.name, c.type);
        ASSERT_NE(found, nullptr);
        // Pointer equality shows the calls return the same stored bytes rather than another
        // buffer.
        EXPECT_EQ(LockResource(LoadResource(nullptr, found)), expected.data);
        EXPECT_EQ(SizeofResource(nullptr, found), expected.size);
    }
}

TEST(ResourcesTest, AbsentResourcesAreNotFound) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // Id 184 exists only as a bitmap and 243 only as a PNG, so the wrong type gives
    // name-not-found. "#" and "#243x" are not whole numbers after the hash.
    const Case cases[] = {
        {MAKEINTRESOURCEA(247), "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(249), "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(184), "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},  // a bitmap, not a PNG resource
        {MAKEINTRESOURCEA(243), Type(RT_BITMAP_ID), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#", "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#243x", "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"CONNECT", "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, "PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(243), "GIF", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(243), Type(6), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(243), nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Clearing the last error first shows that the code was set by this lookup.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(ui::FindResourceData(ui::ResourceKind::Png, 247));
    // Null handles give a null pointer and a size of 0.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    // For cursor id 191 the hot spot is expected at the origin.
    EXPECT_EQ(ui::CursorHotSpot(191).x, 0);
    EXPECT_EQ(ui::CursorHotSpot(191).y, 0);
}

TEST(ResourcesTest, StringTable) {
    std::string text;
    ASSERT_TRUE(ui::LoadStringResource(101, text));
    EXPECT_EQ(text, "&About Tallinor...");
    ASSERT_TRUE(ui::LoadStringResource(103, text));
    EXPECT_EQ(text, "&User Guide");
    // The seeded text must survive a failed lookup of id 102.
    text = "kept";
    EXPECT_FALSE(ui::LoadStringResource(102, text));
    EXPECT_EQ(text, "kept");
}

}  // namespace
