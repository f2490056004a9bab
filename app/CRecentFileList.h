// CRecentFileList: the data files opened last, most recent first, kept in the profile
// section "Recent File List" as the entries "File1".."File<n>". Every path is stored
// absolute and canonical (symbolic links, "." and ".." resolved as far as the path
// exists), so one file reached by two paths is one entry; a path added again moves to
// the top. Entries read from the profile are taken as they stand, empty ones skipped.
// Plain C++ over IProfileStorage; user-interface thread only.
#pragma once

#include "platform/CString.h"

#include <vector>

class IProfileStorage;

class CRecentFileList {
public:
    static constexpr const char* kSection = "Recent File List";
    // Longest path shown in a menu caption, in bytes.
    static constexpr int kMaxDisplayLength = 30;

    // storage: the profile, kept by reference (it must outlive the list); size: the
    // number of entries kept, at least 1.
    CRecentFileList(IProfileStorage& storage, int size);

    // Replaces the entries by those of the profile.
    void ReadList();
    // Replaces the profile's section by the entries.
    void WriteList() const;

    // Puts path (made canonical) at the top; the oldest entry drops off when full. An
    // empty path is ignored.
    void Add(const CString& path);
    // Removes entry index (0-based); an index outside the list is ignored.
    void Remove(int index);

    // Entries now, at most GetMaxSize().
    int GetSize() const { return static_cast<int>(m_names.size()); }
    int GetMaxSize() const { return m_nMaxSize; }
    // Entry index (0-based), or "" outside the list.
    CString GetAt(int index) const;
    // The menu caption of entry index (0-based): "&<index + 1> " and the path shortened
    // to kMaxDisplayLength as AbbreviatePath does, '&' doubled; "" outside the list.
    CString GetMenuCaption(int index) const;

    // The absolute, canonical form of path; path itself when it cannot be resolved.
    static CString CanonicalPath(const CString& path);
    // path when it fits in maxLength bytes; else "/<first folder>/.../<last folders>/<name>"
    // with as many last folders as fit; else the file name alone.
    static CString AbbreviatePath(const CString& path, int maxLength);

private:
    IProfileStorage& m_storage;
    int m_nMaxSize;
    std::vector<CString> m_names; // most recent first
};
