/*
 * Measures a block of text lines with QFontMetrics and returns the stored result while lines and
 * font compare equal.
 */
#include "libs/graph/CTextLinesMeasure.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

const CTextLinesMeasure::Measure& CTextLinesMeasure::Of(const std::vector<CString>& lines,
                                                        const QFont& font) {
    if (m_bMeasured && lines == m_lines && font == m_font) {
        return m_measure;
    }
    const QFontMetrics metrics(font);
    // An empty list leaves the width 0 but still gets the font's spacing and ascent.
    Measure measure;
    for (const CString& line : lines) {
        measure.width = std::max(measure.width, metrics.horizontalAdvance(QString::fromUtf8(
                                                    line.GetString(), line.GetLength())));
    }
    measure.lineSpacing = metrics.lineSpacing();
    measure.ascent = metrics.ascent();
    m_lines = lines;
    m_font = font;
    m_measure = measure;
    m_bMeasured = true;
    // The reference is to the member, which a later call may overwrite.
    return m_measure;
}
