// CSetupFile: the setup file (.set), one copy of the instrument's system-parameter block,
// and the same record as the first object of a workspace file. The record is the class
// record of "CPartTreeView" (schema 3), the block's length N as int32 and the N bytes of
// the block as the instrument sent it; a setup file is exactly that record (23 + N bytes).
// The parameter tree owns one and forwards its setup-file commands and its serialization.
//
// Loading never changes anything unless the whole record is sound and fits: it is read
// into a block of its own first, and only then copied over the held block
// (g_pSysParamBuffer) and, while the link is up, sent to the instrument as
// CMD_WRITE_SYSPARAM (to the front of the queue). A record fits when
// - a block is held (g_pSysParamBuffer exists: the link has been up at least once and no
//   connect is under way), and
// - N is the length of the connected instrument's block, the one its configuration text
//   gave (CarrowelParam.GetSysBufLen()), while the link is up; with the link down, the
//   length of the held block, which is the length the last connected instrument gave;
// - N is not 0 (an empty block is no setting) and at most 1019 bytes, the largest block
//   that one CMD_WRITE_SYSPARAM frame carries.
// Only a loaded setup file is remembered (g_openFileName, g_openFileFlag) for later saves.
//
// Saving writes only a block worth keeping: one that has arrived from the instrument
// (blockArrived) or the unchanged block of the record last loaded; otherwise nothing is
// written (a workspace then gets a record with N = 0, which loading reads past). The file is
// replaced through WriteFileSafely, so a failed save keeps the old file. Paths are full paths as
// the file dialog gives them; the process's current folder plays no part.
//
// Every failure shows a message box (English or Chinese by Language()); g_csLock is never
// held while a dialog or a message box shows, and g_bFileProcess is 1 only while a file
// dialog is open.
//
// Threads: the user-interface thread only. g_csLock guards the held block while it is
// read or replaced; the command queue's lock is taken after g_csLock has been released.
#pragma once

#include "libs/carrowel/CCarrowel.h"
#include "link/CDSOSetup.h"
#include "platform/CArchive.h"
#include "platform/CString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class CSetupFile {
public:
    static constexpr std::string_view kClassName = "CPartTreeView";
    static constexpr std::uint16_t kSchema = 3;
    // Bytes of the record before the block: the class record and N.
    static constexpr std::size_t kHeaderBytes = 2 + 2 + 2 + kClassName.size() + 4;
    // The largest block one CMD_WRITE_SYSPARAM frame carries, bytes.
    static constexpr std::size_t kMaxBlockBytes = CCarrowel::kMaxBlockBytes;

    // What became of a record that was read whole.
    enum class Verdict {
        Applied,     // the block replaced the held one (and went to the instrument)
        NoBlockHeld, // refused: there is no held block to replace
        WrongLength, // refused: N does not fit (see above)
    };

    // sender: the command channel that carries a loaded block to the instrument; it must
    // outlive this object. blockArrived: true once the instrument's block has arrived
    // into the held block.
    CSetupFile(CDSOSetup& sender, std::function<bool()> blockArrived);

    // Writes the record on ar (the class numbering runs across the whole archive): the
    // block worth keeping, or N = 0 when there is none.
    void Store(CArchive& ar) const;
    // Reads the record from ar and applies it when it fits; a record that does not fit is
    // read past and changes nothing. Throws CArchiveException (nothing changed) when the
    // record is damaged: another class, N negative, or fewer than N bytes left.
    Verdict Load(CArchive& ar);

    // Command 32804: asks for a setup file and loads it.
    void LoadSetupFile();
    // Command 32801: saves the block to the setup file last loaded, or asks for a name.
    void SaveSetupFile();

private:
    // The block of the record at ar's position; throws as Load does.
    static std::vector<std::uint8_t> ReadRecord(CArchive& ar);
    static void WriteRecord(CArchive& ar, const std::vector<std::uint8_t>& block);
    // Whether a block of n bytes may replace the held block. g_csLock held.
    Verdict Fit(std::size_t n) const;
    // Replaces the held block when block fits and, with the link up, sends it.
    Verdict Apply(const std::vector<std::uint8_t>& block);
    // A copy of the held block when it is worth keeping.
    std::optional<std::vector<std::uint8_t>> BlockToSave() const;
    // The full path to save under: the remembered one, or one chosen in the save dialog
    // (with ".set" appended unless the name ends with it); nullopt on Cancel.
    static std::optional<CString> SavePath();

    CDSOSetup& m_sender;
    std::function<bool()> m_blockArrived;
    std::vector<std::uint8_t> m_lastLoaded; // the block of the record last loaded
};
