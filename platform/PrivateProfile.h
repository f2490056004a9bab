// Windows-style profile (INI) files: "[Section]" lines and "key=value" lines below them.
// Sections and keys match without regard to ASCII letter case; values are trimmed of
// surrounding blanks and of one pair of enclosing double quotes; lines starting with ';'
// are comments. Writing keeps every other line of the file as it was, creates the file
// and the section when missing, and replaces the file whole (a failed write leaves the
// old file). Not synchronized: callers use one thread.
#pragma once

#include <cstddef>
#include <string>

// The value of key in section of file, or defaultValue when the file, section or key is
// missing; cut to size - 1 characters and zero-terminated in buffer. Returns the number
// of characters copied (without the terminating zero); 0 for a null buffer or size 0.
std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const std::string& fileName);

// Sets key in section to value; a null value removes the key, a null key the whole
// section. False when the file cannot be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& fileName);
