/*
 * Moves the instrument's raw parameter block between the shared buffer g_pSysParamBuffer and an
 * archive record made of a class header, a 32-bit length and the bytes. Loading parses the whole
 * record first, then Apply checks its length and copies it under g_csLock, and sends it on when
 * g_bRunThreadR is set. Saving takes a copy of the buffer under the same lock and writes from
 * that. Store and Load use the caller's archive, while LoadSetupFile and SaveSetupFile handle a
 * file of their own and report failures in message boxes.
 */
#include "panel/CSetupFile.h"

#include "link/ProtocolCodes.h"
#include "platform/CArchiveException.h"
#include "platform/FileBytes.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

namespace {

constexpr const char* kOpenFilter = "Setup file(*.set)|*.set|全部文件(*.*)|*.*|";
constexpr const char* kSaveFilter = "Setup file(*.set)|*.set|All Files(*.*)|*.*|";
constexpr const char* kInitialName = "*.set";
constexpr const char* kExtension = ".set";
// A chosen file is read only this far: far more than any setup file, so that a file
// that is too long is still read and refused for what it holds.
constexpr std::size_t kReadLimit = std::size_t{1} << 20;

enum SetupMessageId {
    MSG_UNREADABLE,
    MSG_DAMAGED,
    MSG_NO_BLOCK_HELD,
    MSG_WRONG_LENGTH,
    MSG_NOTHING_TO_SAVE,
    MSG_WRITE_FAILED,
    MSG_COUNT
};

// [message][language]: English, Chinese.
constexpr const char* kSetupMessages[][2] = {
    {"Cannot read the setup file.", "无法读取设置文件。"},
    {"This is not a setup file, or the file is damaged.", "这不是设置文件，或文件已损坏。"},
    {"No instrument settings are held yet: connect to the instrument first.",
     "尚无仪器设置：请先连接仪器。"},
    {"The setup file does not fit this instrument.", "设置文件与此仪器不符。"},
    {"No instrument settings have arrived yet: there is nothing to save.",
     "尚未收到仪器设置，没有可保存的内容。"},
    {"Cannot write the setup file.", "无法写入设置文件。"},
};
// Catches a missing or extra row but not a wrong order: SetupMessageId is the row index, so both
// lists must be changed together.
static_assert(std::size(kSetupMessages) == MSG_COUNT);

void ShowSetupMessage(SetupMessageId id) {
    CDialogService::Current().MessageBox(kSetupMessages[id][Language()], CString(), MB_OK);
}

// Meant for refusals only; Applied would also come out as MSG_WRONG_LENGTH.
SetupMessageId MessageFor(CSetupFile::Verdict verdict) {
    return verdict == CSetupFile::Verdict::NoBlockHeld ? MSG_NO_BLOCK_HELD : MSG_WRONG_LENGTH;
}

} // namespace

CSetupFile::CSetupFile(CDSOSetup& sender, std::function<bool()> blockArrived)
    : m_sender(sender), m_blockArrived(std::move(blockArrived)) {}

// The record ------------------------------------------------------------------------------

void CSetupFile::Store(CArchive& ar) const {
    // With nothing to save, a record of length 0 is still written, so the objects after it keep
    // their place. On loading, Fit refuses that length and the held block stays as it is.
    WriteRecord(ar, BlockToSave().value_or(std::vector<std::uint8_t>{}));
}

CSetupFile::Verdict CSetupFile::Load(CArchive& ar) {
    return Apply(ReadRecord(ar));
}

void CSetupFile::WriteRecord(CArchive& ar, const std::vector<std::uint8_t>& block) {
    ar.WriteClass(kClassName, kSchema);
    ar << static_cast<std::int32_t>(block.size());
    ar.Write(block.data(), block.size());
}

std::vector<std::uint8_t> CSetupFile::ReadRecord(CArchive& ar) {
    ar.ReadClass(kClassName);
    std::int32_t length = 0;
    ar >> length;
    // Tested before the cast, which would turn a negative length into a huge unsigned one.
    if (length < 0) {
        throw CArchiveException(CArchiveException::generic,
                                "setup block of negative length " + std::to_string(length));
    }
    // Checked before the vector is allocated: a length of 1000 with 40 bytes left throws here
    // instead of reserving memory for it.
    if (static_cast<std::size_t>(length) > ar.GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile,
                                "setup block of " + std::to_string(length) + " bytes, " +
                                    std::to_string(ar.GetRemaining()) + " left");
    }
    std::vector<std::uint8_t> block(static_cast<std::size_t>(length));
    ar.Read(block.data(), block.size());
    return block;
}

// Loading ---------------------------------------------------------------------------------

