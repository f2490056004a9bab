// The program's Qt file and print dialogs, driven on the offscreen platform: where they
// start, what they offer and what they hand back.
#include "platform/qt/CQtDialogService.h"
#include "platform/qt/CPrintInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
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

// Runs answer on the modal dialog of type Dialog as soon as it is open, and again until it
// has closed.
template <typename Dialog> void WhenDialogOpens(const std::function<void(Dialog&)>& answer) {
    QTimer::singleShot(10, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            WhenDialogOpens(answer);
            return;
        }
        answer(*dialog);
        if (dialog->isVisible()) { // a file dialog still loading its folder: answer again
            WhenDialogOpens(answer);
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

    WhenDialogOpens<QFileDialog>([&](QFileDialog& dialog) {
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
    WhenDialogOpens<QFileDialog>([&](QFileDialog& dialog) {
        started = dialog.directory().absolutePath();
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        TypeName(dialog, "second");
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(service.GetSaveFileName("", filter, "", "*.txt", 0, path));
    EXPECT_EQ(started, saved);
    EXPECT_EQ(path, CString(QDir(saved).filePath("second.csv").toStdString()));

    WhenDialogOpens<QFileDialog>([&](QFileDialog& dialog) {
        started = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(service.GetOpenFileName("", "Wfm File(*.wfm)|*.wfm|", "*.wfm", path));
    EXPECT_EQ(started, saved);
    QDir::setCurrent(before);
}

// The print dialog offers the job's pages as its range and hands back the range chosen,
// none when all pages were; Print Setup's dialog offers no range.
TEST(CQtDialogServiceTest, ThePrintDialogOffersTheJobsPagesAndGivesBackTheRangeChosen) {
    CQtDialogService service;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    struct Offered {
        bool range = false;
        int min = 0;
        int max = 0;
    } offered;
    const auto choose = [&offered](bool all, int from, int to) {
        WhenDialogOpens<QPrintDialog>([&offered, all, from, to](QPrintDialog& dialog) {
            offered = {dialog.testOption(QAbstractPrintDialog::PrintPageRange), dialog.minPage(),
                       dialog.maxPage()};
            auto* allPages = dialog.findChild<QRadioButton*>("printAll");
            auto* range = dialog.findChild<QRadioButton*>("printRange");
            ASSERT_NE(allPages, nullptr);
            ASSERT_NE(range, nullptr);
            EXPECT_TRUE(allPages->isChecked()); // each job starts from all pages
            if (!all) {
                range->setChecked(true);
                dialog.findChild<QSpinBox*>("from")->setValue(from);
                dialog.findChild<QSpinBox*>("to")->setValue(to);
            }
            dialog.accept();
        });
    };

    CPrintInfo job;
    job.SetMaxPage(800);
    choose(false, 2, 5);
    ASSERT_TRUE(service.PrintDlg(printer, &job));
    EXPECT_TRUE(offered.range);
    EXPECT_EQ(offered.min, 1);
    EXPECT_EQ(offered.max, 800);
    EXPECT_TRUE(job.HasPageRange());
    EXPECT_EQ(job.GetFromPage(), 2);
    EXPECT_EQ(job.GetToPage(), 5);

    CPrintInfo next;
    next.SetMaxPage(3);
    choose(true, 0, 0);
    ASSERT_TRUE(service.PrintDlg(printer, &next));
    EXPECT_EQ(offered.max, 3);
    EXPECT_FALSE(next.HasPageRange());

    WhenDialogOpens<QPrintDialog>([&offered](QPrintDialog& dialog) {
        offered.range = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
        dialog.reject();
    });
    EXPECT_FALSE(service.PrintDlg(printer, nullptr));
    EXPECT_FALSE(offered.range);
}

// The range controls as the user meets them, with the dialog's options open and Pages
// chosen where it can be: the job's print dialog offers all pages and pages from ... to ...;
// Print Setup's dialog shows none of them, nor the page set, and leaves the printer to all
// pages.
TEST(CQtDialogServiceTest, PrintSetupsDialogShowsNoRangeControls) {
    CQtDialogService service;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Whether the user can reach each control named: shown and enabled.
    const auto usable = [](QPrintDialog& dialog, const QStringList& names) {
        std::vector<bool> reachable;
        for (const QString& name : names) {
            auto* control = dialog.findChild<QWidget*>(name);
            EXPECT_NE(control, nullptr) << name.toStdString();
            reachable.push_back(control != nullptr && control->isVisibleTo(&dialog) &&
                                control->isEnabled());
        }
        return reachable;
    };
    const auto openOptionsAndChoosePages = [](QPrintDialog& dialog) {
        int opened = 0;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().startsWith(QStringLiteral("&Options"))) {
                button->click();
                ++opened;
            }
        }
        ASSERT_EQ(opened, 1);
        auto* pages = dialog.findChild<QRadioButton*>("printRange");
        ASSERT_NE(pages, nullptr);
        if (pages->isVisibleTo(&dialog) && pages->isEnabled()) {
            pages->click();
        }
    };
    const QStringList range = {"printAll", "printRange", "from", "to"};

    std::vector<bool> job;
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog& dialog) {
        openOptionsAndChoosePages(dialog);
        job = usable(dialog, range);
        dialog.reject();
    });
    CPrintInfo info;
    info.SetMaxPage(3);
    EXPECT_FALSE(service.PrintDlg(printer, &info));
    EXPECT_EQ(job, std::vector<bool>(range.size(), true));

    std::vector<bool> setup;
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog& dialog) {
        openOptionsAndChoosePages(dialog);
        setup = usable(dialog, range + QStringList{"pageSetCombo", "pageSetLabel"});
        dialog.accept();
    });
    EXPECT_TRUE(service.PrintDlg(printer, nullptr));
    EXPECT_EQ(setup, std::vector<bool>(range.size() + 2, false));
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
}

} // namespace
