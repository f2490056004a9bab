// The waveform sheet's document: new sheets numbered "Wave_%d" within the window limit,
// sheets of a file titled with its path and not limited.
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "platform/CArchive.h"
#include "shared/TextTables.h"
#include "tests/display/SheetTestSupport.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using CYTSheetDocTest = CSheetTest;

// The text after the five characters of "Wave_" is read as the number. toInt gives 0 when it is
// not one, and a wrong prefix fails the test without stopping it.
int TitleNumber(QWidget& window) {
    const QString title = window.windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Wave_"))) << title.toStdString();
    return title.mid(5).toInt();
}

TEST_F(CYTSheetDocTest, NewSheetsAreNumberedAndNineWindowsAreTheLimit) {
    std::vector<std::unique_ptr<CFakeAnalysisView>> others;
    for (int i = 0; i < 7; ++i) {
        others.push_back(
            std::make_unique<CFakeAnalysisView>(m_views, LinkViewKind::Tabular, nullptr));
        // The view list is given a plain pointer, so each view is removed from it at the end of
        // the test, before the vector destroys them.
        m_views.AddView(others.back().get());
    }
    std::unique_ptr<QWidget> eighth = OpenSheet();
    ASSERT_NE(eighth, nullptr);
    std::unique_ptr<QWidget> ninth = OpenSheet();
    ASSERT_NE(ninth, nullptr);
    // Later numbers are compared with this one, not with fixed values, because sheets opened
    // earlier may have moved the counter on.
    const int first = TitleNumber(*eighth);
    EXPECT_EQ(TitleNumber(*ninth), first + 1);
    EXPECT_EQ(ViewOf(*ninth).GetDocument().GetTitle(), ninth->windowTitle().toStdString().c_str());
    EXPECT_TRUE(m_dialogs.Texts().empty());

    // The tenth window is refused with a null result and one message, and the count stays at nine.
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Exceed maximum window numbers limit!"});
    EXPECT_EQ(m_views.GetViewCount(), 9);

    // The counter never goes back, and the refused sheet took no number.
    ninth.reset();
    // Closing the ninth sheet made room again. Its number, first + 1, is not used a second time.
    std::unique_ptr<QWidget> next = OpenSheet();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(TitleNumber(*next), first + 2);

    next.reset();
    eighth.reset();
    for (const auto& other : others) {
        m_views.RemoveView(other.get());
    }
}

TEST_F(CYTSheetDocTest, ASheetOfAFileIsTitledWithItsPathWithoutTheLimit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString() + "/record.wfm";
    {
        // The file holds what a new sheet saves.
        std::unique_ptr<QWidget> source = OpenSheet();
        // The source sheet closes at the end of this block, so it does not add to the views
        // counted below.
        CArchive record;
        ViewOf(*source).Serialize(record);
        ASSERT_TRUE(record.Flush(path));
    }
    std::vector<std::unique_ptr<CFakeAnalysisView>> others;
    // Nine views already fill the limit, so a new sheet would be refused here; the sheet of a file
    // becomes the tenth.
    for (int i = 0; i < 9; ++i) {
        others.push_back(std::make_unique<CFakeAnalysisView>(m_views, LinkViewKind::Bus, nullptr));
        m_views.AddView(others.back().get());
    }

    std::unique_ptr<QWidget> window = OpenSheet(path.c_str());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), path);
    EXPECT_EQ(ViewOf(*window).GetDocument().GetPathName(), path.c_str());
    EXPECT_EQ(ViewOf(*window).m_strWfmPath, path.c_str());
    EXPECT_EQ(m_views.GetViewCount(), 10);

    // A file that cannot be read makes no window.
    EXPECT_EQ(OpenSheet((path + ".gone").c_str()), nullptr);
    EXPECT_EQ(m_views.GetViewCount(), 10);
    // The list holds this message alone, so opening the tenth window gave no warning about the
    // limit.
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot read the waveform file."});

    window.reset();
    for (const auto& other : others) {
        m_views.RemoveView(other.get());
    }
}

} // namespace
