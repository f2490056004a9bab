/*
 * Writes and reads a bus record through a CArchive as five sections: view, input, analysis, setup
 * and pages. Each section has a Store and a Load function that must name the same fields in the
 * same order and width, because no field tags are written and a mismatch would shift everything
 * after it. Loading checks counts, list indices and fractions as they arrive and throws at the
 * first one out of range. Storing does no such checks.
 */
#include "bus/CBusFileRecord.h"

#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Ends a load for a value that was read but is not allowed. The generic cause sets it apart from
// the endOfFile that LoadInput throws when samples are cut.
[[noreturn]] void Refuse(const char* what) {
    throw CArchiveException(CArchiveException::generic, what);
}

// Gives the loaders the integer as a return value, so it can go straight into an int field or a
// range check.
std::int32_t ReadInt(CArchive& ar) {
    std::int32_t value = 0;
    ar >> value;
    return value;
}

void StoreRect(CArchive& ar, const CRect& rc) {
    // The braces reject a narrowing conversion at compile time: a field widened beyond 32 bits
    // would not build here instead of losing its upper bits.
    ar << std::int32_t{rc.left} << std::int32_t{rc.top} << std::int32_t{rc.right}
       << std::int32_t{rc.bottom};
}

CRect LoadRect(CArchive& ar) {
    // The reads are separate statements because C++ does not fix the order in which function
    // arguments are evaluated; written inside the CRect call they could swap the edges. LoadPoint
    // does the same.
    const int left = ReadInt(ar);
    const int top = ReadInt(ar);
    const int right = ReadInt(ar);
    const int bottom = ReadInt(ar);
    return CRect(left, top, right, bottom);
}

// Cursor positions are pane pixels and always fit 32 bits.
void StorePoint(CArchive& ar, const CPoint& pt) {
    ar << static_cast<std::int32_t>(pt.x) << static_cast<std::int32_t>(pt.y);
}

CPoint LoadPoint(CArchive& ar) {
    const int x = ReadInt(ar);
    const int y = ReadInt(ar);
    return CPoint(x, y);
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

bool IsFraction(double value) {
    // A NaN fails both comparisons and is therefore refused as well.
    return value >= 0.0 && value <= 1.0;
}

void StoreView(CArchive& ar, const CBusFileRecord::View& v) {
    StoreRect(ar, v.rcFrame);
    ar << v.fTimePerDiv << v.fVoltsPerDiv[0] << v.fVoltsPerDiv[1];
    // The ruler end goes before its start, and LoadView reads them in that order.
    ar << std::int32_t{v.nColorPrint} << v.dRulerEnd << v.dRulerStart;
    // No element count is written, so the length of crTag is part of the format: changing it would
    // make stored records unreadable.
    for (COLORREF cr : v.crTag) {
        ar << std::uint32_t{cr};
    }
    ar << v.dPosThreshold << v.dNegThreshold << std::int32_t{v.nThresholdMode};
}

void LoadView(CArchive& ar, CBusFileRecord::View& v) {
    v.rcFrame = LoadRect(ar);
    ar >> v.fTimePerDiv >> v.fVoltsPerDiv[0] >> v.fVoltsPerDiv[1];
    v.nColorPrint = ReadInt(ar);
    ar >> v.dRulerEnd >> v.dRulerStart;
    for (COLORREF& cr : v.crTag) {
        ar >> cr;
    }
    ar >> v.dPosThreshold >> v.dNegThreshold;
    v.nThresholdMode = ReadInt(ar);
}

void StoreInput(CArchive& ar, const CBusFileRecord::Input& in) {
    ar << in.fTimePerDiv << in.fVoltsPerDiv[0] << in.fVoltsPerDiv[1];
    // n counts pairs of bytes. An odd last byte is dropped: 7 bytes give n = 3, and 6 bytes are
    // written.
    const int n = static_cast<int>(in.samples.size() / 2);
    // LoadInput refuses a capacity below n, so a smaller nCapacity is raised to n here.
    ar << std::int32_t{n} << std::int32_t{std::max(n, in.nCapacity)};
    ar.Write(in.samples.data(), 2 * static_cast<std::size_t>(n));
    ar << std::uint32_t{in.crBack} << std::uint32_t{in.crChannel[0]}
       << std::uint32_t{in.crChannel[1]};
    StorePoint(ar, in.ptCursor[0]);
    StorePoint(ar, in.ptCursor[1]);
}

void LoadInput(CArchive& ar, CBusFileRecord::Input& in) {
    ar >> in.fTimePerDiv >> in.fVoltsPerDiv[0] >> in.fVoltsPerDiv[1];
    const int n = ReadInt(ar);
    const int capacity = ReadInt(ar);
    // Rejects a negative n before it is converted to an unsigned size, where it would become huge.
    // Since n <= capacity <= kMaxSamples, one upper test bounds both.
    if (n < 0 || n > capacity || capacity > CBusFileRecord::kMaxSamples) {
        Refuse("bus record: sample count or capacity out of range");
    }
    in.nCapacity = capacity;
    const std::size_t bytes = 2 * static_cast<std::size_t>(n);
    // Compared with the data left before the resize, so a count that the archive cannot back up
    // allocates nothing.
    if (bytes > ar.GetRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile, "bus record: samples cut");
    }
    // Sized to the pairs present, not to the capacity, which is kept only as a number.
    in.samples.resize(bytes);
    ar.Read(in.samples.data(), bytes);
    ar >> in.crBack >> in.crChannel[0] >> in.crChannel[1];
    in.ptCursor[0] = LoadPoint(ar);
    in.ptCursor[1] = LoadPoint(ar);
}

