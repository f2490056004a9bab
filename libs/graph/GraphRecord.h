// The fields the drawing objects' archive records are made of (docs/graph-records.md):
// flags, points, colours, enumerations, scales and fonts, each in a fixed width.
//
// Storing writes what the object holds, flags as 0 or 1, points clamped into
// kPositionLimit, colours without a byte above blue. Loading checks each value the
// object could not hold and throws CArchiveException (generic) for it - a flag other
// than 0 or 1, an enumeration outside its range, a colour above 0xFFFFFF, a scale that
// is not finite, a ratio not above 0 - and clamps positions into kPositionLimit and zoom
// steps into kMinZoomStep..kMaxZoomStep, so that no loaded value can overflow the
// objects' arithmetic. Plain functions; any thread.
#pragma once

#include "libs/graph/LOGFONT.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/ColorRef.h"

#include <cstdint>
#include <optional>

namespace graph {

// Largest distance from 0 of a recorded coordinate, logical (or trace, or cursor) units:
// some three hundred screens.
inline constexpr long kPositionLimit = 1L << 20;
// The zoom steps of the sheet.
inline constexpr float kMinZoomStep = 1.0f;
inline constexpr float kMaxZoomStep = 36.0f;

// Throws CArchiveException(generic) naming what was wrong.
[[noreturn]] void ThrowDamaged(const char* what);

// A flag: uint8, 1 for any value other than 0.
void StoreFlag(CArchive& ar, int flag);
int LoadFlag(CArchive& ar);

// One coordinate: int32; a point: x then y.
void StoreCoordinate(CArchive& ar, long value);
long LoadCoordinate(CArchive& ar);
void StorePoint(CArchive& ar, CPoint point);
CPoint LoadPoint(CArchive& ar);

// A colour: uint32 0x00BBGGRR. An optional colour: a flag, then the colour when set.
void StoreColour(CArchive& ar, COLORREF colour);
COLORREF LoadColour(CArchive& ar);
void StoreOptionalColour(CArchive& ar, const std::optional<COLORREF>& colour);
std::optional<COLORREF> LoadOptionalColour(CArchive& ar);

// A whole number in first..last: int32.
int LoadInt(CArchive& ar, int first, int last);
template <typename Enum> void StoreEnum(CArchive& ar, Enum value) {
    ar << static_cast<std::int32_t>(value);
}
template <typename Enum> Enum LoadEnum(CArchive& ar, Enum first, Enum last) {
    return static_cast<Enum>(LoadInt(ar, static_cast<int>(first), static_cast<int>(last)));
}

// The id of a handle or the rail: int32, 1 CH1, 2 CH2, 3 Math.
void StoreId(CArchive& ar, unsigned id);
unsigned LoadId(CArchive& ar);

// A scale: float32, finite. A ratio: float32, finite and above 0. A zoom step: a ratio,
// clamped into kMinZoomStep..kMaxZoomStep.
float LoadScale(CArchive& ar);
float LoadRatio(CArchive& ar);
float LoadZoom(CArchive& ar);

// A font: int32 height, int32 weight (0 to 1000), flags italic, underline and strike-out,
// uint8 character set, the face name as an archive text.
void StoreFont(CArchive& ar, const LOGFONT& font);
LOGFONT LoadFont(CArchive& ar);

} // namespace graph
