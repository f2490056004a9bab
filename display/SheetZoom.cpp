/*
 * Derives the sheet's zoom steps and pixel sizes from the step and the client size. ScrollSize and
 * PanPossible use the same per-step sizes, so panning is possible just when the scroll size
 * exceeds the client; changing one means changing both.
 */
#include "display/SheetZoom.h"

#include <algorithm>

namespace {

// Pixels per zoom step of the scroll size and of the fit test.
constexpr int kScrollWidthPerStep = 125;
constexpr int kScrollHeightPerStep = 100;
constexpr int kFitWidthPerStep = 100;
constexpr int kFitHeightPerStep = 80;
// Device origin of the scene.
constexpr int kSceneOrigin = 30;

int Scaled(int perStep, float zoom) {
    return static_cast<int>(perStep * zoom);
}

} // namespace

CString ZoomText(float zoom) {
    CString text;
    text.Format("%d%s", static_cast<int>(zoom * 100 / kNormalZoomStep), "%");
    return text;
}

float ZoomInStep(float zoom) {
    return zoom + 1 >= kMaxZoomStep ? static_cast<float>(kMaxZoomStep) : zoom + 1;
}

float ZoomOutBase(float zoom) {
    // Step 1 becomes 2 here, so ZoomOutStep, which subtracts 1 from this, stays at 1.
    return zoom - 1 <= kMinZoomStep ? 2.0f : zoom;
}

float ZoomOutStep(float zoom) {
    return ZoomOutBase(zoom) - 1;
}

float ZoomFitStep(SheetSize client) {
    float zoom = kNormalZoomStep;
    // Both sides must fit: a 350 x 300 client fails at 5 (500 x 400) and 4 (400 x 320), and stops
    // at 3.
    while ((client.cx < Scaled(kFitWidthPerStep, zoom) ||
            client.cy < Scaled(kFitHeightPerStep, zoom)) &&
           zoom > kMinZoomStep) {
        zoom -= 1;
    }
    return zoom;
}

SheetSize ZoomCentre(SheetSize centre, float from, float to) {
    if (from <= 0) {
        return centre;
    }
    const auto scale = [from, to](int v) {
        // From step 5 to 10, 130 becomes 100 * 2 + 30 = 230.
        return static_cast<int>((v - kSceneOrigin) * to / from + kSceneOrigin);
    };
    return {scale(centre.cx), scale(centre.cy)};
}

SheetSize ScrollSize(SheetSize client, float zoom) {
    return {std::max(client.cx, Scaled(kScrollWidthPerStep, zoom)),
            std::max(client.cy, Scaled(kScrollHeightPerStep, zoom))};
}

bool PanPossible(SheetSize client, float zoom) {
    return client.cx < Scaled(kScrollWidthPerStep, zoom) ||
           client.cy < Scaled(kScrollHeightPerStep, zoom);
}
