// CQtProfileStorage: the program's profile as an INI file in the user's settings folder
// (QSettings, INI format, user scope), under the organization "Local AppWizard-Generated
// Applications" and the application "Kalvenn". Tests move it by pointing QSettings' INI
// user path at a folder of their own before the first object is made. User-interface
// thread only.
#pragma once

#include "app/IProfileStorage.h"

#include <QSettings>

inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Kalvenn";

class CQtProfileStorage : public IProfileStorage {
public:
    CQtProfileStorage();

    CString GetProfileString(const char* section, const char* entry) const override;
    // Written to the file at once.
    void WriteProfileString(const char* section, const char* entry, const CString& value) override;
    void RemoveSection(const char* section) override;

private:
    QSettings m_settings;
};
