// Tests of the setup file: the exact record, the open and save commands with their
// dialogs, the paths they remember, and loaders that change nothing unless the whole
// file is sound and fits the instrument.
#include "panel/CSetupFile.h"

#include "libs/carrowel/CCarrowel.h"
#include "link/ProtocolCodes.h"
#include "platform/CArchiveException.h"
#include "shared/SharedState.h"
#include "tests/panel/SetupFileTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// These texts are compared as a whole with what the dialogs showed, so any change of wording in
// language 0 has to be made here too.
constexpr const char* kDamaged = "This is not a setup file, or the file is damaged.";
constexpr const char* kUnreadable = "Cannot read the setup file.";
constexpr const char* kNoBlockHeld =
    "No instrument settings are held yet: connect to the instrument first.";
constexpr const char* kDoesNotFit = "The setup file does not fit this instrument.";
constexpr const char* kNothingToSave =
    "No instrument settings have arrived yet: there is nothing to save.";
constexpr const char* kWriteFailed = "Cannot write the setup file.";

// One recorded call of SendCommand. The members are filled by position in CRecordingSender, so
// their order must match the list there.
struct SentCommand {
    int code;
    int param;
    MenuCmd menu;
    int byte;
    std::int64_t value;
    int channel;
    int flag;
    std::vector<std::uint8_t> data;
    int length;
    int form;
};

// Takes the place of the real command channel: a call is noted and goes no further, so the tests
// can examine the arguments without a link or a queue.
class CRecordingSender : public CDSOSetup {
public:
    void SendCommand(int nCode, int nParam, MenuCmd menu, int nByte, std::int64_t llValue,
                     int nChannel, int, int nFlag, const unsigned char* pData, int nLen, int, int,
                     int, int nForm) override {
        std::vector<std::uint8_t> data;
        // The bytes are copied during the call, since the caller keeps ownership of the pointer. A
        // null pointer or a length of zero or less leaves data empty, while the length is still
        // recorded as it was passed.
        if (pData != nullptr && nLen > 0) {
            data.assign(pData, pData + nLen);
        }
        sent.push_back({nCode, nParam, menu, nByte, llValue, nChannel, nFlag, data, nLen, nForm});
    }
    std::vector<SentCommand> sent;
};

// Notes, for every file dialog and message box, whether another thread could take
// g_csLock at that moment and what g_bFileProcess was.
class CProbingDialogService : public CRecordingDialogService {
public:
    struct Probe {
        bool fileDialog;
        bool lockFree;
        int fileProcess;
    };

    // The state is noted first and the call is then passed to the base class, so the answers
    // queued by a test work as usual. The file dialog below does the same.
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override {
        Note(false);
        return CRecordingDialogService::MessageBox(text, caption, type);
    }
    bool RunFileDialog(const FileDialogRequest& request, CString& path, int& filterIndex) override {
        Note(true);
        return CRecordingDialogService::RunFileDialog(request, path, filterIndex);
    }

    std::vector<Probe> probes;

private:
    void Note(bool fileDialog) {
        // The attempt is made on another thread because a thread cannot reliably test a lock it
        // may hold itself: a recursive lock would simply let it in. That thread also does the
        // unlocking, and get() waits for its answer before the dialog continues.
        const bool lockFree = std::async(std::launch::async, [] {
                                  if (!g_csLock.try_lock()) {
                                      return false;
                                  }
                                  g_csLock.unlock();
                                  return true;
                              }).get();
        probes.push_back({fileDialog, lockFree, g_bFileProcess.load()});
    }
};

// The least configuration text these tests need for Trans_Init to accept it. The BLOCK line
// carries the length that GetSysBufLen returns afterwards, so ConfigText(300) describes an
// instrument with a 300-byte block.
std::string ConfigText(int blockBytes) {
    return "KALVENN-PARAMS 1\nMODEL Roroz-402\nBLOCK " + std::to_string(blockBytes) +
           "\nCONTROL-TYPE 0 1\n";
}

