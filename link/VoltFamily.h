// The two volts/div families of the instrument models: fine volts/div steps below the
// coarse value (model types 0, 5, 12) or above it (6, 8, 9, 11). Every other type, in
// range or not, is in neither family and has no fine volts/div.
#pragma once

enum class VoltFamily { None, FineBelow, FineAbove };

inline VoltFamily VoltFamilyOf(int modelType) {
    switch (modelType) {
    case 0:
    case 5:
    case 12:
        return VoltFamily::FineBelow;
    case 6:
    case 8:
    case 9:
    case 11:
        return VoltFamily::FineAbove;
    default:
        return VoltFamily::None;
    }
}
