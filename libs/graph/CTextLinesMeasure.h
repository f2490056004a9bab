// CTextLinesMeasure: the pixel measure of a block of text lines in a font (the widest
// line, the line spacing, the ascent), kept for the last lines and font it was asked for,
// so that paints showing the same texts lay none of them out again. The measure does not
// depend on the painting device: the fonts are sized in pixels.
// User-interface thread only (font metrics need the application object).
#pragma once

#include "platform/CString.h"

#include <QFont>

#include <vector>

class CTextLinesMeasure {
public:
    struct Measure {
        int width = 0;       // of the widest line, pixels
        int lineSpacing = 0; // pixels from one baseline to the next
        int ascent = 0;      // pixels from a line's top to its baseline
    };

    // The measure of lines (UTF-8 texts) in font; laid out again only when either
    // differs from the last call's.
    const Measure& Of(const std::vector<CString>& lines, const QFont& font);

private:
    bool m_bMeasured = false;
    std::vector<CString> m_lines;
    QFont m_font;
    Measure m_measure; // of m_lines in m_font once m_bMeasured
};
