// CQtTranslation: Qt's own translation of the texts of its boxes and dialogs (the buttons
// of a message box, the file, print, colour and font dialogs), installed for the
// program's language: Qt's Chinese (qtbase_zh_CN.qm in Qt's translations folder, from
// Debian's qt6-translations-l10n) for language 1, none - Qt's English - for any other. A
// translation file that is missing or unreadable leaves English and is no error.
//
// User-interface thread only; a QCoreApplication must exist while one is installed.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

class CQtTranslation {
public:
    CQtTranslation();
    ~CQtTranslation();
    CQtTranslation(const CQtTranslation&) = delete;
    CQtTranslation& operator=(const CQtTranslation&) = delete;

    // Removes any translation installed before, then installs Qt's translation for
    // language (0 English, 1 Chinese) from folder; true when one is installed.
    bool Load(unsigned int language, const QString& folder = Folder());
    // Removes the translation; Qt's texts are English again.
    void Unload();
    bool IsLoaded() const { return m_pTranslator != nullptr; }

    // Qt's translations folder.
    static QString Folder();
    // The file name of Qt's Chinese translation, without ".qm".
    static constexpr const char* kChineseFile = "qtbase_zh_CN";

private:
    std::unique_ptr<QTranslator> m_pTranslator;
};
