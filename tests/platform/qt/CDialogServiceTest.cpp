/*
 * Checks the service through which the program shows message boxes and its file, print, colour and
 * font dialogs. Callers reach it through CDialogService::Current(), which gives a dismissing
 * default unless a recording service is alive. That recording service takes its answers from
 * queues filled beforehand and notes the requests it gets, so tests queue first, then call, then
 * inspect the records. The file tests also cover what the service adds around the dialog: the last
 * folder, the file ending and the question before overwriting.
 */
#include "platform/qt/CDialogService.h"
#include "platform/qt/CPrintInfo.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// An unattended box gets its most harmless answer: Cancel where it is offered, otherwise No,
// otherwise OK. Cancelled dialogs return false and leave the caller's variables as they were.
TEST(CDialogServiceTest, WithoutAnInstalledServiceBoxesAreDismissedAndDialogsCancelled) {
    struct Case {
        unsigned int type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.type);
        EXPECT_EQ(CDialogService::Current().MessageBox("text", "", one.type), one.answer);
    }

    CString path("unchanged");
    EXPECT_FALSE(CDialogService::Current().GetOpenFileName("", "A(*.a)|*.a|", "*.a", path));
    EXPECT_FALSE(CDialogService::Current().GetSaveFileName("", "A(*.a)|*.a|", "*.a", "", 0, path));
    EXPECT_EQ(path, "unchanged");

    QPrinter printer;
    EXPECT_FALSE(CDialogService::Current().PrintDlg(printer, nullptr));
    COLORREF colour = RGB(1, 2, 3);
    EXPECT_FALSE(CDialogService::Current().ChooseColor(colour));
    QFont font("Sans", 10);
    EXPECT_FALSE(CDialogService::Current().ChooseFont(font, colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_EQ(font.pointSize(), 10);
}

TEST(CDialogServiceTest, RecordingServiceIsInstalledForItsLifetime) {
    {
        // Constructing the object installs it as the current service and destroying it takes it
        // out again, hence the inner scope.
        CRecordingDialogService dialogs;
        EXPECT_EQ(&CDialogService::Current(), &dialogs);
    }
    EXPECT_EQ(CDialogService::Current().MessageBox("text", "", MB_YESNO), IDNO);
}

TEST(CDialogServiceTest, RecordingServiceRecordsBoxesAndAnswersFromItsQueue) {
    CRecordingDialogService dialogs;
    dialogs.QueueAnswer(IDYES);
    dialogs.QueueAnswer(IDCANCEL);

    CDialogService& service = CDialogService::Current();
    EXPECT_EQ(service.MessageBox("Continue to close this window?", "", MB_YESNO), IDYES);
    EXPECT_EQ(service.MessageBox("关闭当前窗口？", "Sorvalis", MB_YESNOCANCEL), IDCANCEL);
    // Both queued answers are used up, so the box is answered as without a queue: No for a
    // yes-or-no box. It is still recorded.
    EXPECT_EQ(service.MessageBox("queue empty", "", MB_YESNO), IDNO);

    const std::vector<CString> expected{"Continue to close this window?", "关闭当前窗口？",
                                        "queue empty"};
    EXPECT_EQ(dialogs.Texts(), expected);
    const std::vector<RecordedMessageBox> boxes = dialogs.MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].caption, "Sorvalis");
    EXPECT_EQ(boxes[1].type, MB_YESNOCANCEL);

    dialogs.Clear();
    EXPECT_TRUE(dialogs.MessageBoxes().empty());
}

TEST(CDialogServiceTest, RecordingServiceRecordsFileDialogsAndAnswersFromItsQueue) {
    CRecordingDialogService dialogs;
    dialogs.QueueFile("/tmp/first.wrk");
    // This cancels the save dialog. The open dialog after it finds the queue empty and is
    // cancelled as well, yet all three requests are recorded.
    dialogs.QueueCancel();
    CDialogService& service = CDialogService::Current();

    CString path;
    EXPECT_TRUE(service.GetOpenFileName("", "WorkData file(*.wrk)|*.wrk|", "*.wrk", path));
    EXPECT_EQ(path, "/tmp/first.wrk");
    EXPECT_FALSE(service.GetSaveFileName("Save", "Bitmap Files(*.bmp)|*.bmp|", "*.bmp", ".bmp",
                                         OFN_OVERWRITEPROMPT, path));
    EXPECT_FALSE(service.GetOpenFileName("", "", "", path));
    // The two cancelled dialogs must not clear the path from the first.
    EXPECT_EQ(path, "/tmp/first.wrk");

    const std::vector<RecordedFileDialog> requests = dialogs.FileDialogs();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].filter, "WorkData file(*.wrk)|*.wrk|");
    EXPECT_EQ(requests[0].initialName, "*.wrk");
    EXPECT_TRUE(requests[1].save);
    EXPECT_EQ(requests[1].title, "Save");
    EXPECT_EQ(requests[1].defaultExtension, ".bmp");
    EXPECT_EQ(requests[1].flags, OFN_OVERWRITEPROMPT);
}

