// CDSOHandle: what the two draggable handles of the sheet (the channel blocks and the
// rail) share: colour mode, zoom step (they are drawn at a fixed pixel size) and the
// distance of the last drag, measured from the coordinate given at the press to the one
// given at the release. User-interface thread only.
#pragma once

#include "libs/graph/CDSOItem.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphRecord.h"
#include "libs/graph/GraphTypes.h"
#include "platform/CArchive.h"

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

    // The handle's part of a record (docs/graph-records.md): the visible flag, the colour
    // mode, the zoom step and the last drag. Loading throws CArchiveException for a value
    // the handle cannot hold, possibly after changing some of these fields: derived
    // classes load into a copy.
    void StoreHandle(CArchive& ar) const {
        StoreItem(ar);
        graph::StoreEnum(ar, m_nColorMode);
        ar << m_fZoom;
        graph::StoreCoordinate(ar, m_nMoveStart);
        graph::StoreCoordinate(ar, m_nMoveEnd);
    }
    void LoadHandle(CArchive& ar) {
        LoadItem(ar);
        m_nColorMode = graph::LoadEnum(ar, COLOR_MODE_RGB, COLOR_MODE_BW);
        m_fZoom = graph::LoadZoom(ar);
        m_nMoveStart = graph::LoadCoordinate(ar);
        m_nMoveEnd = graph::LoadCoordinate(ar);
    }

private:
    COLOR_MODE m_nColorMode = COLOR_MODE_RGB;
    float m_fZoom = graph::kDefaultZoom;
    long m_nMoveStart = 0;
    long m_nMoveEnd = 0;
};
