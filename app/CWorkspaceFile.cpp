/*
 * Saves the open analysis windows and the parameter tree into one archive and restores them from
 * it. Write builds the whole archive in memory and puts it on disk only when it is within the
 * limits. Open goes over the bytes twice: the first pass checks the file and loads each record
 * into a pending entry, the second gives the tree its record, and then MakeWindows creates the
 * windows. Kinds must be registered with AddRecordKind beforehand, as both directions find their
 * records through them. The workspace path, with " " for none, decides whether a save asks for a
 * name.
 */
#include "app/CWorkspaceFile.h"

#include "app/CMainFrame.h"
#include "panel/CPartTreeView.h"
#include "panel/CSetupFile.h"
#include "platform/CArchiveException.h"
#include "platform/FileBytes.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr const char* kSaveFilter = "WorkData file(*.wrk)|*.wrk|All Files(*.*)|*.*";
constexpr const char* kOpenFilter = "WorkData file(*.wrk)|*.wrk|All Files(*.*)|*.*|";
constexpr const char* kInitialName = "*.wrk";
constexpr const char* kExtension = ".wrk";
// The name field of a workspace that had no name.
constexpr const char* kNoName = " ";
// The question of Close workspace, in English whatever the language.
constexpr const char* kCloseQuestion = "Save the changes to the Current WorkSpace?";
// Bytes of a window entry's tag: the least an entry takes.
constexpr std::size_t kTagBytes = 4;

// Each value is a row number of kWorkspaceMessages, so a new id goes before MSG_COUNT and its
// texts go into the same position.
enum WorkspaceMessageId {
    MSG_UNREADABLE,
    MSG_DAMAGED,
    MSG_UNKNOWN_KIND,
    MSG_WRITE_FAILED,
    MSG_TOO_LARGE,
    MSG_TOO_LARGE_TO_SAVE,
    MSG_COUNT
};

// [message][language]: English, Chinese.
constexpr const char* kWorkspaceMessages[][2] = {
    {"Cannot read the workspace file.", "无法读取工作空间文件。"},
    {"This is not a workspace file, or the file is damaged.", "这不是工作空间文件，或文件已损坏。"},
    {"The workspace holds a kind of window that this program cannot open.",
     "工作空间中含有本程序无法打开的窗口类型。"},
    {"Cannot write the workspace file.", "无法写入工作空间文件。"},
    {"The workspace holds more windows or larger records than the program can open at once; "
     "nothing was opened.",
     "工作空间中的窗口过多或记录过大，程序无法一次打开；未打开任何窗口。"},
    {"The open windows are more, or hold larger records, than a workspace can hold and open "
     "again at once; the workspace was not saved. Close some windows and save again.",
     "打开的窗口过多或记录过大，保存的工作空间将无法再次打开；未保存工作空间。"
     "请关闭部分窗口后再保存。"},
};
static_assert(std::size(kWorkspaceMessages) == MSG_COUNT);

void ShowWorkspaceMessage(WorkspaceMessageId id) {
    CDialogService::Current().MessageBox(kWorkspaceMessages[id][Language()], CString(), MB_OK);
}

// The file's name without its folder.
CString BareName(const CString& path) {
    // For example "work/a.wrk" gives "a.wrk".
    return CString(std::filesystem::path(path.str()).filename().string());
}

// Reads past the parameter tree's record, checking it as the tree will when it takes it.
void SkipTreeRecord(CArchive& ar) {
    // The class entry is really read, not jumped over, because class numbers run through the whole
    // file and later records can refer back to it.
    ar.ReadClass(CSetupFile::kClassName);
    std::int32_t length = 0;
    ar >> length;
    // Checked before the block is allocated, so a damaged length cannot ask for a huge buffer. A
    // length of 500 with 120 bytes left throws.
    if (length < 0 || static_cast<std::size_t>(length) > ar.GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile,
                                "setup block of " + std::to_string(length) + " bytes, " +
                                    std::to_string(ar.GetRemaining()) + " left");
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(length));
    ar.Read(block.data(), block.size());
}

} // namespace

CWorkspaceFile::CWorkspaceFile(CMainFrame& frame, CPartTreeView& tree)
    : CWorkspaceFile(frame, tree, Limits{}) {}

CWorkspaceFile::CWorkspaceFile(CMainFrame& frame, CPartTreeView& tree, const Limits& limits)
    : m_frame(frame), m_tree(tree), m_limits(limits) {}

void CWorkspaceFile::AddRecordKind(std::unique_ptr<IWorkspaceRecord> kind) {
    // FindKind and Entries dereference the stored kinds without a test, so null must not get in.
    if (kind != nullptr) {
        m_kinds.push_back(std::move(kind));
    }
}