// The service remembers the folder of the last accepted file and hands it to the next dialog, open
// and save alike. The first request has no folder yet, and the fourth starts in /elsewhere, where
// the third ended.
TEST(CDialogServiceTest, FileDialogsStartInTheFolderOfTheFileChosenLast) {
    CRecordingDialogService dialogs;
    dialogs.QueueFile("/data/run 1/first.wrk");
    dialogs.QueueCancel();
    dialogs.QueueFile("/elsewhere/shot.bmp");
    dialogs.QueueFile("/third/x.wfm");
    CDialogService& service = CDialogService::Current();

    CString path;
    EXPECT_TRUE(service.GetOpenFileName("", "WorkData file(*.wrk)|*.wrk|", "*.wrk", path));
    EXPECT_FALSE(service.GetSaveFileName("", "Wfm File(*.wfm)|*.wfm|", "*.wfm", "", 0, path));
    EXPECT_TRUE(
        service.GetSaveFileName("", "Bitmap Files(*.bmp)|*.bmp|", "*.bmp", ".bmp", 0, path));
    EXPECT_TRUE(service.GetOpenFileName("", "Wfm File(*.wfm)|*.wfm|", "*.wfm", path));
    EXPECT_EQ(service.LastFolder(), "/third");

    const std::vector<RecordedFileDialog> requests = dialogs.FileDialogs();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].folder, "");
    EXPECT_EQ(requests[1].folder, "/data/run 1");
    EXPECT_EQ(requests[2].folder, "/data/run 1"); // a cancelled dialog changes nothing
    EXPECT_EQ(requests[3].folder, "/elsewhere");
    // The names and filters the program asks for stay as they were.
    EXPECT_EQ(requests[1].initialName, "*.wfm");
    EXPECT_EQ(requests[2].filter, "Bitmap Files(*.bmp)|*.bmp|");
}

TEST(CDialogServiceTest, SaveNameWithoutEndingTakesTheChosenFiltersEndingElseTheDefault) {
    // The filter lists pairs of a label and a pattern separated by bars, and the index counts the
    // pairs from 0, so 1 selects *.csv.
    const CString filter = "Text Files(*.txt)|*.txt|CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|";
    struct Case {
        const char* typed;
        int filterIndex;
        const char* defaultExtension;
        const char* expected;
    };
    // A name that has an ending keeps it whatever the filter says. The dot in /d.v2/table belongs
    // to the folder, so that name still gets .csv.
    const Case cases[] = {
        {"/d/table", 1, "*.txt", "/d/table.csv"},
        {"/d/table", 0, "*.txt", "/d/table.txt"},
        {"/d/table", 2, "*.txt", "/d/table.txt"},  // all files: the default extension
        {"/d/table", -1, "*.txt", "/d/table.txt"}, // filter not known
        {"/d/table.dat", 1, "*.txt", "/d/table.dat"},
        {"/d.v2/table", 1, "*.txt", "/d.v2/table.csv"},
        {"/d/table", 1, "", "/d/table"}, // no default extension: as typed
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.typed);
        // A new service for each case starts with an empty queue and no remembered folder.
        CRecordingDialogService dialogs;
        dialogs.QueueFile(one.typed, one.filterIndex);
        CString path;
        EXPECT_TRUE(CDialogService::Current().GetSaveFileName("", filter, "", one.defaultExtension,
                                                              0, path));
        EXPECT_EQ(path, one.expected);
    }
}

