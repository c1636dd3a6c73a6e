// The registry: an in-process tree of keys and values under HKEY_LOCAL_MACHINE, read
// through the Win32-shaped calls and filled by drivers through the writers in namespace
// platform.
//
// Key and value names compare without regard to case and keep the case they were
// created with. Subkeys enumerate in a stable order (sorted without regard to case,
// as Windows does). The Reg* calls return their error code and also set it as the
// thread's last error when they fail.
//
// RegNotifyChangeKeyValue is one-shot: the event is set on the first matching change
// after the call (or when the key handle is closed or the key deleted) and the watch
// is then gone; the caller arms it again for the next change.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_NOTIFY_CHANGE_NAME = 0x1;
inline constexpr DWORD REG_NOTIFY_CHANGE_ATTRIBUTES = 0x2;
inline constexpr DWORD REG_NOTIFY_CHANGE_LAST_SET = 0x4;
inline constexpr DWORD REG_NOTIFY_CHANGE_SECURITY = 0x8;

// subKey may be null or empty (a new handle to the same key). ERROR_FILE_NOT_FOUND when
// the key does not exist.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegCloseKey(HKEY key);
// Any out pointer may be null. Class names are always empty; lengths exclude the zero.
LONG RegQueryInfoKeyA(HKEY key, LPSTR className, LPDWORD classNameSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                      LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);
// *nameSize: in, the buffer's size in characters (with the zero); out, the name's
// length without it. ERROR_MORE_DATA when the name and its zero do not fit (nothing is
// written), ERROR_NO_MORE_ITEMS past the last subkey.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
                   LPDWORD classNameSize, PFILETIME lastWriteTime);
// data null: *dataSize receives the size needed. Too small: ERROR_MORE_DATA, *dataSize
// the size needed, the buffer untouched. Missing value: ERROR_FILE_NOT_FOUND. String
// values always come with their terminating zero, counted in *dataSize.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
// Only asynchronous watches are offered (asynchronous TRUE with an event).
LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD notifyFilter, HANDLE event, BOOL asynchronous);

namespace platform {

// Driver-side writers. Paths are below HKEY_LOCAL_MACHINE, parts separated by '\'.
// Each change notifies the watches it matches: creating or deleting a key is a name
// change of its parent, setting or deleting a value a last-set change of its key.

// Creates the key and any missing parents. True when it exists afterwards.
bool RegistryCreateKey(const std::string& path);
// Deletes the key and its whole subtree. False when it did not exist.
bool RegistryDeleteKey(const std::string& path);
// Set a value, creating the key (and parents) when missing.
bool RegistrySetString(const std::string& keyPath, const std::string& valueName, const std::string& value);
bool RegistrySetDword(const std::string& keyPath, const std::string& valueName, DWORD value);
bool RegistrySetValue(const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<BYTE>& data);
// False when the key or the value did not exist.
bool RegistryDeleteValue(const std::string& keyPath, const std::string& valueName);
bool RegistryKeyExists(const std::string& path);
// Removes every key (tests). Open handles then refer to deleted keys.
void RegistryClear();

}  // namespace platform
