/*
 * Reads and writes string settings in an ini file beside the executable, working out that folder
 * again on each call and skipping the file access when it is unknown.
 */
#include "app/IniProfile.h"

#include "platform/PrivateProfile.h"

#include <filesystem>
#include <system_error>

namespace {

// The file's path, or empty when the program folder is unknown.
std::string IniPath(const char* fileName) {
    const std::string folder = ProgramFolder();
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

} // namespace

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // A relative path would tie the settings file to the current folder, so it counts as a failure
    // too.
    if (error || !executable.is_absolute()) {
        return {};
    }
    return executable.parent_path().string();
}

void ReadIniString(const char* section, const char* key, CString& value, const char* fileName) {
    // Zeroed, so that value becomes "" when the path is empty and the read is skipped.
    char buffer[kIniValueChars + 1] = {};
    const std::string path = IniPath(fileName);
    if (!path.empty()) {
        GetPrivateProfileString(section, key, "", buffer, sizeof(buffer), path);
    }
    value = buffer;
}

void WriteIniString(const char* section, const char* key, const char* value, const char* fileName) {
    const std::string path = IniPath(fileName);
    if (!path.empty()) {
        WritePrivateProfileString(section, key, value, path);
    }
}
