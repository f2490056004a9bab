/*
 * Keeps profile strings in a QSettings INI file, addressing each by section and entry, and syncs
 * after every change.
 */
#include "app/CQtProfileStorage.h"

#include <QString>

namespace {

// The slash makes the section a QSettings group, which RemoveSection relies on.
QString Key(const char* section, const char* entry) {
    return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(entry);
}

} // namespace

CQtProfileStorage::CQtProfileStorage()
    : m_settings(QSettings::IniFormat, QSettings::UserScope,
                 QString::fromUtf8(kProfileOrganization), QString::fromUtf8(kProfileApplication)) {}

// A missing entry gives an empty string.
CString CQtProfileStorage::GetProfileString(const char* section, const char* entry) const {
    return CString(m_settings.value(Key(section, entry)).toString().toStdString());
}

void CQtProfileStorage::WriteProfileString(const char* section, const char* entry,
                                           const CString& value) {
    m_settings.setValue(Key(section, entry), QString::fromUtf8(value.GetString()));
    m_settings.sync();
}

void CQtProfileStorage::RemoveSection(const char* section) {
    // Removing a group name removes all keys below it; an empty name would clear every setting.
    m_settings.remove(QString::fromUtf8(section));
    m_settings.sync();
}
