/*
 * Keeps a bounded list of file paths in memory, newest first, and makes short menu captions from
 * it. ReadList and WriteList exchange it with the profile; Add and Remove change memory only, so
 * WriteList must follow for a change to last.
 */
#include "app/CRecentFileList.h"

#include "app/IProfileStorage.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kEllipsis = "/...";

CString EntryName(int index) {
    CString entry;
    entry.Format("File%d", index + 1);
    return entry;
}

} // namespace

CRecentFileList::CRecentFileList(IProfileStorage& storage, int size)
    : m_storage(storage), m_nMaxSize(std::max(size, 1)) {}

void CRecentFileList::ReadList() {
    m_names.clear();
    for (int i = 0; i < m_nMaxSize; ++i) {
        // Skipped gaps close up: with File1 and File3 filled, File3 becomes index 1.
        CString name = m_storage.GetProfileString(kSection, EntryName(i));
        if (!name.IsEmpty()) {
            m_names.push_back(std::move(name));
        }
    }
}

void CRecentFileList::WriteList() const {
    // Clearing the section first keeps entries of a longer, earlier list from coming back at the
    // next read.
    m_storage.RemoveSection(kSection);
    for (int i = 0; i < GetSize(); ++i) {
        m_storage.WriteProfileString(kSection, EntryName(i), m_names[static_cast<size_t>(i)]);
    }
}

void CRecentFileList::Add(const CString& path) {
    if (path.IsEmpty()) {
        return;
    }
    const CString canonical = CanonicalPath(path);
    // Erasing before inserting moves a known path to the top without a duplicate, and the size
    // then stays the same.
    std::erase(m_names, canonical);
    m_names.insert(m_names.begin(), canonical);
    if (GetSize() > m_nMaxSize) {
        m_names.resize(static_cast<size_t>(m_nMaxSize));
    }
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetSize()) {
        m_names.erase(m_names.begin() + index);
    }
}

CString CRecentFileList::GetAt(int index) const {
    return index >= 0 && index < GetSize() ? m_names[static_cast<size_t>(index)] : CString();
}

CString CRecentFileList::GetMenuCaption(int index) const {
    if (index < 0 || index >= GetSize()) {
        return CString();
    }
    CString caption;
    caption.Format("&%d ", index + 1);
    const CString shown = AbbreviatePath(m_names[static_cast<size_t>(index)], kMaxDisplayLength);
    // Doubling comes after shortening, so the length limit counts the path as displayed: "/a&b" at
    // index 0 gives "&1 /a&&b".
    for (const char ch : shown.str()) {
        if (ch == '&') {
            caption += '&';
        }
        caption += ch;
    }
    return caption;
}

CString CRecentFileList::CanonicalPath(const CString& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.str(), error);
    if (error) {
        return path;
    }
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    // If links cannot be resolved, "." and ".." are still removed by text alone.
    return CString(error ? absolute.lexically_normal().string() : canonical.string());
}

CString CRecentFileList::AbbreviatePath(const CString& path, int maxLength) {
    const std::string& full = path.str();
    const size_t limit = static_cast<size_t>(std::max(maxLength, 0));
    if (full.size() <= limit) {
        return path;
    }
    const size_t lastSlash = full.rfind('/');
    const std::string name = lastSlash == std::string::npos ? full : full.substr(lastSlash + 1);
    if (lastSlash == std::string::npos || lastSlash == 0) {
        return CString(name);
    }
    // The first folder is kept: "/first" of "/first/.../name"; none for a relative path.
    const size_t firstEnd = full[0] == '/' ? full.find('/', 1) : 0;
    const size_t ellipsis = std::char_traits<char>::length(kEllipsis);
    // Room for the first folder, the ellipsis and the name is checked here, so the loop below
    // finds a fit at the last slash at the latest. The name alone may exceed the limit.
    if (firstEnd + ellipsis + 1 + name.size() > limit) {
        return CString(name);
    }
    size_t tail = firstEnd;
    // Drops folders after the first until the rest fits. With limit 30,
    // "/home/user/projects/data/run1.csv" (33 bytes) moves tail from 5 to 10 to 19 and gives
    // "/home/.../data/run1.csv".
    while (firstEnd + ellipsis + (full.size() - tail) > limit && tail < lastSlash) {
        tail = full.find('/', tail + 1);
    }
    return CString(full.substr(0, firstEnd) + kEllipsis + full.substr(tail));
}
