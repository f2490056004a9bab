// The zoom arithmetic of the waveform sheet: zoom steps 1 to 36 (5 is 100 %), their texts,
// the steps of the zoom-in, zoom-out and fit commands, the point kept at the centre, and
// the scroll size of the scene. Sizes are device pixels. Pure functions; any thread.
#pragma once

#include "platform/CString.h"

inline constexpr int kMinZoomStep = 1;
inline constexpr int kMaxZoomStep = 36;
inline constexpr int kNormalZoomStep = 5;

struct SheetSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SheetSize&, const SheetSize&) = default;
};

// "%d%%" of the step's percentage: step 1 "20%", 5 "100%", 36 "720%".
CString ZoomText(float zoom);

// The step after zoom in (one more, at most 36) and after zoom out (one less, at least 1).
float ZoomInStep(float zoom);
float ZoomOutStep(float zoom);
// The step before a zoom out: a step of 2 or less counts as 2, so that the centre moves
// as it does from step 2.
float ZoomOutBase(float zoom);

// The largest step up to 5 whose 100 x 80 pixels per step fit in the client, at least 1.
float ZoomFitStep(SheetSize client);

// The point kept at the centre after a change of step from `from` to `to`: its distance
// from the scene's origin (30, 30) scales with the step. Unchanged for a `from` that is
// not positive.
SheetSize ZoomCentre(SheetSize centre, float from, float to);

// The scene's scroll size: at least the client, and 125 x 100 pixels per step.
SheetSize ScrollSize(SheetSize client, float zoom);
// Whether the scene is larger than the client, so that it can be panned.
bool PanPossible(SheetSize client, float zoom);
