/*
 * Builds the text operations on one std::string and counts in bytes, so a cut or an index can fall
 * inside a multi-byte UTF-8 character. Counts and positions pass through ClampCount first, which
 * keeps substr and find within range. Formatting measures first and writes second, both under a
 * locale switched for the calling thread. A null char pointer is taken as empty text.
 */
#include "platform/CString.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

namespace {

// Formatting switches to the C locale for its own thread only.
class ScopedCLocale {
public:
    // uselocale installs the new locale and returns the old one, which the destructor puts back.
    ScopedCLocale() : m_previous(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(m_previous); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

// Maps a signed count to 0..limit: with limit 5, -3 gives 0, 4 gives 4 and 9 gives 5. Negative
// counts are caught before the cast, which would turn them into huge ones.
std::size_t ClampCount(int count, std::size_t limit) {
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), limit);
}

} // namespace

CString::CString(const char* text) : m_text(text ? text : "") {}

void CString::Format(const char* format, ...) {
    ScopedCLocale cLocale;
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the va_list it is given, so the measuring pass runs on a copy and args
    // stays fresh for the writing pass.
    va_list probe;
    va_copy(probe, args);
    const int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed < 0) {
        m_text.clear();
    } else {
        // One byte more than the text, for the terminator. Since m_text changes only after the
        // writing pass, an argument may point into this object's own text.
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        m_text.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, ClampCount(count, m_text.size())));
}

CString CString::Right(int count) const {
    const std::size_t n = ClampCount(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

CString CString::Mid(int first) const {
    const std::size_t start = ClampCount(first, m_text.size());
    return CString(m_text.substr(start));
}

// The count is clamped to what remains after start: Mid(3, 10) of "abcde" clamps 10 to 2 and gives
// "de".
CString CString::Mid(int first, int count) const {
    const std::size_t start = ClampCount(first, m_text.size());
    return CString(m_text.substr(start, ClampCount(count, m_text.size() - start)));
}

int CString::Remove(char ch) {
    const auto oldSize = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(oldSize - m_text.size());
}

char CString::GetAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_text.size()) {
        return 0;
    }
    return m_text[static_cast<std::size_t>(index)];
}

// A start past the end becomes the size, where nothing matches; a negative one searches from the
// beginning.
int CString::Find(char ch, int start) const {
    const auto pos = m_text.find(ch, ClampCount(start, m_text.size()));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* other) {
    m_text += other ? other : "";
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    return CString(a.m_text + b.m_text);
}

CString operator+(const CString& a, const char* b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

// Compares up to the first NUL byte and folds strcmp's result to -1, 0 or 1.
int CString::Compare(const char* other) const {
    const int c = std::strcmp(m_text.c_str(), other ? other : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