void StoreAnalyse(CArchive& ar, const CBusFileRecord::Analyse& a) {
    ar << a.fTimePerDiv << a.fVoltsPerDiv[0] << a.fVoltsPerDiv[1] << std::uint32_t{a.crBack};
    for (COLORREF cr : a.crTrace) {
        ar << std::uint32_t{cr};
    }
    // The end index is written before the start index, while the fractions below go start first;
    // LoadAnalyse follows both orders.
    ar << std::int32_t{a.nEndIndex} << std::int32_t{a.nStartIndex}
       << std::int32_t{a.nTraceLength[0]} << std::int32_t{a.nTraceLength[1]}
       << std::int32_t{a.nAllocLength};
    ar << a.dStartFraction << a.dEndFraction;
    ar << a.strBusType << a.strLine[0] << a.strLine[1];
    ar << std::int32_t{a.nBits} << std::int32_t{a.nRadix} << a.strRadixName;
    ar << a.strI2CHighPulseWidth << a.strI2CLowPulseWidth << a.strI2CStartBuildTime
       << a.strI2CKeepTime << a.strI2CStopTime;
    ar << std::int32_t{a.nAddressBits} << std::int32_t{a.nAddressType}
       << std::int32_t{a.nI2CDataLevelBase} << std::int32_t{a.nI2CClockLevelBase};
    ar << a.strCPHA << a.strCPOL << a.strSPIHighPulseWidth << a.strSPILowPulseWidth
       << a.strSPIStartBuildTime << std::int32_t{a.nSPILevelBase};
}

void LoadAnalyse(CArchive& ar, CBusFileRecord::Analyse& a) {
    ar >> a.fTimePerDiv >> a.fVoltsPerDiv[0] >> a.fVoltsPerDiv[1] >> a.crBack;
    for (COLORREF& cr : a.crTrace) {
        ar >> cr;
    }
    a.nEndIndex = ReadInt(ar);
    a.nStartIndex = ReadInt(ar);
    for (int& length : a.nTraceLength) {
        length = ReadInt(ar);
    }
    a.nAllocLength = ReadInt(ar);
    // The three lengths are checked together after the last of them is read; 0 is accepted for an
    // empty trace.
    for (int length : {a.nTraceLength[0], a.nTraceLength[1], a.nAllocLength}) {
        if (!InRange(length, 0, CBusFileRecord::kMaxSamples)) {
            Refuse("bus record: trace length out of range");
        }
    }
    ar >> a.dStartFraction >> a.dEndFraction;
    if (!IsFraction(a.dStartFraction) || !IsFraction(a.dEndFraction)) {
        Refuse("bus record: analysis window fraction outside 0 ... 1");
    }
    ar >> a.strBusType >> a.strLine[0] >> a.strLine[1];
    a.nBits = ReadInt(ar);
    // Only these three sizes are accepted, so a new frame size has to be added here before records
    // that use it can be loaded.
    if (a.nBits != 8 && a.nBits != 16 && a.nBits != 32) {
        Refuse("bus record: bits per frame not 8, 16 or 32");
    }
    a.nRadix = ReadInt(ar);
    // The index runs from 0 to kRadixCount - 1, so kRadixCount itself is already refused.
    if (!InRange(a.nRadix, 0, CBusFileRecord::kRadixCount - 1)) {
        Refuse("bus record: radix out of range");
    }
    ar >> a.strRadixName;
    ar >> a.strI2CHighPulseWidth >> a.strI2CLowPulseWidth >> a.strI2CStartBuildTime >>
        a.strI2CKeepTime >> a.strI2CStopTime;
    a.nAddressBits = ReadInt(ar);
    if (a.nAddressBits != 7 && a.nAddressBits != 10) {
        Refuse("bus record: address bits not 7 or 10");
    }
    a.nAddressType = ReadInt(ar);
    if (!InRange(a.nAddressType, 0, CBusFileRecord::kAddressTypeCount - 1)) {
        Refuse("bus record: address type out of range");
    }
    a.nI2CDataLevelBase = ReadInt(ar);
    a.nI2CClockLevelBase = ReadInt(ar);
    ar >> a.strCPHA >> a.strCPOL >> a.strSPIHighPulseWidth >> a.strSPILowPulseWidth >>
        a.strSPIStartBuildTime;
    a.nSPILevelBase = ReadInt(ar);
}

