// The program's own settings file "Param.ini" and the folder it lies in: the folder of
// the running executable, never the current folder. Values are read into a buffer of
// 255 characters and a terminating zero; numbers are read with AtoiC by the callers.
// User-interface thread only (the profile functions are not synchronized).
#pragma once

#include "platform/CString.h"

#include <string>

// The settings file's name inside the program's folder.
inline constexpr const char* kParamIniName = "Param.ini";
// Characters a value may have, without the terminating zero.
inline constexpr int kIniValueChars = 255;

// The absolute folder of the running executable, without a trailing '/'; empty when the
// executable's path cannot be read.
std::string ProgramFolder();

// value = the key of section in <program folder>/fileName, or "" when the file, the
// section or the key is missing (and when the program folder is unknown).
void ReadIniString(const char* section, const char* key, CString& value, const char* fileName);
// Writes the key; a failure is not reported.
void WriteIniString(const char* section, const char* key, const char* value, const char* fileName);
