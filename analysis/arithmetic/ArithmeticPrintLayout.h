// Where the arithmetic window's printed page puts its parts, in printer pixels from the
// top-left corner of the printable area: the input and output boxes, the three setting
// lines, the header and page number, and the two captions.
//
// Any thread (pure function).
#pragma once

#include "platform/CPoint.h"
#include "platform/CRect.h"

struct ArithmeticPrintLayout {
    float k = 1;            // the printer's vertical dots per inch / 300
    CRect input;            // box of the input traces
    CRect output;           // box of the output trace
    int settingTop[3] = {}; // tops of the input 1, input 2 and operation lines
    CPoint header;          // the print header's top-left corner
    CPoint pageNumber;      // "Page: 1"
    CPoint inputCaption;    // "Input Signals"
    CPoint outputCaption;   // "Output Signal"
};

// The layout of a printable area of width x height pixels at dpiY dots per inch.
ArithmeticPrintLayout LayOutArithmeticPage(int width, int height, int dpiY);
