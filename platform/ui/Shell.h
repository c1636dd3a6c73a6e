// The shell's "open": a document or a web address opened with the desktop's handler.
//
// ShellExecuteA returns a value above 32 on success, else an error code (2 when a local
// file does not exist, 31 when nothing could open it). Tests set a handler that receives
// every request instead (ui::SetShellHandler).
#pragma once

#include "platform/ui/WinUser.h"

#include <functional>
#include <string>

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA {
    DWORD cbSize;  // 60 on the program's original platform; any size of this record here
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;  // the ShellExecuteA-style result
};

// file: a path ("\" or "/" separated) or a URL; directory: where a relative path starts.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);

namespace ui {

struct ShellRequest {
    std::string verb;
    std::string file;       // as given
    std::string directory;  // as given
    int show = 0;
};
// Returns the ShellExecuteA result. An empty handler restores the desktop's; returns the
// previous one.
using ShellHandler = std::function<int(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);

}  // namespace ui
