// The pictograms of the measurement window's rows: one 54 x 18 picture per measured item
// (0..24), a small trace with the measured span marked in red. User-interface thread only.
#pragma once

#include <QImage>

inline constexpr int kPictogramWidth = 54;  // pixels
inline constexpr int kPictogramHeight = 18; // pixels

// The pictogram of item 0..24; a blank one for any other item.
QImage MeasurePictogram(int item);