// Runs CSetupFile against globals that start out empty, with no link and no block. Tests set the
// scene with Link, Hold and m_arrived, act through Load or Save, and check with Held, Messages and
// the recorded commands. The probes collected on the way are checked in TearDown for every test.
class CSetupFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The earlier buffer is not freed here, because m_savedBlock still refers to it and
        // TearDown puts it back.
        g_pSysParamBuffer = nullptr;
        g_SysParamLen = 0;
        g_bRunThreadR = 0;
        g_bFileProcess = 0;
        g_openFileFlag = 0;
        g_openFileName.Empty();
        g_nLanguage = 0;
        CarrowelParam.TableClear();
    }
    void TearDown() override {
        // Two rules hold for each dialog a test brought up: g_csLock is free while the user is
        // being asked, and g_bFileProcess is 1 during a file dialog but 0 by the time a message
        // box appears.
        for (const CProbingDialogService::Probe& probe : m_dialogs.probes) {
            EXPECT_TRUE(probe.lockFree);
            EXPECT_EQ(probe.fileProcess, probe.fileDialog ? 1 : 0);
        }
        EXPECT_EQ(g_bFileProcess.load(), 0);
        // Has to come before the saved pointer is restored, otherwise Drop would delete the buffer
        // that belongs to whoever ran before the test.
        Drop();
        g_pSysParamBuffer = m_savedBlock;
        g_SysParamLen = m_savedLength;
        g_bRunThreadR = m_savedLinked;
        g_openFileFlag = m_savedFlag;
        g_openFileName = m_savedName;
        g_nLanguage = m_savedLanguage;
        CarrowelParam = m_savedTable;
    }

    // Holds block as the mirror of the instrument's block.
    void Hold(const std::vector<std::uint8_t>& block) {
        Drop();
        // Allocated with new[] because Drop releases it with delete[]. The global owns the copy,
        // so the caller's vector may go away.
        g_pSysParamBuffer = new char[block.size()];
        std::copy(block.begin(), block.end(), g_pSysParamBuffer);
        g_SysParamLen = static_cast<int>(block.size());
    }
    // Holds no block, as before the first connection and while connecting.
    void Drop() {
        delete[] g_pSysParamBuffer;
        g_pSysParamBuffer = nullptr;
        g_SysParamLen = 0;
    }
    // No value means that no block is held, which is different from a block of length zero.
    std::optional<std::vector<std::uint8_t>> Held() const {
        if (g_pSysParamBuffer == nullptr) {
            return std::nullopt;
        }
        const auto* first = reinterpret_cast<const std::uint8_t*>(g_pSysParamBuffer);
        return std::vector<std::uint8_t>(first, first + g_SysParamLen);
    }
    // The link is up with an instrument whose block is blockBytes long.
    void Link(int blockBytes) {
        // This flag stands for a working link, and the configuration text supplies the length a
        // block must have while it is up. A failed ASSERT leaves this helper but not the test that
        // called it.
        g_bRunThreadR = 1;
        ASSERT_NE(CarrowelParam.Trans_Init(ConfigText(blockBytes).c_str()), 0);
        ASSERT_EQ(CarrowelParam.GetSysBufLen(), blockBytes);
    }
    void Unlink() {
        g_bRunThreadR = 0;
        CarrowelParam.TableClear();
    }
    // Chooses name in the open dialog.
    void Load(const std::string& name) {
        // The answer has to be queued before the command runs, because LoadSetupFile asks for the
        // file within the call.
        m_dialogs.QueueFile(m_folder.Path(name));
        m_file.LoadSetupFile();
    }
    void Save(const std::string& name) {
        m_dialogs.QueueFile(m_folder.Path(name));
        m_file.SaveSetupFile();
    }
    // The messages shown since the last call.
    std::vector<std::string> Messages() {
        // The texts are copied before the record is cleared, so a loop that calls this once per
        // case sees just the messages of that case.
        std::vector<std::string> texts;
        for (const CString& text : m_dialogs.Texts()) {
            texts.push_back(text.str());
        }
        m_dialogs.Clear();
        return texts;
    }
    // Nothing remembered and nothing sent.
    void ExpectNoTrace() {
        EXPECT_EQ(g_openFileFlag.load(), 0);
        EXPECT_TRUE(g_openFileName.IsEmpty());
        EXPECT_TRUE(m_sender.sent.empty());
    }

    CTestFolder m_folder;
    CProbingDialogService m_dialogs;
    CRecordingSender m_sender;
    bool m_arrived = true;
    // The function reads m_arrived each time it is asked, so a test can change the answer after
    // construction. The file object refers to m_sender, which is therefore declared before it.
    CSetupFile m_file{m_sender, [this] { return m_arrived; }};

