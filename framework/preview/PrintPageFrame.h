// The parts of a printed page that the waveform sheet and the analysis windows share: the
// header and page-number font (13 points of KaiTi, GB2312, heights in 0.1 mm), the page
// header ("Vorlen-Roroz" at the left, "Page: n" at the right, from kHeaderTop below the
// paper's top edge down to the print rectangle), the mapping that prints one screen pixel
// at its size on the screen, and the start of a print preview in the main window's place.
// User-interface thread only.
#pragma once

#include "libs/graph/LOGFONT.h"

#include <functional>

class CDC;
class CPreviewFrame;
class CPrintOwner;
class QWidget;
struct CPrintInfo;

// Upper edge of the header, 0.1 mm below the paper's top edge.
inline constexpr int kPrintHeaderTop = 180;

// The screen a widget shows on: size in pixels and pixels per inch (defaults of 1024 x 768
// at 96 dpi where no screen is known).
struct PrintScreen {
    int width = 1024;
    int height = 768;
    int dpiX = 96;
    int dpiY = 96;
};
PrintScreen PrintScreenOf(const QWidget& widget);

LOGFONT PrintHeaderFont();

// Draws the page header of info's page above info.m_rectDraw (device units), topEdge being
// the printer's unprintable top edge in 0.1 mm; dc's mapping comes back as it was.
void DrawPrintHeader(CDC& dc, const CPrintInfo& info, int topEdge, const LOGFONT& header,
                     const LOGFONT& page);

// Sets dc to MM_ANISOTROPIC with the screen of widget as the window extent and its size at
// the printer's resolution as the viewport extent; the origin is left to the caller.
void MapScreenPixels(CDC& dc, const QWidget& widget);

// Opens the print preview of owner in a frame that takes the main window's place until it
// closes; closed runs when the frame goes. The frame, or null when none could be made.
CPreviewFrame* OpenPrintPreview(CPrintOwner& owner, std::function<void()> closed);