CSetupFile::Verdict CSetupFile::Fit(std::size_t n) const {
    if (g_pSysParamBuffer == nullptr) {
        return Verdict::NoBlockHeld;
    }
    // The caller must hold g_csLock. While g_bRunThreadR is set, the held length must also match
    // GetSysBufLen: with 200 held and 210 expected, blocks of 200 and of 210 are both refused.
    // Otherwise the held length alone counts. The test for 0 is needed because an empty block
    // would match a held length of 0.
    const int held = g_SysParamLen;
    const int expected = g_bRunThreadR != 0 ? CarrowelParam.GetSysBufLen() : held;
    if (n == 0 || n > kMaxBlockBytes || held != expected ||
        n != static_cast<std::size_t>(expected)) {
        return Verdict::WrongLength;
    }
    return Verdict::Applied;
}

CSetupFile::Verdict CSetupFile::Apply(const std::vector<std::uint8_t>& block) {
    {
        // Check and copy share one lock, so the length that Fit compared is still the buffer's
        // length when memcpy writes.
        std::lock_guard lock(g_csLock);
        const Verdict verdict = Fit(block.size());
        if (verdict != Verdict::Applied) {
            return verdict;
        }
        std::memcpy(g_pSysParamBuffer, block.data(), block.size());
    }
    // Remembered so that BlockToSave accepts these settings even before a block has arrived.
    m_lastLoaded = block;
    // Sends from the caller's copy, so the lock need not be held during the transfer.
    if (g_bRunThreadR != 0) {
        m_sender.SendCommand(CMD_WRITE_SYSPARAM, -1, Null_Menu, -1, -1, -1, 0, 1, block.data(),
                             static_cast<int>(block.size()), 0, 0, 0, -1);
    }
    return Verdict::Applied;
}

void CSetupFile::LoadSetupFile() {
    CString path;
    g_bFileProcess = 1;
    const bool chosen =
        CDialogService::Current().GetOpenFileName(CString(), kOpenFilter, kInitialName, path);
    // Cleared before the result is looked at, so that a cancelled dialog does not leave the flag
    // set.
    g_bFileProcess = 0;
    if (!chosen) {
        return;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path.str(), kReadLimit);
    if (!bytes) {
        ShowSetupMessage(MSG_UNREADABLE);
        return;
    }
    std::vector<std::uint8_t> block;
    try {
        CArchive ar(*bytes);
        block = ReadRecord(ar);
        // A setup file holds one record and nothing more, so left-over bytes mean damage. Load has
        // no such test, because other objects may follow in its caller's archive.
        if (ar.GetRemaining() != 0) {
            ShowSetupMessage(MSG_DAMAGED);
            return;
        }
    } catch (const CArchiveException&) {
        ShowSetupMessage(MSG_DAMAGED);
        return;
    }
    const Verdict verdict = Apply(block);
    if (verdict != Verdict::Applied) {
        ShowSetupMessage(MessageFor(verdict));
        return;
    }
    // Set only after the block was applied. From then on SavePath returns this name without
    // asking, so a save overwrites the loaded file.
    g_openFileName = path;
    g_openFileFlag = 1;
}

// Saving ----------------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> CSetupFile::BlockToSave() const {
    std::lock_guard lock(g_csLock);
    const int length = g_SysParamLen;
    if (g_pSysParamBuffer == nullptr || length <= 0) {
        return std::nullopt;
    }
    const auto* first = reinterpret_cast<const std::uint8_t*>(g_pSysParamBuffer);
    std::vector<std::uint8_t> block(first, first + length);
    // Until a block has arrived, the buffer counts as settings only if it equals the last loaded
    // setup; other content is not offered for saving. The callback runs with g_csLock held.
    if (!m_blockArrived() && block != m_lastLoaded) {
        return std::nullopt;
    }
    return block;
}

std::optional<CString> CSetupFile::SavePath() {
    if (g_openFileFlag != 0) {
        return g_openFileName;
    }
    CString path;
    if (!CDialogService::ChooseSaveName(kSaveFilter, kInitialName, kExtension, g_bFileProcess,
                                        path)) {
        return std::nullopt;
    }
    return path;
}

void CSetupFile::SaveSetupFile() {
    // The copy is taken before the file dialog opens, so the user is not asked for a name in vain,
    // and changes that arrive meanwhile are not in the file.
    const std::optional<std::vector<std::uint8_t>> block = BlockToSave();
    if (!block) {
        ShowSetupMessage(MSG_NOTHING_TO_SAVE);
        return;
    }
    const std::optional<CString> path = SavePath();
    if (!path) {
        return;
    }
    CArchive ar;
    WriteRecord(ar, *block);
    if (!ar.Flush(path->str())) {
        ShowSetupMessage(MSG_WRITE_FAILED);
    }
}
