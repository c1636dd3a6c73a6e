// Where the program keeps its files: the executable's directory and the settings file
// next to the executable.
#pragma once

#include <string>

// The directory of the running executable, ending in its separator; empty when the
// executable's path cannot be read.
std::string GetExeDirectory();

// The directory part of an absolute file name, ending in its separator; empty for none.
std::string DirectoryOf(const std::string& file);

// "Tallinor.ini" in the executable's directory; empty when that directory is unknown.
std::string GetSettingsFilePath();

// Tests keep the settings file elsewhere: a directory (ending in its separator) that
// GetExeDirectory returns instead; empty restores the executable's own.
void SetExeDirectoryForTesting(const std::string& directory);

// Tests of a program whose executable's path cannot be read: GetExeDirectory returns empty
// until SetExeDirectoryForTesting is called again.
void SetExeDirectoryUnknownForTesting();
