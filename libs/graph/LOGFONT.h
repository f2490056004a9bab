// LOGFONT: a font description as the Windows GDI passes it, with the fields the program
// uses. Heights follow the GDI rule: a negative height is the character height, a
// positive one the cell height; the drawing objects take its magnitude (see
// GraphPaint.h for how they turn it into pixels). Plain data; any thread.
#pragma once

#include "platform/CString.h"

struct LOGFONT {
    long lfHeight = 0;
    long lfWeight = 0; // 100 to 900; 400 normal, 700 bold; 0 default
    unsigned char lfItalic = 0;
    unsigned char lfUnderline = 0;
    unsigned char lfStrikeOut = 0;
    unsigned char lfCharSet = 0; // 0 ANSI, 134 GB2312
    CString lfFaceName;

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};
