// Measures a text block of the drawing library through its hit test: how far down from
// its top-left corner the block reaches, and how many lines of its font that makes.
#pragma once

#include "libs/graph/CDSOTextBlock.h"
#include "libs/graph/GraphPaint.h"

#include <QFontMetrics>

#include <cmath>

// The block's height in logical units, probing down from its top-left corner.
inline long ProbedHeight(const CDSOTextBlock& block, CPoint topLeft) {
    long height = 0;
    while (block.IsSelRect(CPoint(topLeft.x + 1, topLeft.y - height)) == TRUE) {
        ++height;
    }
    return height;
}

// How many lines a block with the default font shows at 100 %, from its height.
inline int LinesShown(const CDSOTextBlock& block, CPoint topLeft) {
    const long height = ProbedHeight(block, topLeft);
    if (height == 0) {
        return 0;
    }
    const QFontMetrics metrics(
        graph::MakeFont(block.GetTextFont(), graph::FontPixelHeight(block.GetTextFont(), 5.0f)));
    const double pixels = height / 4.0 - 8.0; // 4 logical units a pixel, 4 pixels padding
    return static_cast<int>(std::lround(pixels / metrics.lineSpacing()));
}
