// CDSOHandle: what the two draggable handles of the sheet (the channel blocks and the
// rail) share: colour mode, zoom step (they are drawn at a fixed pixel size) and the
// distance of the last drag, measured from the coordinate given at the press to the one
// given at the release. User-interface thread only.
#pragma once

#include "libs/graph/CDSOItem.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphTypes.h"

class CDSOHandle : public CDSOItem {
public:
    void SetColorMode(COLOR_MODE mode) { m_nColorMode = mode; }
    // A step that is not finite or not above 0 is refused.
    void SetZoomScale(float zoom) {
        if (graph::IsUsableScale(zoom)) {
            m_fZoom = zoom;
        }
    }
    void SetMoveStart(long start) { m_nMoveStart = start; }
    void SetMoveEnd(long end) { m_nMoveEnd = end; }
    // End minus start of the last drag, logical units.
    long GetMoveDistance() const { return m_nMoveEnd - m_nMoveStart; }

protected:
    CDSOHandle() = default;
    ~CDSOHandle() = default;

    COLOR_MODE ColorMode() const { return m_nColorMode; }
    float Zoom() const { return m_fZoom; }

private:
    COLOR_MODE m_nColorMode = COLOR_MODE_RGB;
    float m_fZoom = graph::kDefaultZoom;
    long m_nMoveStart = 0;
    long m_nMoveEnd = 0;
};
