// Where the bus window puts its panes, its settings area, its tag strip and the six tags,
// from the available size (the frame's client width, and its client height less 60).
// Plain computation; any thread.
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"

// The tags in drawing order: CH1 and CH2 beside the input pane, then CH1, CH2, Res1 and
// Res2 beside the analyse pane.
enum BusTagPosition {
    kTagCh1Input,
    kTagCh2Input,
    kTagCh1Analyse,
    kTagCh2Analyse,
    kTagRes1,
    kTagRes2,
    kTagPositions
};

struct tagBusLayout {
    CRect rcInput;               // form pixels
    CRect rcAnalyse;             // form pixels
    CRect rcSettings;            // form pixels, always 207 x 494
    CRect rcTagStrip;            // form pixels
    CPoint ptTag[kTagPositions]; // top-left corners, tag-strip pixels
};

inline constexpr int kTagWidth = 30;
inline constexpr int kTagHeight = 20;
inline constexpr int kSettingsWidth = 207;
inline constexpr int kSettingsHeight = 494;
// The form's own size: a smaller frame scrolls it.
inline constexpr int kFormWidth = 924;
inline constexpr int kFormHeight = 694;

// w, h: the available size in pixels.
tagBusLayout LayOutBusWindow(int w, int h);
// The analyse pane's frame once the settings area is shown (settingsShown) or hidden
// (then as wide as the input pane), for the available width w.
CRect AnalyseFrameFor(const tagBusLayout& layout, bool settingsShown, int w);
// The tag positions for the panes' client heights.
void PlaceTags(tagBusLayout& layout);
