/*
 * Compares the bits rather than the values, so 0.0 and -0.0 are formatted separately, while an
 * identical NaN is not formatted again.
 */
#include "link/CKeptText.h"

#include <bit>

CKeptText::CKeptText(const char* text) : m_text(text) {}

void CKeptText::Take(double number, Formatter format) {
    const auto bits = std::bit_cast<std::uint64_t>(number);
    if (format == m_format && bits == m_numberBits) {
        return;
    }
    format(number, m_text);
    m_format = format;
    m_numberBits = bits;
}
