// The enumerations of the drawing objects' settings, numbered as the waveform sheet and
// its Properties dialog store them.
#pragma once

// How an object picks its colours.
enum COLOR_MODE {
    COLOR_MODE_RGB = 0, // its own colours
    COLOR_MODE_BW = 1,  // black ink on white only, for monochrome pictures and prints
};

// What the graticule draws inside its frame.
enum GRATICULE_TYPE {
    GRATICULE_FULL = 0,      // division grid and the centre axes with their minor ticks
    GRATICULE_GRID = 1,      // division grid only
    GRATICULE_CROSSHAIR = 2, // centre axes with their minor ticks only
    GRATICULE_FRAME = 3,     // the frame alone
};

// How a trace joins its points.
enum WFM_DISPLAY_STYLE {
    WFM_DISPLAY_DOTS = 0,    // one dot per point
    WFM_DISPLAY_VECTORS = 1, // lines from point to point
};

// Which way a cursor line runs.
enum CURSOR_TYPE {
    CURSOR_NONE = 0,
    CURSOR_HORIZONTAL = 1, // a horizontal line: measures voltage (or level)
    CURSOR_VERTICAL = 2,   // a vertical line: measures time (or frequency)
};
