/*
 * Derives the bus window's pane, settings and tag positions from a width and a height.
 * LayOutBusWindow sets the rectangles first, because PlaceTags reads both panes from them.
 * AnalyseFrameFor takes a finished layout and changes only the right edge of a copy.
 */
#include "bus/window/BusWindowLayout.h"

#include <algorithm>

namespace {

constexpr int kPaneLeft = 50;
constexpr int kInputTop = 20;
constexpr int kPaneGap = 30; // between the input pane and the analyse pane, room for a ruler

} // namespace

tagBusLayout LayOutBusWindow(int w, int h) {
    tagBusLayout layout;
    const int inputWidth = std::max(w - 80, 864);
    const int inputHeight = std::max(h - 574, 120);
    layout.rcInput = CRect(kPaneLeft, kInputTop, kPaneLeft + inputWidth, kInputTop + inputHeight);
    const int analyseTop = kInputTop + inputHeight + kPaneGap;
    const int analyseWidth = std::max(w - 297, 647);
    // The input pane takes all extra height: from h = 694 up, analyseTop is h - 524, so this gives
    // 494, the same as the minimum.
    const int analyseHeight = std::max(h - analyseTop - kPaneGap, 494);
    layout.rcAnalyse =
        CRect(kPaneLeft, analyseTop, kPaneLeft + analyseWidth, analyseTop + analyseHeight);
    const int settingsLeft = kPaneLeft + analyseWidth + 10;
    layout.rcSettings = CRect(settingsLeft, analyseTop, settingsLeft + kSettingsWidth,
                              analyseTop + kSettingsHeight);
    layout.rcTagStrip =
        CRect(0, kInputTop, kPaneLeft, kInputTop + inputHeight + analyseHeight + kPaneGap);
    PlaceTags(layout);
    return layout;
}

CRect AnalyseFrameFor(const tagBusLayout& layout, bool settingsShown, int w) {
    // With the settings hidden the pane becomes as wide as the input pane; with them shown it can
    // fall below the layout's minimum of 647, down to 0.
    const int width = settingsShown ? std::max(w - 297, 0) : layout.rcInput.Width();
    CRect rc = layout.rcAnalyse;
    rc.right = rc.left + width;
    return rc;
}

void PlaceTags(tagBusLayout& layout) {
    constexpr int x = kPaneLeft - kTagWidth;
    const int inputHeight = layout.rcInput.Height();
    const int analyseHeight = layout.rcAnalyse.Height();
    const int ch1Input = 20 + inputHeight / 4 - 30;
    layout.ptTag[kTagCh1Input] = CPoint(x, ch1Input);
    layout.ptTag[kTagCh2Input] = CPoint(x, ch1Input + inputHeight / 2);
    int y = layout.rcAnalyse.top + analyseHeight / 8 - 30;
    // Relies on consecutive tag values from kTagCh1Analyse to kTagRes2. A pane height of 494
    // starts 31 below its top and steps by 123.
    for (int tag = kTagCh1Analyse; tag <= kTagRes2; ++tag) {
        layout.ptTag[tag] = CPoint(x, y);
        y += analyseHeight / 4;
    }
}
