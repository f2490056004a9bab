// The bus window's printed page and bitmap export. Both show the analyse pane's picture
// (grid, the two logic traces, Res1 and Res2, drawn by the pane's own drawing), the four
// tags and the analyse ruler; the page adds a header and a table of the decoder
// settings. The page is drawn in the printer's own dots at fixed fractions of the
// printable area, in black and white or in the window's colours; the bitmap is the pane
// at its laid-out size with a margin for the tags and the ruler, written at the
// display's depth with every row padded to 4 bytes.
//
// User-interface thread only; neither takes g_csLock (they read the window's own copies).
#pragma once

#include "bus/print/BusPrintLayout.h"
#include "bus/window/CBusAnalysis.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <QImage>

#include <cstdint>
#include <vector>

class CDC;
struct CPrintInfo;

// What the page and the bitmap show, as the bus window holds it when they are made.
struct tagBusPrintSource {
    CBusAnalysis* pAnalysis = nullptr; // the analyse pane's results, colours and decoders
    COLORREF crTag[4] = {0, 0, 0, 0};  // CH1, CH2, Res1 and Res2 tag colours of the window
    CString strLine[2];                // the setup panel's CH1 and CH2 line names
    CString strAddressType;            // the setup panel's address-type text
    double dRulerStart = 0;            // ns
    double dRulerEnd = 0;              // ns
    int nColorPrint = 0;               // 0 black and white, 1 colour
    int nPaneWidth = 0;                // the analyse pane's laid-out size, pixels
    int nPaneHeight = 0;
};

// The decoder settings the page's table shows: those of source's analysis for its bus
// kind, with the setup panel's address-type text; none without an analysis.
tagBusSettingsValues BusSettingsValues(const tagBusPrintSource& source);

// The page (one a job) into dc, a printer's context in its own dots (MM_TEXT, origin at
// the printable area's top-left corner).
void DrawBusPrintPage(CDC& dc, const CPrintInfo& info, const tagBusPrintSource& source);

// The exported picture (32 bits a pixel) of the pane's laid-out size plus the margins.
QImage BusExportImage(const tagBusPrintSource& source);
// The bitmap file's device-independent block of image at the bits per pixel of a display
// of depth bits (16 at the least), with the resolution dpiX x dpiY.
std::vector<std::uint8_t> BusExportDIB(const QImage& image, int depth, int dpiX, int dpiY);
// The export command: asks for a file name and writes the bitmap there, replacing a file
// of that name; "Write File Error!" when it cannot be written. Cancel writes nothing.
// depth, dpiX, dpiY: the display's. The save dialog asks before an existing file is
// replaced (the export was first written without that question, so a user lost a file
// unasked); a name typed without an ending takes ".bmp", any other ending is kept.
void ExportBusBitmap(const tagBusPrintSource& source, int depth, int dpiX, int dpiY);
