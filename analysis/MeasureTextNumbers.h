// The measured items as numbers: the field of tagMeasureValue each item is kept in, the
// unit its CSV number is written in, and the reading of an item's value text back into
// its number - what a measurement window opened from a .mes file (which holds only the
// texts) exports as its CSV numbers.
//
// A value text reads as "number unit", one blank between (leading blanks allowed, as in
// " 50 %"): the number in the C locale, the unit one that the item's texts use - the
// engineering units of its kind ("GHz" ... "mHz" for the frequency, "s" ... "ps" for
// times, "kv" ... "div" for voltages and the slew rate) or "%" for the duties, overshoot
// and preshoot. "2.5000 kHz" reads 2500 Hz, "400.0 us" 400000 ns, "4.00 v" 4000000 uV,
// " 50 %" the fraction 0.5. "?", an empty text and any other text read no number.
//
// Pure data and functions; any thread.
#pragma once

#include "analysis/CMeasurementComputation.h"
#include "platform/CString.h"
#include "shared/FenwoldTypes.h"

#include <array>
#include <optional>

// How an item is kept and exported: its field, the unit of its CSV number and the factor
// from the field to that number (100 for the fractions written as per cent).
struct MeasureField {
    float tagMeasureValue::*field;
    const char* unit;
    float factor;
};

// Items 0..24 in grid order (MeasureItem).
extern const std::array<MeasureField, kMeasureItemCount> kMeasureFields;

// The number in the unit of the item's field that text shows; nothing when it shows none
// or item is not an item.
std::optional<float> MeasureTextNumber(int item, const CString& text);

// The numbers the 25 texts show; the field of a text that shows none is 0.
tagMeasureValue MeasureTextValues(const MeasureTexts& texts);
