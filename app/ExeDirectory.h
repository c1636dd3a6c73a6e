// Where the program keeps its files: the executable's directory and the settings file
// next to the executable.
#pragma once

#include <string>

// The directory of the running executable, ending in its separator; empty when the
// executable's path cannot be read.
std::string GetExeDirectory();

// "Tallinor.ini" in the executable's directory.
std::string GetSettingsFilePath();
