// Runs the shell's tests inside a QApplication on the offscreen platform, so that they
// need no display (also while ctest lists them). The user's profile (the INI settings of
// user scope) is moved to a temporary folder first, so no test touches the real one.
#include <QApplication>
#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    QApplication application(argc, argv);
    const QTemporaryDir profileFolder;
    if (!profileFolder.isValid()) {
        return 1;
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profileFolder.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
