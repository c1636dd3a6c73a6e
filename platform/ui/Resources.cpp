// Resources embedded at build time: lookup by kind and id, and the Windows-shaped calls.
#include "platform/ui/Resources.h"

#include "platform/Ascii.h"
#include "platform/Kernel.h"
#include "platform/ui/EmbeddedResources.h"
#include "res/Art.h"

#include <cstdlib>
#include <cstring>

namespace ui {
namespace {

// The numeric id and menu text of one string-table entry; LoadStringResource searches the entries
// in order.
struct StringEntry {
    int id;
    const char* text;
};

// The string table: the window-menu commands.
constexpr StringEntry STRINGS[] = {
    {101, "&About Tallinor..."},
    {103, "&User Guide"},
};

// A linear scan in which the first entry matching both kind and id wins, so a later duplicate is
// never found.
const detail::EmbeddedResource* Find(ResourceKind kind, int id) {
    for (std::size_t i = 0; i < detail::EMBEDDED_RESOURCE_COUNT; ++i) {
        const detail::EmbeddedResource& entry = detail::EMBEDDED_RESOURCES[i];
        if (entry.kind == kind && entry.id == id) return &entry;
    }
    return nullptr;
}

// The numeric id a name argument stands for: MAKEINTRESOURCEA(id) or "#id"; -1 otherwise.
int IdOf(LPCSTR name) {
    // An integer resource is stored in the pointer's low 16 bits.
    if (IS_INTRESOURCE(name)) return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    // A digit must follow '#', so "#", "#-1" and "# 5" are rejected before strtoul could accept a
    // sign or a space.
    if (name[0] != '#' || name[1] < '0' || name[1] > '9') return -1;
    char* end = nullptr;
    const unsigned long id = std::strtoul(name + 1, &end, 10);
    // Trailing characters or a value above 0xFFFF give -1: "#12a" and "#70000" fail, while "#12"
    // gives 12.
    return (*end == '\0' && id <= 0xFFFF) ? static_cast<int>(id) : -1;
}

bool KindOf(LPCSTR type, ResourceKind& kind) {
    // The only named type is "PNG", matched without regard to case.
    if (!IS_INTRESOURCE(type)) {
        if (!platform::ascii::EqualNoCase(type, "PNG")) return false;
        kind = ResourceKind::Png;
        return true;
    }
    switch (reinterpret_cast<std::uintptr_t>(type)) {
    case RT_BITMAP_ID: kind = ResourceKind::Bitmap; return true;
    case RT_ICON_ID:
    // Single and group types share one kind, so RT_ICON and RT_GROUP_ICON find the same entries.
    case RT_GROUP_ICON_ID: kind = ResourceKind::Icon; return true;
    case RT_CURSOR_ID:
    case RT_GROUP_CURSOR_ID: kind = ResourceKind::Cursor; return true;
    default: return false;
    }
}

}  // namespace

ResourceData FindResourceData(ResourceKind kind, int id) {
    const detail::EmbeddedResource* entry = Find(kind, id);
    if (!entry) return {};
    return {entry->data, entry->size};
}

HotSpot CursorHotSpot(int id) {
    // Needs both an embedded cursor and an Art picture with the same id; otherwise the hot spot is
    // {0, 0}.
    if (!Find(ResourceKind::Cursor, id)) return {};
    for (const Art::Picture& picture : Art::PICTURES)
        if (picture.kind == ResourceKind::Cursor && picture.id == id) return picture.hotSpot;
    return {};
}

bool LoadStringResource(int id, std::string& text) {
    for (const StringEntry& entry : STRINGS) {
        if (entry.id == id) {
            // `text` is changed only on a match.
            text = entry.text;
            return true;
        }
    }
    return false;
}

}  // namespace ui

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
    ui::ResourceKind kind{};
    // The type is checked first, so a call whose type and name are both bad reports a type that
    // was not found.
    if (!type || !ui::KindOf(type, kind)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    // A null name, or a name that IdOf cannot read, becomes -1, which matches nothing.
    const int id = name ? ui::IdOf(name) : -1;
    const ui::detail::EmbeddedResource* entry = id < 0 ? nullptr : ui::Find(kind, id);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The handle is the table entry's own address; LoadResource and SizeofResource cast it back,
    // so only handles from FindResourceA are meaningful.
    return reinterpret_cast<HRSRC>(const_cast<ui::detail::EmbeddedResource*>(entry));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const auto* entry = reinterpret_cast<const ui::detail::EmbeddedResource*>(resource);
    // Returns the embedded bytes themselves: nothing is allocated and nothing needs freeing.
    return const_cast<std::uint8_t*>(entry->data);
}

// The loaded handle already points at the data, so locking just returns it.
LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The size is narrowed to DWORD.
    return static_cast<DWORD>(reinterpret_cast<const ui::detail::EmbeddedResource*>(resource)->size);
}
