// Settings files: the Windows profile-string calls over INI files.
//
// Sections and keys compare without regard to case; blanks around names and values are
// ignored, and a value wrapped in matching quotes loses them. A missing file or section
// or key gives the default (with its trailing blanks removed). A write creates the file
// and the section when missing and changes only the line it concerns, keeping every
// other line of the file as it was, and the file as its owner set it: a link is followed,
// permissions and owner are kept, and a read-only file, or one that cannot be read, is
// not written (ERROR_ACCESS_DENIED). Only a regular file is read or written, and a UTF-8
// byte-order mark before the first line is kept and not taken as part of it. A file name
// without a directory is taken relative to the current directory.
//
// A write is one step against every other reader and writer of the file, in any process
// (they hold its lock: fcntl's lock of the open file, which writers take on the file open for
// writing, as network file systems need): no writer's change is lost to another's, the later of
// two writes of one key wins, and a reader sees the file before a write or after it. A write
// that fails leaves the file as it was (a full disk: ERROR_DISK_FULL; the size limit:
// ERROR_FILE_TOO_LARGE, where SIGXFSZ is ignored). The new text goes to a temporary file beside
// the file, made the old one's (owner, group, permissions with their set-id bits, extended
// attributes, inode flags; until then no one may open it whom the old file keeps out) and flushed
// to the disk before it takes the file's name, so that a crash or a power cut leaves the old file
// or the new one. What the owner changes on the file meanwhile (its permissions, group or access
// control list, another name for it) is kept: the new file, which would undo it, goes, and the
// write starts again from the file as it is then. Where a new file cannot take the old one's place
// whole (no file can be made in the folder, the owner, the group, an extended attribute or an inode
// flag cannot be given to it, the file has other names, the rename is refused), the file is
// rewritten where it is: the space the new text needs is taken first without changing its size, a
// write that fails puts the old text back, and the file's owner gives it back the set-id bits the
// write took, where its other permissions are as the write found them. A writer follows the name
// anew whenever the file changed under it; one that finds it changed without end gives up
// (ERROR_SHARING_VIOLATION).
#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>

// Copies the value (or the default) into `returned`, cut to size - 1 characters and
// always zero-terminated, and returns the number of characters copied. With appName
// null: the section names; with keyName null: the section's keys; each as a list of
// zero-terminated names closed by a second zero (cut lists end in two zeros and return
// size - 2).
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName);
// value null deletes the key; keyName null deletes the section.
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);

namespace platform {
// For tests: how many times a write in this process goes back to a file that changed under it
// before it gives up, from now on (some thousands unless a test sets it), so that a test of the
// giving up need not wait for every one of them.
void SetProfileWriteRoundsForTesting(int rounds);
// For tests: calls `hook` (empty: nothing, as at first) after each step a write in this process
// takes on a file, with the step's name and the file's: "text" once the text is written, to the
// new file or to the file rewritten where it is; then, as the new file is made the old one's,
// "group", "attributes", "permissions", "owner" and "set-id bits"; and "flushed" once that new
// file is on the disk, just before the write looks whether the file changed meanwhile and gives
// the new one its name. It runs while the write holds the process's settings-file lock, so it may
// call no settings-file call itself.
void SetProfileStepHookForTesting(std::function<void(const char* step, const std::string& file)> hook);
}  // namespace platform