private:
    // Initialisers run before SetUp, so the members from here on catch the globals as they were
    // before SetUp cleared them, including a full copy of the parameter table.
    char* m_savedBlock = g_pSysParamBuffer;
    int m_savedLength = g_SysParamLen;
    int m_savedLinked = g_bRunThreadR;
    int m_savedFlag = g_openFileFlag;
    CString m_savedName = g_openFileName;
    unsigned int m_savedLanguage = g_nLanguage;
    CCarrowel m_savedTable = CarrowelParam;
};

TEST_F(CSetupFileTest, SavesA300ByteBlockAsA323ByteRecord) {
    const std::vector<std::uint8_t> block = Pattern(300, 1);
    Hold(block);
    Save("scope");

    const auto written = m_folder.Contents("scope.set");
    ASSERT_TRUE(written);
    // The 23 extra bytes are a new-class tag of 2, a schema of 2, a name length of 2, the 13
    // letters of the class name and a block length of 4. That length is little-endian: 300 is
    // 0x012C, stored as 2C 01 00 00.
    ASSERT_EQ(written->size(), 323u);
    const std::vector<std::uint8_t> head = {0xFF, 0xFF, 0x03, 0x00, 0x0D, 0x00, 'C', 'P',
                                            'a',  'r',  't',  'T',  'r',  'e',  'e', 'V',
                                            'i',  'e',  'w',  0x2C, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(written->begin(), written->begin() + 23), head);
    EXPECT_EQ(std::vector<std::uint8_t>(written->begin() + 23, written->end()), block);

    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "Setup file(*.set)|*.set|All Files(*.*)|*.*|");
    EXPECT_EQ(dialogs[0].initialName, "*.set");
    // The dialog is given no default extension, so the ".set" in the written name is added after
    // the dialog has returned.
    EXPECT_TRUE(dialogs[0].defaultExtension.IsEmpty());
    EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(Messages().empty());
    ExpectNoTrace();
}

TEST_F(CSetupFileTest, ChosenNamesGetTheExtensionUnlessTheyEndWithItExactly) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // The comparison respects case and looks at the very end of the name: "abc.SET" still gets
    // ".set" appended, and so does "set", which lacks the dot.
    const Case cases[] = {
        {"abc", "abc.set"},     {"abc.SET", "abc.SET.set"},
        {"abc.set", "abc.set"}, {"abc.set.txt", "abc.set.txt.set"},
        {"set", "set.set"},
    };
    Hold(Pattern(300, 1));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chosen);
        Save(test.chosen);
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{test.written});
        // Removed so that the folder holds a single name again when the next case lists it.
        std::filesystem::remove(m_folder.Path(test.written));
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CSetupFileTest, LoadOfflineReplacesTheHeldBlockAndALaterSaveRewritesTheSameFile) {
    Hold(Pattern(300, 1));
    // From here on the held block counts as not having come from an instrument. The later save
    // must succeed all the same, since a loaded setup is worth saving too.
    m_arrived = false; // no instrument block arrived since
    const std::vector<std::uint8_t> file = SetupRecord(Pattern(300, 2));
    m_folder.Put("bench.set", file);
    Load("bench.set");

    EXPECT_EQ(Held(), Pattern(300, 2));
    EXPECT_EQ(g_openFileFlag.load(), 1);
    EXPECT_EQ(g_openFileName, m_folder.Path("bench.set"));
    EXPECT_TRUE(m_sender.sent.empty());
    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "Setup file(*.set)|*.set|全部文件(*.*)|*.*|");
    EXPECT_EQ(dialogs[0].initialName, "*.set");

    // With the file gone, the comparison below can succeed only if the save wrote it anew.
    std::filesystem::remove(m_folder.Path("bench.set"));
    m_file.SaveSetupFile();
    EXPECT_EQ(m_folder.Contents("bench.set"), file);
    // Still the one dialog from loading: a remembered path is written directly, without asking for
    // a name.
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_TRUE(Messages().empty());
}