IWorkspaceRecord* CWorkspaceFile::FindKind(std::int32_t tag) const {
    // The first registered kind with the tag wins, so tags should be unique. The pointer returned
    // remains owned by m_kinds.
    for (const auto& kind : m_kinds) {
        if (kind->Tag() == tag) {
            return kind.get();
        }
    }
    return nullptr;
}

bool CWorkspaceFile::FitsBudget(std::size_t& needed, std::size_t recordBytes) const {
    // The sum grows even when the answer is false, so callers stop at the first refusal. With the
    // default limits 256 windows of 4 MiB reach exactly 1 GiB before any record bytes are counted,
    // and a 257th passes it.
    needed += m_limits.windowBytes + recordBytes;
    return needed <= m_limits.memoryBudget;
}

// Writing --------------------------------------------------------------------------------

std::vector<CWorkspaceFile::Entry> CWorkspaceFile::Entries() const {
    const CLinkControl& views = m_frame.LinkControl();
    std::vector<Entry> entries;
    // Kinds form the outer loop, which groups the entries by kind. A view that no registered kind
    // holds is left out of the file.
    for (const auto& kind : m_kinds) {
        for (int i = 0; i < views.GetViewCount(); ++i) {
            IAnalysisView* view = views.GetViewAt(i);
            if (view != nullptr && kind->Holds(*view)) {
                entries.push_back({kind.get(), view});
            }
        }
    }
    return entries;
}

bool CWorkspaceFile::Write(const CString& path, const CString& storedName) {
    CArchive ar;
    m_tree.Serialize(ar);
    ar << storedName;
    // Collected before anything is written about windows, because the count stands ahead of the
    // entries in the file.
    const std::vector<Entry> entries = Entries();
    ar << static_cast<std::int32_t>(entries.size());
    // What the reader will estimate and read; the writing stops as soon as either passes
    // its limit, so a workspace too large to open again takes no more memory than that.
    std::size_t needed = 0;
    // The tree's record and the name can already pass the read limit, in which case the loop
    // writes no window.
    bool fits = ar.GetData().size() <= m_limits.readLimit;
    for (auto entry = entries.begin(); fits && entry != entries.end(); ++entry) {
        ar << entry->kind->Tag();
        // Measured after the tag, so the 4 tag bytes are not part of the record size. ReadEntries
        // measures from the same point; if the two differed, a saved workspace could be refused on
        // opening.
        const std::size_t before = ar.GetData().size();
        entry->kind->Store(*entry->view, ar);
        fits = FitsBudget(needed, ar.GetData().size() - before) &&
               ar.GetData().size() <= m_limits.readLimit;
    }
    if (!fits) {
        ShowWorkspaceMessage(MSG_TOO_LARGE_TO_SAVE);
        return false;
    }
    // The first step that touches the disk; the refusals above leave an existing file as it was.
    if (!ar.Flush(path.str())) {
        ShowWorkspaceMessage(MSG_WRITE_FAILED);
        return false;
    }
    return true;
}

CString CWorkspaceFile::StoredName() const {
    return m_strWorkspacePath == kNoName ? CString(kNoName) : BareName(m_strWorkspacePath);
}

std::optional<CString> CWorkspaceFile::ChooseSavePath() {
    CString path;
    if (!CDialogService::ChooseSaveName(kSaveFilter, kInitialName, kExtension, g_bFileProcess,
                                        path)) {
        return std::nullopt;
    }
    return path;
}

void CWorkspaceFile::SaveWorkspace() {
    if (m_strWorkspacePath == kNoName) {
        SaveWorkspaceAs();
        return;
    }
    // The result is not needed here: Write shows its own message, and the path stays the same
    // either way.
    Write(m_strWorkspacePath, StoredName());
}

void CWorkspaceFile::SaveWorkspaceAs() {
    const std::optional<CString> path = ChooseSavePath();
    // The path is taken over only after a successful write, so a cancelled or failed save leaves
    // the workspace under its former name.
    if (path && Write(*path, BareName(*path))) {
        m_strWorkspacePath = *path;
    }
}

bool CWorkspaceFile::SaveBeforeClosing() {
    const std::optional<CString> path =
        m_strWorkspacePath == kNoName ? ChooseSavePath() : std::optional(m_strWorkspacePath);
    // StoredName still sees the old path here. A workspace without a name therefore stores " "
    // even in the file just chosen, and opening that file later gives an unnamed workspace again.
    return path && Write(*path, StoredName());
}

void CWorkspaceFile::OnCloseWorkspace() {
    const int answer = CDialogService::Current().MessageBox(kCloseQuestion, CString(), MB_YESNO);
    // Yes followed by a cancelled or failed save abandons the closing, so no window is lost; No
    // goes straight on.
    if (answer == IDYES && !SaveBeforeClosing()) {
        return;
    }
    CloseAllWindows();
    m_strWorkspacePath = kNoName;
}