// The ending is added before the check for an existing file, so typing shot collides with
// shot.bmp. Answering No opens the dialog again, and Yes accepts the path.
TEST(CDialogServiceTest, SaveOverAnExistingFileAsksAndNoShowsTheDialogAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string existing = QDir(folder.path()).filePath("shot.bmp").toStdString();
    QFile file(QString::fromStdString(existing));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, since its existence alone triggers the question.
    file.close();
    const std::string base = QDir(folder.path()).filePath("shot").toStdString();
    const std::string fresh = QDir(folder.path()).filePath("fresh.bmp").toStdString();
    const CString filter = "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|";

    CRecordingDialogService dialogs;
    dialogs.QueueFile(base.c_str()); // gets .bmp from the filter: the file exists
    // The queues for files and answers are separate but are used in turn: dialog, No, dialog, Yes.
    // That makes two dialogs and two boxes for one call.
    dialogs.QueueAnswer(IDNO);
    dialogs.QueueFile(existing.c_str());
    dialogs.QueueAnswer(IDYES);
    CString path;
    EXPECT_TRUE(CDialogService::Current().GetSaveFileName("", filter, "*.bmp", ".bmp",
                                                          OFN_OVERWRITEPROMPT, path));
    EXPECT_EQ(path, existing.c_str());
    EXPECT_EQ(dialogs.FileDialogs().size(), 2u);
    const std::vector<RecordedMessageBox> boxes = dialogs.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "shot.bmp already exists.\nDo you want to replace it?");
    // MB_DEFBUTTON2 makes No the default button, so a hasty Enter does not overwrite the file.
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);

    // A new name, or a dialog without the flag, asks nothing.
    dialogs.Clear();
    // No file of this name was ever created, so even with the flag there is nothing to ask about.
    dialogs.QueueFile(fresh.c_str());
    dialogs.QueueFile(existing.c_str());
    EXPECT_TRUE(CDialogService::Current().GetSaveFileName("", filter, "*.bmp", ".bmp",
                                                          OFN_OVERWRITEPROMPT, path));
    EXPECT_EQ(path, fresh.c_str());
    EXPECT_TRUE(CDialogService::Current().GetSaveFileName("", filter, "*.bmp", ".bmp", 0, path));
    EXPECT_EQ(path, existing.c_str());
    EXPECT_TRUE(dialogs.MessageBoxes().empty());

    // Cancel after No ends the choice: path stays.
    dialogs.Clear();
    dialogs.QueueFile(existing.c_str());
    dialogs.QueueAnswer(IDNO);
    dialogs.QueueCancel();
    // Set anew, because path still holds the existing file from the call before and could not show
    // whether this one changed it.
    path = "unchanged";
    EXPECT_FALSE(CDialogService::Current().GetSaveFileName("", filter, "*.bmp", ".bmp",
                                                           OFN_OVERWRITEPROMPT, path));
    EXPECT_EQ(path, "unchanged");
}

TEST(CDialogServiceTest, RecordingServiceAnswersPrintColourAndFontDialogsFromItsQueues) {
    CRecordingDialogService dialogs;
    // The function queued here runs on the caller's printer in place of the settings a user would
    // make in the dialog.
    dialogs.QueuePrint([](QPrinter& printer) { printer.setDocName("queued"); });
    dialogs.QueueColor(RGB(10, 20, 30));
    dialogs.QueueFont(QFont("Serif", 12), RGB(40, 50, 60));
    CDialogService& service = CDialogService::Current();

    // An empty function leaves the printer alone; 2 and 3 are the page range the dialog reports
    // back.
    dialogs.QueuePrint({}, 2, 3);
    dialogs.QueuePrint({});

    QPrinter printer;
    EXPECT_TRUE(service.PrintDlg(printer, nullptr));
    EXPECT_EQ(printer.docName(), "queued");
    // A print dialog offers its job's pages and answers with the range queued, or none.
    CPrintInfo job;
    // The job offers pages 1 to 800, and this is what the service records for the dialog, not the
    // range chosen afterwards.
    job.SetMaxPage(800);
    EXPECT_TRUE(service.PrintDlg(printer, &job));
    EXPECT_TRUE(job.HasPageRange());
    EXPECT_EQ(job.GetFromPage(), 2);
    EXPECT_EQ(job.GetToPage(), 3);
    CPrintInfo all;
    all.SetMaxPage(4);
    EXPECT_TRUE(service.PrintDlg(printer, &all));
    // Without a queued range the job has none, and its from and to pages span everything from 1 to
    // the maximum of 4.
    EXPECT_FALSE(all.HasPageRange());
    EXPECT_EQ(all.GetFromPage(), 1);
    EXPECT_EQ(all.GetToPage(), 4);
    // The three queued answers are used, so this dialog is cancelled but still counted.
    EXPECT_FALSE(service.PrintDlg(printer, nullptr));
    EXPECT_EQ(dialogs.PrintDialogCount(), 4);
    // A dialog opened without a job has no pages to offer and is recorded as 0 and 0, as in the
    // first and last calls.
    EXPECT_EQ(dialogs.PrintDialogPages(),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 800}, {1, 4}, {0, 0}}));

    COLORREF colour = RGB(1, 2, 3);
    EXPECT_TRUE(service.ChooseColor(colour));
    EXPECT_EQ(colour, RGB(10, 20, 30));
    EXPECT_FALSE(service.ChooseColor(colour));
    // The records hold the colour each dialog started with. The second one started with the first
    // one's answer, which its cancellation then left in place.
    EXPECT_EQ(dialogs.ColorDialogs(), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(10, 20, 30)}));

    QFont font("Sans", 10);
    // The font dialog takes and returns a colour along with the font, so both variables change.
    EXPECT_TRUE(service.ChooseFont(font, colour));
    EXPECT_EQ(font.family(), "Serif");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(colour, RGB(40, 50, 60));
    const std::vector<RecordedFontDialog> fonts = dialogs.FontDialogs();
    ASSERT_EQ(fonts.size(), 1u);
    // The record keeps the font as requested, 10 points, although the caller's font has since been
    // replaced by the 12 point answer.
    EXPECT_EQ(fonts[0].font.pointSize(), 10);
    EXPECT_EQ(fonts[0].colour, RGB(10, 20, 30));
}

} // namespace
