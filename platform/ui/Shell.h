// Opening documents and addresses with the desktop's handler (QDesktopServices), never
// through a shell command line; replaceable by tests.
#pragma once

#include "platform/ui/WinUser.h"

#include <functional>
#include <string>

struct SHELLEXECUTEINFOA {
    DWORD cbSize;  // sizeof(SHELLEXECUTEINFOA)
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // out: above 32 on success, else an SE_ERR_ code
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x400;
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// Opens `file` ("open" verb, or none): an address (scheme://... or www...) as it is, else
// a path (backslashes read as "/"; relative to `directory`, else to the current folder)
// that must exist. Returns a value above 32 on success, else SE_ERR_FNF for a missing
// file or SE_ERR_NOASSOC when nothing could open it. Parameters are not used: nothing is
// run.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);

namespace ui {

struct ShellRequest {
    std::string verb;
    std::string url;  // file:///... or the address
    int show = 0;
};
// Opens the request; true when it was opened. Runs on the calling thread.
using ShellHandler = std::function<bool(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);

}  // namespace ui
