/*
 * Checks that path names an existing file before handing its absolute form to the desktop.
 */
#include "platform/qt/HelpFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenHelpFile(const CString& path) {
    const QFileInfo file(QString::fromStdString(path.str()));
    return file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
