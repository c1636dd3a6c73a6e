// Long paths, temporary files and the local time (the executable's path and MAX_PATH
// are in platform/Kernel.h).
#pragma once

#include "platform/Kernel.h"
#include "platform/ui/WinUser.h"
// Paths here are long already: the path itself when it exists (0 and
// ERROR_FILE_NOT_FOUND otherwise); the size needed when the buffer is too small.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD size);
// The folder for temporary files, ending in "/"; the size needed when it does not fit.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// A temporary file name "<path>/<up to 3 prefix letters><hex>.tmp" into `name` (MAX_PATH
// characters). With unique 0 the file is created, with a number of its own; otherwise
// the name uses `unique` and nothing is created. Returns the number, 0 on failure.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name);
void GetLocalTime(LPSYSTEMTIME time);
