// How a picture draws its texts: Smooth anti-aliased, as the screen does; Aliased without
// anti-aliasing, every pixel of a glyph in the text's own colour, as a page of one bit per
// pixel needs them (the grey edge pixels of a thin stroke either fall below its threshold,
// and the stroke is lost, or turn black and smear the glyph). Any thread.
#pragma once

#include <QFont>

enum class TextEdges { Smooth, Aliased };

// font, drawn with edges.
inline QFont WithTextEdges(QFont font, TextEdges edges) {
    if (edges == TextEdges::Aliased) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    return font;
}
