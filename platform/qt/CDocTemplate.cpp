/*
 * Creates windows through the factory and keeps a weak record of each window opened from a file,
 * so a later lookup by path can find it. Opening does not look for an existing window; callers ask
 * FindOpenWindow first.
 */
#include "platform/qt/CDocTemplate.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

CDocTemplate::CDocTemplate(int resourceId, const CString& docName, const CString& fileExtension,
                           WindowFactory factory, bool addsToRecentFiles)
    : m_nResourceId(resourceId), m_strDocName(docName), m_strFileExtension(fileExtension),
      m_factory(std::move(factory)), m_bAddsToRecentFiles(addsToRecentFiles) {}

std::unique_ptr<QWidget> CDocTemplate::OpenDocumentFile(const CString& path) {
    std::unique_ptr<QWidget> window = m_factory ? m_factory(path) : nullptr;
    // Records of destroyed windows are dropped at each opening, which keeps the list from growing.
    std::erase_if(m_windows, [](const OpenWindow& open) { return open.window.isNull(); });
    if (window != nullptr && !path.IsEmpty()) {
        // The caller owns the window; the record only watches it.
        m_windows.push_back({window.get(), ResolvedPath(path)});
    }
    return window;
}

QWidget* CDocTemplate::FindOpenWindow(const CString& path) const {
    const QString resolved = ResolvedPath(path);
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const OpenWindow& open) {
            return !open.window.isNull() && open.path == resolved;
        });
    return found != m_windows.end() ? found->window.data() : nullptr;
}

QString CDocTemplate::ResolvedPath(const CString& path) {
    const QFileInfo info(QString::fromUtf8(path.GetString()));
    // The canonical path is empty for a file that does not exist, hence the absolute fallback. For
    // an existing file, a symbolic link and its target compare equal.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
