/*
 * Writes and reads the single fields of an archive record, each store function paired with a load
 * that takes the same width. Fields carry no tag or name, so loads must follow the order of the
 * stores exactly; a skipped or swapped field shifts or exchanges the values after it. Storing
 * brings flags, colours, coordinates and font weights into the range their loads accept. Loading
 * either clamps a value or reports damage through one throwing helper, which ends the load midway.
 */
#include "libs/graph/GraphRecord.h"

#include "platform/CArchiveException.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr COLORREF kColourMask = 0x00FFFFFF;
constexpr int kMaxFontWeight = 1000;
// Ids of the handles and the rail: CH1, CH2, Math.
constexpr int kFirstId = 1;
constexpr int kLastId = 3;

} // namespace

namespace graph {

void ThrowDamaged(const char* what) {
    throw CArchiveException(CArchiveException::generic, std::string("drawing object: ") + what);
}

void StoreFlag(CArchive& ar, int flag) {
    ar << static_cast<std::uint8_t>(flag != 0 ? 1 : 0);
}

int LoadFlag(CArchive& ar) {
    std::uint8_t flag = 0;
    ar >> flag;
    // StoreFlag writes only 0 or 1, so a 2 means damage or a reader out of step and is not taken
    // as true.
    if (flag > 1) {
        ThrowDamaged("flag other than 0 or 1");
    }
    return flag;
}

void StoreCoordinate(CArchive& ar, long value) {
    // Clamping before the cast keeps a wide long from wrapping: 2,000,000 is stored as 1,048,576.
    ar << static_cast<std::int32_t>(std::clamp(value, -kPositionLimit, kPositionLimit));
}

long LoadCoordinate(CArchive& ar) {
    std::int32_t value = 0;
    ar >> value;
    return std::clamp<long>(value, -kPositionLimit, kPositionLimit);
}

void StorePoint(CArchive& ar, CPoint point) {
    StoreCoordinate(ar, point.x);
    StoreCoordinate(ar, point.y);
}

CPoint LoadPoint(CArchive& ar) {
    const long x = LoadCoordinate(ar);
    const long y = LoadCoordinate(ar);
    return {x, y};
}

void StoreColour(CArchive& ar, COLORREF colour) {
    // Drops the top byte, which LoadColour would refuse: 0xFF123456 is stored as 0x00123456.
    ar << static_cast<std::uint32_t>(colour & kColourMask);
}

COLORREF LoadColour(CArchive& ar) {
    std::uint32_t colour = 0;
    ar >> colour;
    if ((colour & ~kColourMask) != 0) {
        ThrowDamaged("colour above 0xFFFFFF");
    }
    return colour;
}

void StoreOptionalColour(CArchive& ar, const std::optional<COLORREF>& colour) {
    // The flag tells the reader whether a colour follows; an unset one takes up no further bytes.
    StoreFlag(ar, colour.has_value() ? 1 : 0);
    if (colour) {
        StoreColour(ar, *colour);
    }
}

std::optional<COLORREF> LoadOptionalColour(CArchive& ar) {
    if (LoadFlag(ar) == 0) {
        return std::nullopt;
    }
    return LoadColour(ar);
}

int LoadInt(CArchive& ar, int first, int last) {
    std::int32_t value = 0;
    ar >> value;
    // Both ends are allowed. LoadEnum relies on this check before its cast, so an enumeration
    // passed to it must have no holes between first and last.
    if (value < first || value > last) {
        ThrowDamaged("number outside its range");
    }
    return value;
}

void StoreId(CArchive& ar, unsigned id) {
    // The id is written as it is; it must be 1 to 3, or LoadId will refuse the record.
    ar << static_cast<std::int32_t>(id);
}

unsigned LoadId(CArchive& ar) {
    return static_cast<unsigned>(LoadInt(ar, kFirstId, kLastId));
}

float LoadScale(CArchive& ar) {
    float value = 0.0f;
    ar >> value;
    if (!std::isfinite(value)) {
        ThrowDamaged("scale that is not finite");
    }
    return value;
}

float LoadRatio(CArchive& ar) {
    const float value = LoadScale(ar);
    if (!(value > 0.0f)) {
        ThrowDamaged("ratio not above 0");
    }
    return value;
}

float LoadZoom(CArchive& ar) {
    // The ratio check runs before the clamp, so 0 or a negative step throws instead of turning
    // into 1, while 0.5 becomes 1 and 50 becomes 36.
    return std::clamp(LoadRatio(ar), kMinZoomStep, kMaxZoomStep);
}

void StoreFont(CArchive& ar, const LOGFONT& font) {
    StoreCoordinate(ar, font.lfHeight);
    ar << static_cast<std::int32_t>(std::clamp<long>(font.lfWeight, 0, kMaxFontWeight));
    StoreFlag(ar, font.lfItalic);
    StoreFlag(ar, font.lfUnderline);
    StoreFlag(ar, font.lfStrikeOut);
    ar << static_cast<std::uint8_t>(font.lfCharSet);
    ar << font.lfFaceName;
}

LOGFONT LoadFont(CArchive& ar) {
    LOGFONT font;
    // Each statement reads one field in StoreFont's order; keep the two functions in step when
    // either changes.
    font.lfHeight = LoadCoordinate(ar);
    font.lfWeight = LoadInt(ar, 0, kMaxFontWeight);
    font.lfItalic = static_cast<unsigned char>(LoadFlag(ar));
    font.lfUnderline = static_cast<unsigned char>(LoadFlag(ar));
    font.lfStrikeOut = static_cast<unsigned char>(LoadFlag(ar));
    std::uint8_t charSet = 0;
    ar >> charSet;
    font.lfCharSet = charSet;
    ar >> font.lfFaceName;
    return font;
}

} // namespace graph
