// Qt's own translation of its boxes and dialogs: Chinese for language 1 (where Debian's
// qt6-translations-l10n is installed), English for any other language and where the file
// is missing.
#include "platform/qt/CQtTranslation.h"

#include "platform/qt/CQtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The texts of the buttons of the message box the service shows for type, from the left;
// the box is closed with its default answer.
std::vector<QString> ButtonTexts(unsigned int type) {
    std::vector<QString> texts;
    std::function<void()> read;
    read = [&texts, &read] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, read);
            return;
        }
        for (const QMessageBox::StandardButton button :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
            if (box->button(button) != nullptr) {
                texts.push_back(box->button(button)->text());
            }
        }
        box->reject();
    };
    QTimer::singleShot(10, read);
    CQtDialogService service;
    service.MessageBox("text", "caption", type);
    return texts;
}

bool ChineseInstalled() {
    return QFileInfo::exists(
        QDir(CQtTranslation::Folder())
            .filePath(QString::fromLatin1(CQtTranslation::kChineseFile) + QStringLiteral(".qm")));
}

TEST(CQtTranslationTest, ChineseBoxesCarryQtsChineseButtonTexts) {
    if (!ChineseInstalled()) {
        GTEST_SKIP() << "Qt's Chinese translation is not installed ("
                     << CQtTranslation::Folder().toStdString() << "/"
                     << CQtTranslation::kChineseFile
                     << ".qm, Debian package qt6-translations-l10n)";
    }
    CQtTranslation translation;
    ASSERT_TRUE(translation.Load(1));
    EXPECT_EQ(ButtonTexts(MB_YESNO | MB_ICONQUESTION),
              (std::vector<QString>{QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)")}));
    EXPECT_EQ(ButtonTexts(MB_OKCANCEL),
              (std::vector<QString>{QString::fromUtf8("确定"), QString::fromUtf8("取消")}));

    translation.Unload();
    EXPECT_EQ(ButtonTexts(MB_YESNO), (std::vector<QString>{"&Yes", "&No"}));
}

TEST(CQtTranslationTest, EnglishAndAMissingFileLeaveQtsEnglish) {
    CQtTranslation translation;
    EXPECT_FALSE(translation.Load(0));
    EXPECT_FALSE(translation.IsLoaded());
    EXPECT_EQ(ButtonTexts(MB_YESNOCANCEL), (std::vector<QString>{"&Yes", "&No", "Cancel"}));

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(translation.Load(1, empty.path()));
    EXPECT_FALSE(translation.IsLoaded());
    EXPECT_EQ(ButtonTexts(MB_OK), (std::vector<QString>{"OK"}));
}

} // namespace
