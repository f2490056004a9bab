// IProfileStorage: the program's profile (the per-user settings the framework keeps, as
// the recent-file list): text values by section and entry. The program's own store is
// CQtProfileStorage; tests give one of their own. User-interface thread only.
#pragma once

#include "platform/CString.h"

class IProfileStorage {
public:
    virtual ~IProfileStorage() = default;

    // The value of entry in section, or "" when either is missing.
    virtual CString GetProfileString(const char* section, const char* entry) const = 0;
    // Writes the value; a failure is not reported.
    virtual void WriteProfileString(const char* section, const char* entry,
                                    const CString& value) = 0;
    // Removes section with every entry in it.
    virtual void RemoveSection(const char* section) = 0;
};