void StoreSetup(CArchive& ar, const CBusFileRecord::Setup& s) {
    ar << s.strBusName << s.strBits << s.strHighPulseWidth << s.strLowPulseWidth << s.strStartTime
       << s.strStopTime << s.strLine[0] << s.strLine[1];
    ar << s.fTimePerDiv << s.strAddressBits;
    // Units and selections are two full loops, one after the other: all unit texts come first,
    // then all indices. LoadSetup has to keep them apart in the same way.
    for (const CString& unit : s.strUnit) {
        ar << unit;
    }
    for (int selection : s.nUnitSelection) {
        ar << std::int32_t{selection};
    }
}

void LoadSetup(CArchive& ar, CBusFileRecord::Setup& s) {
    ar >> s.strBusName >> s.strBits >> s.strHighPulseWidth >> s.strLowPulseWidth >>
        s.strStartTime >> s.strStopTime >> s.strLine[0] >> s.strLine[1];
    ar >> s.fTimePerDiv >> s.strAddressBits;
    for (CString& unit : s.strUnit) {
        ar >> unit;
    }
    for (int& selection : s.nUnitSelection) {
        selection = ReadInt(ar);
    }
}

// Radix and address type are each stored as an index followed by its text, and the flags as 32-bit
// integers. LoadPages checks the two indices and takes texts and flags as they come.
void StorePages(CArchive& ar, const CBusFileRecord::Pages& p) {
    ar << p.strBuildTime << p.strKeepTime << p.strCPOL << p.strCPHA << std::int32_t{p.nShowCPOLCPHA}
       << std::int32_t{p.nShowKeepTime};
    ar << p.strStopTime << std::int32_t{p.nStopTimeEnabled};
    ar << std::int32_t{p.nRadix} << p.strRadixName;
    ar << std::int32_t{p.nAddressType} << p.strAddressType << std::int32_t{p.nAddressTypeEnabled};
    ar << p.strPosThreshold << p.strNegThreshold << std::int32_t{p.nThresholdEditsEnabled}
       << std::int32_t{p.nDefaultAreaChecked} << std::int32_t{p.nCustomAreaChecked};
}

void LoadPages(CArchive& ar, CBusFileRecord::Pages& p) {
    ar >> p.strBuildTime >> p.strKeepTime >> p.strCPOL >> p.strCPHA;
    p.nShowCPOLCPHA = ReadInt(ar);
    p.nShowKeepTime = ReadInt(ar);
    ar >> p.strStopTime;
    p.nStopTimeEnabled = ReadInt(ar);
    p.nRadix = ReadInt(ar);
    // Checked before the text that follows is read; the exception leaves the rest of the archive
    // unread.
    if (!InRange(p.nRadix, 0, CBusFileRecord::kRadixCount - 1)) {
        Refuse("bus record: radix page index out of range");
    }
    ar >> p.strRadixName;
    p.nAddressType = ReadInt(ar);
    if (!InRange(p.nAddressType, 0, CBusFileRecord::kAddressTypeCount - 1)) {
        Refuse("bus record: address type page index out of range");
    }
    ar >> p.strAddressType;
    p.nAddressTypeEnabled = ReadInt(ar);
    ar >> p.strPosThreshold >> p.strNegThreshold;
    p.nThresholdEditsEnabled = ReadInt(ar);
    p.nDefaultAreaChecked = ReadInt(ar);
    p.nCustomAreaChecked = ReadInt(ar);
}

} // namespace

// The order of the sections is the file format. The record should hold only values that Load
// accepts: with nBits at 12, for example, it would be written but refused on reading.
void CBusFileRecord::Store(CArchive& ar) const {
    StoreView(ar, m_view);
    StoreInput(ar, m_input);
    StoreAnalyse(ar, m_analyse);
    StoreSetup(ar, m_setup);
    StorePages(ar, m_pages);
}

void CBusFileRecord::Load(CArchive& ar) {
    // All sections go into a local record that is moved into this object at the end. If the last
    // section throws, the four before it are discarded and the object keeps its former contents.
    CBusFileRecord record;
    LoadView(ar, record.m_view);
    LoadInput(ar, record.m_input);
    LoadAnalyse(ar, record.m_analyse);
    LoadSetup(ar, record.m_setup);
    LoadPages(ar, record.m_pages);
    *this = std::move(record);
}
