/*
 * Checks the whole text before converting any of it, so the conversion has only digits to deal
 * with.
 */
#include "framework/frame/PageEntry.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<int> ParsePageEntry(const CString& text, int pageCount) {
    std::string_view number = Trimmed(text.str());
    const bool negative = !number.empty() && number.front() == '-';
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
        number.remove_prefix(1);
    }
    if (number.empty() || !std::all_of(number.begin(), number.end(), IsDigit)) {
        return std::nullopt;
    }
    const int last = std::max(pageCount, 1);
    // The digits were checked first, so "-5" and "-0" give page 1 while "-x" is refused.
    if (negative) {
        return 1;
    }
    // Digits beyond the last page's only make the number larger.
    long long value = 0;
    for (const char digit : number) {
        // The cap of one past the last page rules out overflow and still marks the number as too
        // large: with 12 pages, "999" runs 9, 13, 13 and is clamped to 12.
        value = std::min<long long>(value * 10 + (digit - '0'), last + 1LL);
    }
    return static_cast<int>(std::clamp<long long>(value, 1, last));
}