// With the link up, a loaded setup must both replace the held block and go out as one command. Its
// data and length describe the whole block and the flag is 1, while the arguments that play no
// part stay at -1.
TEST_F(CSetupFileTest, LoadWhileLinkedSendsTheBlockAsCmdWriteSysparam) {
    Link(300);
    Hold(Pattern(300, 1));
    m_folder.Put("a.set", SetupRecord(Pattern(300, 3)));
    Load("a.set");

    EXPECT_EQ(Held(), Pattern(300, 3));
    ASSERT_EQ(m_sender.sent.size(), 1u);
    const SentCommand& sent = m_sender.sent[0];
    EXPECT_EQ(sent.code, CMD_WRITE_SYSPARAM);
    EXPECT_EQ(sent.param, -1);
    EXPECT_EQ(sent.menu.group, -1);
    EXPECT_EQ(sent.menu.item, -1);
    EXPECT_EQ(sent.byte, -1);
    EXPECT_EQ(sent.value, -1);
    EXPECT_EQ(sent.channel, -1);
    EXPECT_EQ(sent.flag, 1);
    EXPECT_EQ(sent.length, 300);
    EXPECT_EQ(sent.data, Pattern(300, 3));
    EXPECT_EQ(sent.form, -1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CSetupFileTest, CancellingEitherDialogChangesNothing) {
    Hold(Pattern(300, 1));
    m_dialogs.QueueCancel();
    m_file.LoadSetupFile();
    m_dialogs.QueueCancel();
    m_file.SaveSetupFile();

    EXPECT_EQ(m_dialogs.FileDialogs().size(), 2u);
    EXPECT_EQ(Held(), Pattern(300, 1));
    EXPECT_TRUE(m_folder.Names().empty());
    // The flag must drop on the cancel path as well, not just after a completed load or save.
    EXPECT_EQ(g_bFileProcess.load(), 0);
    EXPECT_TRUE(Messages().empty());
    ExpectNoTrace();
}

TEST_F(CSetupFileTest, BlocksThatDoNotFitAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        int instrumentBytes; // 0: the link is down
        int heldBytes;       // 0: no block held
        int fileBytes;
        const char* message;
    };
    // With the link up the file is measured against the length from the configuration text,
    // offline against the held block. The 1020-byte file equals its held block, so it is refused
    // for its size alone, and an empty block is refused in both states.
    const Case cases[] = {
        {"linked, one byte short", 300, 300, 299, kDoesNotFit},
        {"linked, one byte over", 300, 300, 301, kDoesNotFit},
        {"linked, empty block", 300, 300, 0, kDoesNotFit},
        {"linked, still connecting", 300, 0, 300, kNoBlockHeld},
        {"offline, other length", 0, 300, 200, kDoesNotFit},
        {"offline, empty block", 0, 300, 0, kDoesNotFit},
        {"offline, more than one frame carries", 0, 1020, 1020, kDoesNotFit},
        {"offline, nothing held", 0, 0, 300, kNoBlockHeld},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case starts with no link and no block, because a case with zero bytes relies on
        // nothing being left over from the one before.
        Unlink();
        Drop();
        if (test.instrumentBytes != 0) {
            Link(test.instrumentBytes);
        }
        if (test.heldBytes != 0) {
            Hold(Pattern(static_cast<std::size_t>(test.heldBytes), 1));
        }
        // This may be empty, and comparing it later also shows whether a refused load created a
        // block where none was held.
        const auto before = Held();
        m_folder.Put("x.set", SetupRecord(Pattern(static_cast<std::size_t>(test.fileBytes), 2)));
        Load("x.set");
        EXPECT_EQ(Messages(), std::vector<std::string>{test.message});
        EXPECT_EQ(Held(), before);
        ExpectNoTrace();
    }
}

