// The program's Qt file dialogs, driven on the offscreen platform: where they start and
// what they hand back.
#include "platform/qt/CQtDialogService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types name into the dialog's file name box, as the user would (selectFile leaves the box
// alone while it has the focus).
void TypeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// Runs answer on the file dialog as soon as it is open, and again until it has closed.
void WhenFileDialogOpens(const std::function<void(QFileDialog&)>& answer) {
    QTimer::singleShot(10, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            WhenFileDialogOpens(answer);
            return;
        }
        answer(*dialog);
        if (dialog->isVisible()) { // still loading the folder: answer again a little later
            WhenFileDialogOpens(answer);
        }
    });
}

TEST(CQtDialogServiceTest, FileDialogsStartInTheLastFolderAndTheChosenFilterGivesTheEnding) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("saved"));
    const QString saved = QDir(root.path()).filePath("saved");
    const CString filter = "Text Files(*.txt)|*.txt|CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|";
    CQtDialogService service;

    WhenFileDialogOpens([&](QFileDialog& dialog) {
        dialog.setDirectory(saved);
        TypeName(dialog, QDir(saved).filePath("first.txt"));
        static_cast<QDialog&>(dialog).accept();
    });
    CString path;
    ASSERT_TRUE(service.GetSaveFileName("", filter, "", "*.txt", 0, path));
    EXPECT_EQ(path, CString(QDir(saved).filePath("first.txt").toStdString()));
    // Where the process stands does not matter: the folder used last does.
    const QString before = QDir::currentPath();
    QDir::setCurrent(root.path());

    QString started;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
        started = dialog.directory().absolutePath();
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        TypeName(dialog, "second");
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(service.GetSaveFileName("", filter, "", "*.txt", 0, path));
    EXPECT_EQ(started, saved);
    EXPECT_EQ(path, CString(QDir(saved).filePath("second.csv").toStdString()));

    WhenFileDialogOpens([&](QFileDialog& dialog) {
        started = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(service.GetOpenFileName("", "Wfm File(*.wfm)|*.wfm|", "*.wfm", path));
    EXPECT_EQ(started, saved);
    QDir::setCurrent(before);
}

} // namespace
