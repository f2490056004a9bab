// The language resource library of the run: loads libKalvennEnglish.so or
// libKalvennChinese.so from the "Language" folder beside the executable and answers
// the texts of menus, dialogs and strings by id. When the library is missing, cannot
// be loaded or exports a table that does not fit (wrong magic, version, entry size,
// language or an entry without text), the program's own Chinese table is used.
// The folder must be an absolute path: an empty or relative folder is never looked up
// (the current folder is not a place to load code from), and the built-in table is
// used. Texts are copied at load, so no answer refers into the library.
// Load and Unload run on the user-interface thread; the text lookups are const and may
// be called from any thread while no Load or Unload runs.
#pragma once

#include "framework/resources/KalvennResources.h"
#include "platform/CString.h"

#include <map>
#include <string>
#include <tuple>

class CResourceLibrary {
public:
    CResourceLibrary();
    ~CResourceLibrary();
    CResourceLibrary(const CResourceLibrary&) = delete;
    CResourceLibrary& operator=(const CResourceLibrary&) = delete;

    // language 1 loads the Chinese library, any other value the English one. Returns
    // true when the library's own table is in use, false after falling back.
    bool Load(const std::string& executableDir, unsigned int language);
    // Closes the library; the built-in table answers afterwards.
    void Unload();
    bool IsFallback() const { return m_hLibrary == nullptr; }

    // Each gives an empty text for an unknown id.
    CString String(int id) const;
    CString MenuText(int menuId, int commandId) const;
    CString PopupText(int menuId, int position) const;     // position 0-based
    CString DialogText(int dialogId, int controlId) const; // controlId 0 = caption

    // Longest text accepted from a library, in bytes.
    static constexpr unsigned int kMaxTextLength = 4096;
    // Most entries accepted from a library.
    static constexpr unsigned int kMaxEntries = 65536;

private:
    using Key = std::tuple<int, int, int>; // kind, id, item
    using TextIndex = std::map<Key, std::string>;

    // Fills index from table; false (index unchanged) when the table does not fit.
    static bool IndexTable(const KalvennResourceTable* table, unsigned int language,
                           TextIndex& index);
    void UseBuiltIn();
    CString Find(int kind, int id, int item) const;

    void* m_hLibrary = nullptr; // dlopen handle; null while the built-in table answers
    TextIndex m_texts;
};
