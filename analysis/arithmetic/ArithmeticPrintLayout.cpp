/*
 * Scales a page designed at 300 dots per inch: side margins and caption offsets are multiplied by
 * dpiY / 300, while box heights and vertical gaps are whole-number fractions of the page height.
 */
#include "analysis/arithmetic/ArithmeticPrintLayout.h"

namespace {

int Trunc(float value) {
    return static_cast<int>(value);
}

} // namespace

ArithmeticPrintLayout LayOutArithmeticPage(int width, int height, int dpiY) {
    ArithmeticPrintLayout layout;
    const float k = static_cast<float>(dpiY) / 300.0f;
    layout.k = k;
    const int third = height / 3;
    const int u = third / 6;
    layout.input =
        CRect(Trunc(344 * k), 2 * u, Trunc(static_cast<float>(width) - 172 * k), third + 2 * u);
    const int outputTop = layout.input.bottom + u;
    layout.output =
        CRect(layout.input.left, outputTop, layout.input.right, outputTop + layout.input.Height());
    // For a height of 3000, u is 166, the boxes span 332 to 1332 and 1498 to 2498, and this step
    // of 83 puts the lines at 2581, 2664 and 2747.
    const int step = (3 * u) / 6;
    for (int i = 0; i < 3; ++i) {
        layout.settingTop[i] = layout.output.bottom + (i + 1) * step;
    }
    const int headerY = ((2 * u) / 6) * 3;
    layout.header = CPoint(layout.input.left, headerY);
    layout.pageNumber = CPoint(layout.input.right - Trunc(130 * k), headerY);
    layout.inputCaption = CPoint(layout.input.left, ((2 * u) / 6) * 5 - Trunc(5 * k));
    layout.outputCaption = CPoint(layout.output.left, layout.output.top - Trunc(65 * k));
    return layout;
}
