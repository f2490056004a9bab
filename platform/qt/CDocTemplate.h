// CDocTemplate: one kind of analysis window (waveform sheet, measurement, ...): the
// resource id of its menu, icon and strings, its document name (as "YTSheet"), its file
// extension (as ".wfm"), whether its opened files join the recent-file list, and the
// factory that makes a window of that kind. The template
// remembers the file each of its windows was opened from, as long as the window lives,
// so that a file is not opened twice. User-interface thread only.
#pragma once

#include "platform/CString.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate {
public:
    // Makes a window of the kind: an empty one for an empty path, else one that shows the
    // file at path (reading it is the window's business). Null when the window cannot
    // be made. The window is not placed yet; the caller puts it into the MDI area.
    using WindowFactory = std::function<std::unique_ptr<QWidget>(const CString& path)>;

    // addsToRecentFiles: a file opened in a window of the kind joins the application's
    // recent-file list.
    CDocTemplate(int resourceId, const CString& docName, const CString& fileExtension,
                 WindowFactory factory, bool addsToRecentFiles = false);

    int GetResourceId() const { return m_nResourceId; }
    const CString& GetDocName() const { return m_strDocName; }
    const CString& GetFileExtension() const { return m_strFileExtension; }
    bool AddsToRecentFiles() const { return m_bAddsToRecentFiles; }

    // A new window through the factory: empty for an empty path, else of the file at
    // path, which is remembered with the window.
    std::unique_ptr<QWidget> OpenDocumentFile(const CString& path);
    // The living window of this kind that was opened from path, or null. Paths are
    // compared after resolving them to absolute, canonical ones where the file exists.
    QWidget* FindOpenWindow(const CString& path) const;

private:
    struct OpenWindow {
        QPointer<QWidget> window; // null once the window is gone
        QString path;             // resolved as FindOpenWindow compares
    };

    static QString ResolvedPath(const CString& path);

    int m_nResourceId;
    CString m_strDocName;
    CString m_strFileExtension;
    WindowFactory m_factory;
    bool m_bAddsToRecentFiles;
    std::vector<OpenWindow> m_windows;
};
