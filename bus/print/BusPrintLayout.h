// Where the bus window's printed page and exported bitmap put things, and the texts of
// the page's settings table: plain computation for BusPrinting and BusExport.
//
// Units: page values in printer dots (one unit = one dot, origin at the printable
// area's top-left corner); bitmap values in pixels. Any thread.
#pragma once

#include "platform/CRect.h"
#include "platform/CString.h"

#include <array>

// number x numerator / denominator rounded to the nearest integer, halves away from 0
// (as Windows' MulDiv); -1 for a denominator of 0.
int MulDivRound(int number, int numerator, int denominator);

// The printed page on a printable area of horzRes x vertRes dots at dpiY dots per inch
// down.
struct tagBusPageLayout {
    float fScale = 0;         // dpiY / 300: 2 on a 600-dot printer
    CRect rcPlot;             // the analyse pane's picture
    CRect rcTable;            // the settings table
    int nTagWidth = 0;        // dots
    int nTagHeight = 0;       // dots
    int nTagX = 0;            // left edge of every tag
    std::array<int, 4> nTagY; // top of the CH1, CH2, Res1 and Res2 tags
    int nHeaderFont = 0;      // cell height of the header and table font, dots
    int nTraceFont = 0;       // cell height while the traces are drawn
    int nTagFont = 0;         // cell height of the tag labels
    int nHeaderY = 0;         // top of the header line
};
tagBusPageLayout BusPageLayout(int horzRes, int vertRes, int dpiY);

// The exported bitmap of an analyse pane of paneWidth x paneHeight pixels.
struct tagBusExportLayout {
    int nWidth = 0;           // of the bitmap
    int nHeight = 0;          // of the bitmap
    CRect rcPlot;             // the pane's picture
    std::array<int, 4> nTagY; // top of the CH1, CH2, Res1 and Res2 tags (x = 0)
    int nRulerY = 0;          // the analyse ruler's line
};
tagBusExportLayout BusExportLayout(int paneWidth, int paneHeight);

// Pixels (dots) per sample and per vertical unit (the pane has 800) of a plot of width x
// height showing the samples start ... end - 1; both 0 for an empty window.
struct tagBusPlotScales {
    float xs = 0;
    float ys = 0;
};
tagBusPlotScales BusPlotScales(int width, int height, int start, int end);

// The decoder settings the table shows, as the window holds them.
struct tagBusSettingsValues {
    CString strBusType; // "I2C", "SPI" or anything else (no values then)
    int nBits = 0;
    CString strHighPulseWidth;
    CString strLowPulseWidth;
    CString strBuildTime;
    CString strKeepTime;          // I2C
    CString strStopConditionTime; // I2C
    CString strCPOL;              // SPI
    CString strCPHA;              // SPI
    CString strRadixName;
    CString strAddressType; // the address page's text (I2C)
};
// The table's five rows of two cells, each a label followed by its value; labels in
// Chinese for language 1, else English. Every cell is empty for a bus other than I2C or
// SPI.
using BusSettingsCells = std::array<std::array<CString, 2>, 5>; // [row][0 left, 1 right]
BusSettingsCells BusSettingsTable(const tagBusSettingsValues& values, unsigned int language);