bool CWorkspaceFile::QueryClose() {
    // While this flag is set, closing is allowed without a question and nothing is saved.
    if (g_bPreview != 0) {
        return true;
    }
    const int answer = CDialogService::Current().MessageBox(
        LanguageText(szSaveWorkSpace), CString(), MB_YESNOCANCEL | MB_DEFBUTTON2);
    if (answer == IDNO) {
        return true;
    }
    // An answer that is neither Yes nor No counts as Cancel, and so does a save that did not
    // happen.
    if (answer != IDYES || !SaveBeforeClosing()) {
        return false;
    }
    m_strWorkspacePath = kNoName;
    return true;
}

void CWorkspaceFile::CloseAllWindows() {
    // Deleting the windows instead of closing them sends no close event, so none can ask or
    // refuse. The list is a separate copy, so it stays intact while the area loses its windows.
    qDeleteAll(m_frame.MdiArea().subWindowList());
}

// Reading --------------------------------------------------------------------------------

void CWorkspaceFile::OnOpenWorkspace() {
    CString path;
    g_bFileProcess = 1;
    const bool chosen =
        CDialogService::Current().GetOpenFileName(CString(), kOpenFilter, kInitialName, path);
    g_bFileProcess = 0;
    if (chosen) {
        Open(path);
    }
}

bool CWorkspaceFile::Open(const CString& path) {
    // An empty result means the file could not be read within the limit; nothing has been changed
    // by then.
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path.str(), m_limits.readLimit);
    if (!bytes) {
        ShowWorkspaceMessage(MSG_UNREADABLE);
        return false;
    }
    CString storedName;
    std::optional<std::vector<PendingEntry>> entries;
    try {
        // The first pass leaves the bytes available, because the second archive needs them from
        // the start again.
        CArchive ar(*bytes);
        SkipTreeRecord(ar);
        entries = ReadEntries(ar, storedName);
        // ReadEntries has already shown the message that fits, so none is added here.
        if (!entries) {
            return false;
        }
        // The file is sound: the tree takes its record first, as the file has it.
        CArchive tree(std::move(*bytes));
        // The same call as in Write, but an archive made from bytes loads, while one made empty
        // stores.
        m_tree.Serialize(tree);
    } catch (const CArchiveException&) {
        ShowWorkspaceMessage(MSG_DAMAGED);
        return false;
    }
    MakeWindows(*entries);
    // Takes the path the file was opened from, not the stored name, which only tells whether the
    // workspace had a name.
    m_strWorkspacePath = storedName == kNoName ? CString(kNoName) : path;
    return true;
}

std::optional<std::vector<CWorkspaceFile::PendingEntry>>
CWorkspaceFile::ReadEntries(CArchive& ar, CString& storedName) const {
    ar >> storedName;
    std::int32_t count = 0;
    ar >> count;
    // Dividing the bytes left avoids an overflow that multiplying the count could cause. With 10
    // bytes left, 10 / 4 allows at most 2 entries.
    if (count < 0 || static_cast<std::size_t>(count) > ar.GetRemaining() / kTagBytes) {
        throw CArchiveException(CArchiveException::generic,
                                "workspace of " + std::to_string(count) + " windows");
    }
    std::vector<PendingEntry> entries;
    std::size_t needed = 0; // bytes the windows read so far would take
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t tag = 0;
        ar >> tag;
        IWorkspaceRecord* kind = FindKind(tag);
        if (kind == nullptr) {
            ShowWorkspaceMessage(MSG_UNKNOWN_KIND);
            return std::nullopt;
        }
        const std::size_t before = ar.GetRemaining();
        // Load only consumes the record and returns what can make the window later, so giving up
        // at a following entry leaves nothing on screen.
        entries.push_back({kind, kind->Load(ar)});
        if (!FitsBudget(needed, before - ar.GetRemaining())) {
            ShowWorkspaceMessage(MSG_TOO_LARGE);
            return std::nullopt;
        }
    }
    // Bytes left over mean that the count or a record does not match the file, so it is treated as
    // damaged.
    if (ar.GetRemaining() != 0) {
        throw CArchiveException(CArchiveException::generic, "bytes after the last window");
    }
    return entries;
}

void CWorkspaceFile::MakeWindows(std::vector<PendingEntry>& entries) {
    std::map<std::int32_t, int> numbers; // next title number by tag
    for (PendingEntry& entry : entries) {
        // Starts at 1 for a tag seen for the first time and otherwise returns the running number.
        // Two windows of one kind and one of another are numbered 1, 2 and 1.
        int& number = numbers.try_emplace(entry.kind->Tag(), 1).first->second;
        const CString title = entry.kind->TitlePrefix() + CString(std::to_string(number++));
        // The window is made only here, with its title. If none results it is skipped, but its
        // number stays used, so the following title leaves a gap.
        if (std::unique_ptr<QWidget> window = entry.window(title); window != nullptr) {
            m_frame.AddChildWindow(std::move(window));
        }
    }
}
