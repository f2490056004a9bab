/*
 * Reduces the typed text to a bare number in steps, converts it, then limits the percentage and
 * its text together so the two agree.
 */
#include "framework/frame/ZoomEntry.h"

#include "platform/NumberText.h"

namespace {

constexpr float kMinPercent = 20.0f;
constexpr float kMaxPercent = 750.0f;

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

std::optional<ZoomEntry> ParseZoomEntry(CString text) {
    // Blanks go first, so the percent sign of "150 % " is the last character when the loop looks
    // for it.
    text.Remove(' ');
    int length = text.GetLength();
    while (length > 0 && text.GetAt(length - 1) == '%') {
        --length;
    }
    text = text.Left(length);

    const char first = text.GetAt(0);
    CString number;
    if (IsDigit(first)) {
        number = text;
    } else if (first == '+' || first == '-') {
        number = text.Mid(1);
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < number.GetLength(); ++i) {
        if (!IsDigit(number.GetAt(i)) && number.GetAt(i) != '.') {
            return std::nullopt;
        }
    }

    // The typed digits stay as the text unless a limit applies: "+087.5 %" gives 87.5 and "087.5".
    ZoomEntry entry{static_cast<float>(AtofC(number)), number};
    if (entry.percent < kMinPercent) {
        entry.percent = kMinPercent;
        entry.text.Format("%3.0f", kMinPercent);
    } else if (entry.percent > kMaxPercent) {
        entry.percent = kMaxPercent;
        entry.text.Format("%3.0f", kMaxPercent);
    }
    return entry;
}