TEST_F(CSetupFileTest, HostileFilesGiveAMessageAndChangeNothing) {
    Link(300);
    Hold(Pattern(300, 1));
    const std::vector<std::uint8_t> good = SetupRecord(Pattern(300, 2));
    std::vector<std::vector<std::uint8_t>> files;
    // Takes every proper beginning of the 323-byte record, from 0 to 322 bytes, so that the file
    // breaks off once at each possible place.
    for (std::size_t length = 0; length < good.size(); ++length) {
        files.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // One byte after a complete record makes the file invalid: the record has to fill the file
    // exactly.
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    files.push_back(trailing);
    // The next three records state a length that their contents do not bear out: far more than the
    // 300 bytes present, minus one, and minus 300 with no bytes at all.
    files.push_back(SetupRecord(0x7FFFFFFF, Pattern(300, 2)));
    files.push_back(SetupRecord(-1, Pattern(300, 2)));
    files.push_back(SetupRecord(-300, {}));
    // A well-formed record of 300 bytes that names another class, with 0x0C as the length of its
    // 12-letter name. It fails on the name alone.
    std::vector<std::uint8_t> otherClass = {0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00};
    for (const char c : std::string("CYTSheetView")) {
        otherClass.push_back(static_cast<std::uint8_t>(c));
    }
    otherClass.insert(otherClass.end(), {0x2C, 0x01, 0x00, 0x00});
    const std::vector<std::uint8_t> block = Pattern(300, 2);
    otherClass.insert(otherClass.end(), block.begin(), block.end());
    files.push_back(otherClass);
    // The tag 0x8001 refers back to the first class in the archive, but this file has introduced
    // none, so the reference leads nowhere.
    std::vector<std::uint8_t> reference = {0x01, 0x80, 0x2C, 0x01, 0x00, 0x00};
    reference.insert(reference.end(), block.begin(), block.end());
    files.push_back(reference);
    // The fixed seed produces the same noise in each run, so a failing file number can be
    // reproduced. Lengths range from 0 to 399 bytes.
    std::mt19937 random(20240611);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> noise(random() % 400);
        for (std::uint8_t& byte : noise) {
            byte = static_cast<std::uint8_t>(random());
        }
        files.push_back(noise);
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("file " + std::to_string(i) + " of " + std::to_string(files[i].size()) +
                     " bytes");
        m_folder.Put("hostile.set", files[i]);
        Load("hostile.set");
        // ASSERT stops at the first file that behaves differently. Going on would test the
        // remaining files against a block that may already have changed.
        ASSERT_EQ(Messages(), std::vector<std::string>{kDamaged});
        ASSERT_EQ(Held(), Pattern(300, 1));
        ExpectNoTrace();
    }
}

TEST_F(CSetupFileTest, FilesThatCannotBeReadGiveAMessage) {
    Hold(Pattern(300, 1));
    // A folder with a fitting name exists but cannot be read as a file, while the other name does
    // not exist at all. Both must give the same message.
    std::filesystem::create_directory(m_folder.Path("folder.set"));
    for (const char* name : {"missing.set", "folder.set"}) {
        SCOPED_TRACE(name);
        Load(name);
        EXPECT_EQ(Messages(), std::vector<std::string>{kUnreadable});
        EXPECT_EQ(Held(), Pattern(300, 1));
        ExpectNoTrace();
    }
}

TEST_F(CSetupFileTest, NothingIsSavedBeforeABlockHasArrived) {
    m_folder.Put("kept.set", {1, 2, 3});
    // Both ways of saving are tried. With a remembered path no dialog would come between the
    // command and the file, so the refusal must happen before kept.set is opened for writing.
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered);
        g_openFileFlag = remembered ? 1 : 0;
        g_openFileName = remembered ? m_folder.Path("kept.set") : std::string();
        Drop();
        m_file.SaveSetupFile();
        EXPECT_EQ(Messages(), std::vector<std::string>{kNothingToSave});

        // The zero-filled block that connecting allocates before the first block arrives.
        Hold(std::vector<std::uint8_t>(300, 0));
        // A block is held this time, so the refusal depends on the arrival function and not on a
        // null pointer.
        m_arrived = false;
        m_file.SaveSetupFile();
        EXPECT_EQ(Messages(), std::vector<std::string>{kNothingToSave});
        m_arrived = true;
    }
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"kept.set"});
    EXPECT_EQ(m_folder.Contents("kept.set"), (std::vector<std::uint8_t>{1, 2, 3}));
    g_openFileFlag = 0;
    g_openFileName.Empty();
}

TEST_F(CSetupFileTest, AFailedSaveShowsAMessageAndLeavesWhatWasThere) {
    Hold(Pattern(300, 1));
    std::filesystem::create_directory(m_folder.Path("folder.set"));
    // The remembered path takes the save straight to the write, which cannot succeed because the
    // path is a folder.
    g_openFileFlag = 1;
    g_openFileName = m_folder.Path("folder.set");
    m_file.SaveSetupFile();
    EXPECT_EQ(Messages(), std::vector<std::string>{kWriteFailed});
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path("folder.set")));

    g_openFileFlag = 0;
    g_openFileName.Empty();
    // The parent folder does not exist and must not be created, so afterwards the listing shows
    // nothing but the folder made above.
    Save("missing/abc");
    EXPECT_EQ(Messages(), std::vector<std::string>{kWriteFailed});
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"folder.set"});
}

