/*
 * Parses with the *_l functions and one shared C locale, so the decimal point is '.' here; a null
 * text reads as zero.
 */
#include "platform/NumberText.h"

#include <climits>
#include <cstdlib>
#include <locale.h>

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

int AtoiC(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // strtoll_l saturates at the long long range and the tests below narrow that to int:
    // "3000000000" gives INT_MAX.
    const long long value = strtoll_l(text, nullptr, 10, CLocale());
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double AtofC(const char* text) {
    return text == nullptr ? 0.0 : strtod_l(text, nullptr, CLocale());
}
