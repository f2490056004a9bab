// CKeptText: a text that a settings group formats from one number, kept with the number
// and the formatter it was last made with, so that a setter given the same number again
// (the parameter intake calls every setter with every block) does not format it again.
// The formatter must make the text from the number alone, and the owner writes the text
// only through Take.
//
// Threads: those of its owner (the settings groups: the user-interface thread).
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CKeptText {
public:
    // Makes text from number.
    using Formatter = void (*)(double number, CString& text);

    CKeptText() = default;
    // Starts with text, made from no number.
    explicit CKeptText(const char* text);

    // Formats number into the text with format, unless the text was last made with the
    // same formatter from the same number (bit for bit).
    void Take(double number, Formatter format);
    const CString& Text() const { return m_text; }

private:
    CString m_text;
    Formatter m_format = nullptr; // of the last formatting; null before the first
    std::uint64_t m_numberBits = 0;
};