// SetUp leaves no block held, so the save is refused at once, and the text must come in the
// language set here.
TEST_F(CSetupFileTest, MessagesFollowTheLanguage) {
    g_nLanguage = 1;
    m_file.SaveSetupFile();
    EXPECT_EQ(Messages(), std::vector<std::string>{"尚未收到仪器设置，没有可保存的内容。"});
}

// Stores the record twice behind another class. The archive describes a class in full the first
// time and by number after that, so the two copies differ in their heads although they hold the
// same block.
TEST_F(CSetupFileTest, TheRecordSharesAnArchiveWithOtherClasses) {
    Hold(Pattern(300, 1));
    CArchive out;
    out.WriteClass("CYTSheetView", 3);
    m_file.Store(out);
    m_file.Store(out);
    std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00};
    for (const char c : std::string("CYTSheetView")) {
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    const std::vector<std::uint8_t> record = SetupRecord(Pattern(300, 1));
    expected.insert(expected.end(), record.begin(), record.end());
    // The other class is number 1 and the record's class number 2, so the second copy begins with
    // 0x8002, stored as 02 80, followed directly by the length. Its head is 6 bytes instead of 23.
    expected.insert(expected.end(), {0x02, 0x80, 0x2C, 0x01, 0x00, 0x00});
    const std::vector<std::uint8_t> block = Pattern(300, 1);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(out.GetData(), expected);

    // A different pattern is held before each Load, so that finding the stored block afterwards
    // proves this particular Load brought it in.
    Hold(Pattern(300, 4));
    CArchive in(out.GetData());
    in.ReadClass("CYTSheetView");
    EXPECT_EQ(m_file.Load(in), CSetupFile::Verdict::Applied);
    EXPECT_EQ(Held(), Pattern(300, 1));
    Hold(Pattern(300, 4));
    EXPECT_EQ(m_file.Load(in), CSetupFile::Verdict::Applied);
    EXPECT_EQ(Held(), Pattern(300, 1));
    // Nothing may remain, which shows that both forms of the head were read to their exact end.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CSetupFileTest, ARecordWithoutABlockWorthKeepingIsEmptyAndIsReadPast) {
    Hold(std::vector<std::uint8_t>(300, 0));
    m_arrived = false;
    CArchive out;
    m_file.Store(out);
    out << std::int32_t{7};
    // The record shrinks to its 23-byte head with a length of zero, since the held block never
    // arrived from an instrument. The other 4 bytes are the number written after it.
    EXPECT_EQ(out.GetData().size(), 23u + 4u);

    CArchive in(out.GetData());
    // An empty record is turned down by its verdict, not by an exception, and the archive must
    // then stand right behind it so that the 7 can still be read.
    EXPECT_EQ(m_file.Load(in), CSetupFile::Verdict::WrongLength);
    std::int32_t next = 0;
    in >> next;
    EXPECT_EQ(next, 7);
    EXPECT_EQ(Held(), std::vector<std::uint8_t>(300, 0));
}

// Load on an archive reports damage by throwing, where LoadSetupFile shows a message. The cause
// must match the damage, and the held block, the remembered path and the sent commands must all be
// untouched when the exception arrives.
TEST_F(CSetupFileTest, ADamagedRecordInAnArchiveThrowsBeforeAnythingChanges) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        CArchiveException::Cause cause;
    };
    std::vector<std::uint8_t> otherClass = {0xFF, 0xFF, 0x03, 0x00, 0x03, 0x00, 'C', 'X', 'Y'};
    const std::vector<std::uint8_t> good = SetupRecord(Pattern(300, 2));
    // A missing last byte and a length larger than the remaining data both count as the end of the
    // file. A negative length is a general error, and an unexpected class name has a cause of its
    // own.
    const Case cases[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         CArchiveException::endOfFile},
        {"huge length", SetupRecord(0x7FFFFFFF, {}), CArchiveException::endOfFile},
        {"negative length", SetupRecord(-5, Pattern(10, 2)), CArchiveException::generic},
        {"other class", otherClass, CArchiveException::badClass},
    };
    Link(300);
    Hold(Pattern(300, 1));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CArchive in(test.bytes);
        try {
            m_file.Load(in);
            // Reached when Load returns normally, which would otherwise let the case pass without
            // checking a cause.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.GetCause(), test.cause);
        }
        EXPECT_EQ(Held(), Pattern(300, 1));
        ExpectNoTrace();
    }
}

} // namespace
