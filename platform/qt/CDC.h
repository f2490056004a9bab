// CDC: a device context in the Windows manner on a QPainter: a mapping from logical to
// device units (mapping mode, window and viewport origins and extents; logical y may grow
// upward), a stack of saved states, the device's capabilities and whether it prints.
// Drawing code maps its logical coordinates with LPtoDP and draws in device pixels, so
// texts stay upright whichever way the logical y axis runs.
//
// The painter and its device must outlive the context. User-interface thread only.
#pragma once

#include "platform/CRect.h"

#include <QPoint>
#include <QTransform>

#include <vector>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

// Mapping modes.
inline constexpr int MM_TEXT = 1;        // one logical unit is one pixel, y downward
inline constexpr int MM_LOMETRIC = 2;    // one logical unit is 0.1 mm, y upward
inline constexpr int MM_ANISOTROPIC = 8; // origins and extents as set, per axis

// Device capability indexes of GetDeviceCaps.
inline constexpr int HORZRES = 8;           // printable width, pixels
inline constexpr int VERTRES = 10;          // printable height, pixels
inline constexpr int LOGPIXELSX = 88;       // pixels per inch across
inline constexpr int LOGPIXELSY = 90;       // pixels per inch down
inline constexpr int PHYSICALWIDTH = 110;   // paper width, pixels (printers; else HORZRES)
inline constexpr int PHYSICALHEIGHT = 111;  // paper height, pixels (printers; else VERTRES)
inline constexpr int PHYSICALOFFSETX = 112; // unprintable left edge, pixels (printers; else 0)
inline constexpr int PHYSICALOFFSETY = 113; // unprintable top edge, pixels (printers; else 0)

struct CDeviceCaps {
    int horzRes = 0;
    int vertRes = 0;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

class CDC {
public:
    CDC(QPainter& painter, const CDeviceCaps& caps, bool printing);

    // A context on a widget, an image (a memory bitmap) or a printer, with that device's
    // capabilities. The printer's context prints; the others do not.
    static CDC ForWidget(QPainter& painter, const QWidget& widget);
    static CDC ForImage(QPainter& painter, const QImage& image);
    static CDC ForPrinter(QPainter& painter, QPrinter& printer);
    // The capabilities of printer as it is set up now.
    static CDeviceCaps PrinterCaps(const QPrinter& printer);

    QPainter& Painter() const { return *m_pPainter; }
    bool IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int index) const;

    // Each setter returns the previous value. Setting MM_TEXT or MM_LOMETRIC also sets the
    // extents that mode fixes; the extents of those modes cannot be changed afterwards.
    // An extent of 0 on either axis is refused (the previous one is kept).
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    QPoint SetWindowOrg(int x, int y);
    QPoint SetViewportOrg(int x, int y);
    QPoint SetWindowExt(int cx, int cy);
    QPoint SetViewportExt(int cx, int cy);
    QPoint GetWindowOrg() const { return m_state.windowOrg; }
    QPoint GetViewportOrg() const { return m_state.viewportOrg; }
    QPoint GetWindowExt() const { return m_state.windowExt; }
    QPoint GetViewportExt() const { return m_state.viewportExt; }

    // Logical to device units and back, rounded to the nearest unit.
    QPoint LPtoDP(QPoint logical) const;
    QPoint DPtoLP(QPoint device) const;
    CRect LPtoDP(const CRect& logical) const;
    CRect DPtoLP(const CRect& device) const;
    // A logical length along x or y in device units (magnitude only).
    int LengthToDPX(int logical) const;
    int LengthToDPY(int logical) const;
    // The logical-to-device mapping as an affine transform, without the rounding of
    // LPtoDP: for code that maps many points at once.
    QTransform LPtoDPTransform() const;

    // Saves the mapping and the painter's state; returns the new depth (1 for the first).
    int SaveDC();
    // Restores the state of depth level (-1: the last saved); false when there is none.
    bool RestoreDC(int level);

private:
    struct MappingState {
        int mapMode = MM_TEXT;
        QPoint windowOrg;
        QPoint viewportOrg;
        QPoint windowExt{1, 1};
        QPoint viewportExt{1, 1};
    };

    static int MapAxis(int value, int fromOrg, int fromExt, int toOrg, int toExt);
    void SetFixedExtents();

    QPainter* m_pPainter;
    CDeviceCaps m_caps;
    bool m_bPrinting;
    MappingState m_state;
    std::vector<MappingState> m_saved;
};
