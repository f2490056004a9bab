/*
 * Keeps one index of texts in memory and fills it either from a language library or from the
 * built-in table. Load drops back to the built-in table first and replaces it only after the
 * library's table has passed every check in IndexTable. The lookups all go through Find and read
 * copies, so they never touch library memory.
 */
#include "framework/resources/CResourceLibrary.h"

#include "framework/resources/BuiltInResources.h"

#include <cstring>
#include <dlfcn.h>

namespace {

constexpr unsigned int kChinese = 1;

// Needs a non-empty folder, which Load has checked: "/opt/app" gives
// "/opt/app/Language/libKalvennChinese.so" for language 1.
std::string LibraryPath(const std::string& executableDir, unsigned int language) {
    std::string path = executableDir;
    if (path.back() != '/') {
        path += '/';
    }
    path +=
        language == kChinese ? "Language/libKalvennChinese.so" : "Language/libKalvennEnglish.so";
    return path;
}

bool IsKnownKind(int kind) {
    return kind >= KalvennResourceString && kind <= KalvennResourceDialogControl;
}

} // namespace

CResourceLibrary::CResourceLibrary() {
    UseBuiltIn();
}

CResourceLibrary::~CResourceLibrary() {
    Unload();
}

bool CResourceLibrary::Load(const std::string& executableDir, unsigned int language) {
    // Puts the built-in texts in place, so each failing return below leaves a filled index.
    Unload();
    // Any language but 1 becomes 0, the value that the English table must carry to be accepted.
    const unsigned int wanted = language == kChinese ? kChinese : 0;
    if (executableDir.empty() || executableDir.front() != '/') {
        return false;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the global scope.
    void* handle = dlopen(LibraryPath(executableDir, wanted).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return false;
    }
    auto* getResources =
        reinterpret_cast<KalvennGetResourcesFunction>(dlsym(handle, KALVENN_RESOURCE_SYMBOL));
    TextIndex texts;
    if (getResources == nullptr || !IndexTable(getResources(), wanted, texts)) {
        dlclose(handle);
        return false;
    }
    // Stored only on success, because IsFallback judges by this handle alone.
    m_hLibrary = handle;
    m_texts = std::move(texts);
    return true;
}

void CResourceLibrary::Unload() {
    if (m_hLibrary != nullptr) {
        dlclose(m_hLibrary);
        m_hLibrary = nullptr;
    }
    UseBuiltIn();
}

CString CResourceLibrary::String(int id) const {
    return Find(KalvennResourceString, id, 0);
}

CString CResourceLibrary::MenuText(int menuId, int commandId) const {
    CString text = Find(KalvennResourceMenuItem, menuId, commandId);
    // A text under the menu's own id wins; otherwise the caption shared under menu id 0 answers.
    return text.IsEmpty() ? Find(KalvennResourceMenuItem, 0, commandId) : text;
}

CString CResourceLibrary::PopupText(int menuId, int position) const {
    return Find(KalvennResourceMenuPopup, menuId, position);
}

CString CResourceLibrary::DialogText(int dialogId, int controlId) const {
    if (controlId == 0) {
        return Find(KalvennResourceDialogCaption, dialogId, 0);
    }
    return Find(KalvennResourceDialogControl, dialogId, controlId);
}

bool CResourceLibrary::IndexTable(const KalvennResourceTable* table, unsigned int language,
                                  TextIndex& index) {
    // The entry size must match before the entries are read, or stepping through the array would
    // land between them.
    if (table == nullptr || table->magic != KALVENN_RESOURCE_MAGIC ||
        table->version != KALVENN_RESOURCE_VERSION ||
        table->entrySize != sizeof(KalvennResourceEntry) || table->language != language ||
        table->count == 0 || table->count > kMaxEntries || table->entries == nullptr) {
        return false;
    }
    // Filled apart from index, so that a bad entry halfway leaves the caller's index unchanged.
    TextIndex texts;
    for (unsigned int i = 0; i < table->count; ++i) {
        const KalvennResourceEntry& entry = table->entries[i];
        if (!IsKnownKind(entry.kind) || entry.text == nullptr) {
            return false;
        }
        // Reads one byte past the limit at most: a text of 4096 bytes passes, while a longer one
        // yields 4097 and rejects the table.
        const std::size_t length = strnlen(entry.text, kMaxTextLength + 1);
        if (length > kMaxTextLength) {
            return false;
        }
        // When a key occurs twice, the first entry stays.
        texts.try_emplace(Key{entry.kind, entry.id, entry.item}, entry.text, length);
    }
    index = std::move(texts);
    return true;
}

void CResourceLibrary::UseBuiltIn() {
    TextIndex texts;
    // The result is not checked: if the table were refused, texts would stay empty and each lookup
    // would give an empty text.
    IndexTable(BuiltInResources(), kChinese, texts);
    m_texts = std::move(texts);
}

CString CResourceLibrary::Find(int kind, int id, int item) const {
    const auto found = m_texts.find(Key{kind, id, item});
    return found == m_texts.end() ? CString() : CString(found->second);
}
