// The zoom percentage typed into the waveform sheet's zoom box. Plain text work; any
// thread.
#pragma once

#include "platform/CString.h"

#include <optional>

struct ZoomEntry {
    float percent; // 20 to 750
    CString text;  // what the box shows, without the "%"
};

// Blanks are removed and trailing "%" stripped; an optional leading sign is ignored; what
// is left must be digits and "." only. Values below 20 become 20 (text " 20"), values
// above 750 become 750 (text "750"). Empty for any other text, the empty one included.
std::optional<ZoomEntry> ParseZoomEntry(CString text);

// The sheet's zoom step of a percentage: 5 is 100 %.
inline float ZoomStep(float percent) {
    return percent * 5.0f / 100.0f;
}
