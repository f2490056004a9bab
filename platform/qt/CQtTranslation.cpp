/*
 * Holds at most one installed Qt translator and swaps it by removing the old one before trying the
 * new.
 */
#include "platform/qt/CQtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

CQtTranslation::CQtTranslation() = default;

CQtTranslation::~CQtTranslation() {
    Unload();
}

bool CQtTranslation::Load(unsigned int language, const QString& folder) {
    Unload();
    if (language != 1) {
        return false;
    }
    auto translator = std::make_unique<QTranslator>();
    // On failure the local pointer deletes the translator, and m_pTranslator stays null.
    if (!translator->load(QString::fromLatin1(kChineseFile), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    m_pTranslator = std::move(translator);
    return true;
}

void CQtTranslation::Unload() {
    if (m_pTranslator != nullptr) {
        // The application does not own the translator, so it is removed there before being deleted
        // here.
        QCoreApplication::removeTranslator(m_pTranslator.get());
        m_pTranslator.reset();
    }
}

QString CQtTranslation::Folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
