/*
 * Checks that OpenHelpFile passes an existing file to the desktop as a file URL and refuses other
 * paths without reaching the viewer. The catcher must be alive before the call, since otherwise Qt
 * would start the real desktop application.
 */
#include "platform/qt/HelpFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's viewer for file addresses.
class CFileUrlCatcher : public QObject {
    Q_OBJECT

public:
    // Qt invokes the handler by its method name, so the string must match the slot Open, and the
    // class needs Q_OBJECT.
    CFileUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The handler is registered for the whole process; removing it keeps later calls from reaching
    // a destroyed object.
    ~CFileUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.append(url); }
};

TEST(HelpFileTest, AnExistingFileGoesToTheViewer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Merevant.CHM"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CFileUrlCatcher viewer;

    EXPECT_TRUE(OpenHelpFile(CString(path.toStdString())));
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(viewer.opened[0], QUrl::fromLocalFile(path));
}

TEST(HelpFileTest, AMissingFileOrAFolderIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CFileUrlCatcher viewer;

    EXPECT_FALSE(
        OpenHelpFile(CString(folder.filePath(QStringLiteral("Merevant.CHM")).toStdString())));
    // The folder does exist, so a test for existence alone would not refuse it.
    EXPECT_FALSE(OpenHelpFile(CString(folder.path().toStdString())));
    EXPECT_FALSE(OpenHelpFile(CString()));
    EXPECT_TRUE(viewer.opened.isEmpty());
}

} // namespace

#include "HelpFileTest.moc"
