// Resources embedded in the executable at build time: the PNG pictures, the background
// bitmap, the icon, the cursors and the string table. Nothing is read from the working
// directory. The Windows-shaped calls sit over one lookup by kind and numeric id.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ui {

// The kinds of resource the program asks for. Every picture is stored as PNG bytes,
// whatever its kind (the background bitmap, the icon and the cursors too).
enum class ResourceKind { Png, Bitmap, Icon, Cursor };

struct ResourceData {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The bytes of a resource, or an empty ResourceData when there is none.
ResourceData FindResourceData(ResourceKind kind, int id);

// A cursor's hot spot, in pixels from its top-left corner ({0, 0} for an unknown id).
struct HotSpot { int x = 0; int y = 0; };
HotSpot CursorHotSpot(int id);

// A string-table entry; false (and `text` untouched) when the table has no such id.
bool LoadStringResource(int id, std::string& text);

}  // namespace ui

// Windows-shaped access, for code written against FindResourceA and friends.
struct HRSRC__;
using HRSRC = HRSRC__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HGLOBAL = void*;

// An integer resource id as the name argument ("#id" texts are accepted too).
inline LPCSTR MAKEINTRESOURCEA(int id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// Type names: "PNG", or MAKEINTRESOURCEA of the standard kinds below. `module` is ignored
// (null means this executable, as on Windows). Null when there is no such resource.
inline constexpr int RT_CURSOR_ID = 1, RT_BITMAP_ID = 2, RT_ICON_ID = 3, RT_GROUP_CURSOR_ID = 12, RT_GROUP_ICON_ID = 14;
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Last-error codes of the calls above (and of the version calls).
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
