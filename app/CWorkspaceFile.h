// CWorkspaceFile: the main frame's workspace file (.wrk): the instrument's setting and
// every open analysis window, so that a later run can restore them.
//
// The file is one archive: the parameter tree's record (the setup record, class
// "CPartTreeView"), the workspace's name as an archive text (the file's name without its
// folder, or " " for a workspace that had none), the number of window entries (int32),
// then per window its kind's tag (int32) and the record its view writes. The class
// numbering runs across the whole file, so a second sheet writes the reference 0x8000 | n.
// Windows are written kind by kind in the order the kinds were registered, and within a
// kind in the order their views registered.
//
// The workspace's path (GetPathName) is " " until the workspace is saved or opened.
// Commands: Save workspace (32866), Save workspace as (32868), Open workspace (32867),
// Close workspace (32869) and the question on closing the program (QueryClose).
//
// Behaviour chosen where the plain design loses data or writes where it should not:
// - Paths are full paths as the dialogs give them; only the bare name goes into a file,
//   and a name read from a file is never a place to write: an opened workspace is saved
//   back to the file it came from (or asks for a name when it was stored without one).
// - A file is written through WriteFileSafely; a failure shows a message, keeps the old
//   file, remembers no name and does not close the windows the save was meant to keep.
// - The count written is the number of entries written, not of the views registered.
// - Opening reads the whole file first, every record into a window not made yet; only a
//   sound file changes anything: then the tree takes its record (and sends it while the
//   link is up) and the windows are made and shown. A file that cannot be read, is
//   damaged, cut short, holds trailing bytes or a count larger than its bytes allow, or
//   holds a tag no kind is registered for, shows a message and changes nothing.
// - Restored windows are not counted against the limit of New, so the total is bounded
//   instead: a workspace whose windows would take more than the memory budget, as
//   estimated from their number and their records' sizes, is refused with a message while
//   it is read, before any window opens.
// - Writing applies the reader's limits to what it writes, with the same estimate over the
//   same record bytes: a workspace that would not open again (windows gathered from
//   several workspaces and data files can pass the budget, and a file the read limit) is
//   refused with a message that says so before anything is written, and the old file
//   stays. Every file the program writes therefore opens again.
//
// User-interface thread only.
#pragma once

#include "app/IWorkspaceRecord.h"
#include "platform/CArchive.h"
#include "platform/CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CMainFrame;
class CPartTreeView;

class CWorkspaceFile {
public:
    // A workspace file is read only this far.
    static constexpr std::size_t kReadLimit = std::size_t{512} << 20;
    // What the windows of one workspace may take, estimated from the file before any
    // window opens: kWindowBytes for each window (its widgets, grid and pictures, whatever
    // its record) and the bytes of its record (the data it holds).
    static constexpr std::size_t kMemoryBudget = std::size_t{1} << 30;
    static constexpr std::size_t kWindowBytes = std::size_t{4} << 20;

    // The limits a workspace is read and written within, in bytes: a file holds at most
    // readLimit bytes, and its windows' estimate (windowBytes per window plus the bytes of
    // each window's record) is at most memoryBudget.
    struct Limits {
        std::size_t readLimit = kReadLimit;
        std::size_t memoryBudget = kMemoryBudget;
        std::size_t windowBytes = kWindowBytes;
    };

    // frame: where restored windows go and whose view registry is written; tree: the
    // parameter tree whose record comes first. Both must outlive the object. limits: what
    // is read and written (the program's own, kReadLimit and so on, when not given).
    CWorkspaceFile(CMainFrame& frame, CPartTreeView& tree);
    CWorkspaceFile(CMainFrame& frame, CPartTreeView& tree, const Limits& limits);

    // Registers a kind of window, after those registered already (document-template order).
    void AddRecordKind(std::unique_ptr<IWorkspaceRecord> kind);

    // The workspace file's full path, or " " for none.
    const CString& GetPathName() const { return m_strWorkspacePath; }

    // Command 32866: saves to the workspace's path, or asks for a name first.
    void SaveWorkspace();
    // Command 32868: asks for a name and saves under it.
    void SaveWorkspaceAs();
    // Command 32867: asks for a workspace file and opens its windows beside those open.
    void OnOpenWorkspace();
    // Command 32869: asks whether to save the workspace, then closes every analysis window
    // without their own question; the workspace has no name afterwards.
    void OnCloseWorkspace();
    // On closing the program: asks whether to save the workspace (Yes, No, Cancel, No
    // the default button); false
    // when the program should keep running (Cancel, or a save that did not happen).
    bool QueryClose();

    // Writes the workspace to path with storedName as the name field; false, with a
    // message, when the file cannot be written or would not open again (beyond the
    // limits); then nothing is written.
    bool Write(const CString& path, const CString& storedName);
    // Opens the workspace file at path; false, with a message, when nothing changed.
    bool Open(const CString& path);

private:
    struct Entry {
        IWorkspaceRecord* kind;
        IAnalysisView* view;
    };
    struct PendingEntry {
        IWorkspaceRecord* kind;
        IWorkspaceRecord::PendingWindow window;
    };

    std::vector<Entry> Entries() const;
    // Adds a window whose record takes recordBytes to needed, the estimate of the windows
    // so far; false once the estimate passes the memory budget.
    bool FitsBudget(std::size_t& needed, std::size_t recordBytes) const;
    IWorkspaceRecord* FindKind(std::int32_t tag) const;
    // The entries of a whole file at ar's position after the tree's record; the stored
    // name goes to storedName. Throws CArchiveException for a damaged file; nullopt
    // (after its message) for a tag of no registered kind.
    std::optional<std::vector<PendingEntry>> ReadEntries(CArchive& ar, CString& storedName) const;
    void MakeWindows(std::vector<PendingEntry>& entries);
    // The name of the workspace's file for the name field: " " for none.
    CString StoredName() const;
    // The full path chosen in the save dialog, ".wrk" appended unless the name ends with
    // it; nullopt on Cancel.
    static std::optional<CString> ChooseSavePath();
    // Saves under the workspace's path or a chosen one, the present name stored; true when
    // written.
    bool SaveBeforeClosing();
    void CloseAllWindows();

    CMainFrame& m_frame;
    CPartTreeView& m_tree;
    Limits m_limits;
    std::vector<std::unique_ptr<IWorkspaceRecord>> m_kinds; // in registration order
    CString m_strWorkspacePath = " ";
};
