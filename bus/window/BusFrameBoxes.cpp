/*
 * Turns decoded frames into the boxes drawn for them, each with a position, a width and a text.
 * I2CFrameBoxes and SPIFrameBoxes walk the frames in order, choose how many leading bit records
 * form the value, format it with FrameValueText and hand the box to PlaceBox. A tagBoxWalk carries
 * the last value text, the last label and the end of the last box along, so the result for a frame
 * can depend on the frames before it. I2C labels also look one or two frames ahead.
 */
#include "bus/window/BusFrameBoxes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxBinaryDigits = 64;

// The walk over one decode: the value text and the label text live from frame to frame,
// the box cursor is the end of the last box.
struct tagBoxWalk {
    CString strValue;
    CString strLabel;
    int nCursor = 0;
};

int BitRecords(const tagBusFrame& frame) {
    return static_cast<int>(frame.vecBits.size());
}

// The first m records' levels, first most significant.
std::uint64_t ValueOf(const tagBusFrame& frame, int m) {
    std::uint64_t value = 0;
    const int count = std::min(m, BitRecords(frame));
    for (int k = 0; k < count; ++k) {
        // Levels 1, 0, 1 give 5. Beyond 64 records the earliest levels are shifted out and the
        // last 64 remain.
        value = (value << 1) | (frame.vecBits[static_cast<std::size_t>(k)].nLevel != 0 ? 1U : 0U);
    }
    return value;
}

int StartOf(const tagBusFrame& frame, int k) {
    return frame.vecBits[static_cast<std::size_t>(k)].nStart;
}

// Width that covers records 0 ... n - 1 whole.
int CoveringWidth(const tagBusFrame& frame, int n) {
    // Needs n of at least 1. A first start of 100 and a last record at 170 with width 10 give 80.
    const tagBusBit& last = frame.vecBits[static_cast<std::size_t>(n - 1)];
    return last.nStart - StartOf(frame, 0) + last.nWidth;
}

bool IsAddress(const std::vector<tagBusFrame>& frames, std::ptrdiff_t i) {
    // The index is signed so that asking for the frame before frame 0 gives -1 and a plain false.
    // Callers rely on this test running first, before they index frames[i - 1].
    return i >= 0 && static_cast<std::size_t>(i) < frames.size() &&
           frames[static_cast<std::size_t>(i)].strLabel == "Addr:";
}

bool IsClass014(int cls) {
    return cls == 0 || cls == 1 || cls == 4;
}

const tagBusFrame* FrameAt(const std::vector<tagBusFrame>& frames, std::size_t i) {
    return i < frames.size() ? &frames[i] : nullptr;
}

// The label rule: the direction rw and the acknowledge marks of frame marks; without that
// frame the label keeps its text.
void ChooseLabel(tagBoxWalk& walk, int rw, const tagBusFrame* marks) {
    if (marks == nullptr) {
        return;
    }
    if (rw == 0) {
        // The two tests are not mirror images: a mark other than 0 or 1 gives W1 for a write but
        // R2 for a read.
        walk.strLabel = marks->nWriteAck == 1 ? "W2" : "W1";
    } else {
        walk.strLabel = marks->nReadAck == 0 ? "R1" : "R2";
    }
}

void PlaceBox(tagBoxWalk& walk, tagFrameBox& box, std::vector<tagFrameBox>& boxes) {
    // The old cursor must be used before it moves on. With the cursor at 90, a box at 120 of width
    // 80 gets idle start 90 and label position 110, and leaves the cursor at 200.
    box.nIdleFrom = walk.nCursor;
    box.nLabelX = walk.nCursor + 20;
    if (box.bLabel) {
        box.strLabel = walk.strLabel;
    }
    walk.nCursor = box.nStart + box.nWidth;
    boxes.push_back(std::move(box));
}

// The digits of value in base 8, 10 or 16 (upper-case letters), as printf's %llo, %llu
// and %llX write them, without a format string to interpret for each box.
CString Digits(std::uint64_t value, int base) {
    // The longest result is 22 characters, the largest 64-bit value in octal. to_chars writes no
    // terminating zero, so the text is built from an explicit length.
    std::array<char, 24> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, base).ptr;
    std::transform(digits.data(), end, digits.data(), [](char c) {
        return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return CString(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

} // namespace

CString FrameValueText(std::uint64_t value, int m, int radix, const CString& previous) {
    switch (radix) {
    case 0: {
        int digits = 1;
        // Counts the significant digits, at least one for value 0. The bound of 64 also keeps the
        // shift below the width of the type, where it would be undefined.
        while (digits < 64 && (value >> digits) != 0) {
            ++digits;
        }
        // Pads to m digits but never cuts the value: 5 with m 8 gives 00000101, and 300 with m 4
        // keeps its 9 digits.
        const int width = std::max(digits, std::min(m, kMaxBinaryDigits));
        std::string binary(static_cast<std::size_t>(width), '0');
        for (int k = 0; k < digits; ++k) {
            if (((value >> k) & 1U) != 0) {
                binary[static_cast<std::size_t>(width - 1 - k)] = '1';
            }
        }
        return CString(binary);
    }
    case 1:
        return Digits(value, 8);
    case 2:
        return Digits(value, 10);
    case 3:
        return Digits(value, 16);
    default:
        // An unknown radix repeats the text of the box before, which is empty at the start of a
        // walk.
        return previous;
    }
}

std::vector<tagFrameBox> I2CFrameBoxes(const std::vector<tagBusFrame>& frames,
                                       const tagBoxSettings& settings) {
    std::vector<tagFrameBox> boxes;
    boxes.reserve(frames.size());
    tagBoxWalk walk;
    const int a = settings.nAddressBits;
    const int at = settings.nAddressType;
    const int d = settings.nBits;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const tagBusFrame& frame = frames[i];
        const int n = BitRecords(frame);
        // The code below reads record 0. A skipped frame leaves the cursor alone, so the next idle
        // stretch starts at the last box placed.
        if (n == 0) {
            continue;
        }
        tagFrameBox box;
        box.nStart = StartOf(frame, 0);
        if (frame.strLabel == "Stop") {
            box.nWidth = frame.vecBits[0].nWidth;
            box.strText = "T";
            box.bMarkers = false;
            PlaceBox(walk, box, boxes);
            continue;
        }
        CString name = frame.strLabel;
        // An address or data frame with too few records, or a frame with another label, keeps m at
        // 0 and so shows value 0 after its name.
        int m = 0;
        const auto index = static_cast<std::ptrdiff_t>(i);
        if (frame.strLabel == "Addr:" && n >= a) {
            const int cls = frame.nAddrType;
            const bool valueOnly = n == a + 1;
            if (at != 5 && !IsClass014(cls)) {
                // With 7 address bits, both 8 and 9 records give m 7, so the value is the address
                // without the records after it.
                m = valueOnly ? n - 1 : n - 2;
                const bool afterSpecial =
                    IsAddress(frames, index - 1) && IsClass014(frames[i - 1].nAddrType);
                // Behind a class 0, 1 or 4 address the label is left out, because that earlier
                // frame already took its marks from the frame after this one.
                if (!afterSpecial) {
                    box.bLabel = true;
                    ChooseLabel(walk, frame.nRW, FrameAt(frames, i + 1));
                }
            } else if (at != 5) {
                if (cls == 1) {
                    name = "SBit:";
                }
                // Here the value takes one record more than a plain address: with 7 address bits,
                // 8 or 9 records both give m 8.
                m = valueOnly ? n : n - 1;
                if (i + 1 < frames.size()) {
                    box.bLabel = true;
                    const int rw = cls == 0 ? frame.nRW : frames[i + 1].nRW;
                    ChooseLabel(walk, rw, FrameAt(frames, i + 2));
                }
            } else {
                const bool afterTenBit =
                    IsAddress(frames, index - 1) && frames[i - 1].nAddrType == 5;
                if ((cls == 5 || cls == 3) && !afterTenBit) {
                    m = valueOnly ? n - 1 : n - 2;
                    box.bLabel = true;
                    // Class 5 skips one frame to find its marks, since a second address frame can
                    // follow; that one lands in the branch below, without a label.
                    ChooseLabel(walk, frame.nRW, FrameAt(frames, cls == 5 ? i + 2 : i + 1));
                } else {
                    m = valueOnly ? n : n - 1;
                }
            }
            // When records are left out, the box ends where the first of them starts.
            box.nWidth = m < n ? StartOf(frame, m) - StartOf(frame, 0) : CoveringWidth(frame, n);
        } else if (frame.strLabel == "Data:" && n >= d) {
            if (n != d) {
                m = n - 1;
                box.nWidth = StartOf(frame, n - 1) - StartOf(frame, 0);
            } else {
                m = n;
                // With no record left over, the last one counts twice: eight records of width 10
                // starting at 0 give 70 + 20 = 90.
                box.nWidth = StartOf(frame, n - 1) - StartOf(frame, 0) +
                             2 * frame.vecBits[static_cast<std::size_t>(n - 1)].nWidth;
            }
        }
        walk.strValue = FrameValueText(ValueOf(frame, m), m, settings.nRadix, walk.strValue);
        box.strText = name + walk.strValue;
        PlaceBox(walk, box, boxes);
    }
    return boxes;
}

std::vector<tagFrameBox> SPIFrameBoxes(const std::vector<tagBusFrame>& frames,
                                       const tagBoxSettings& settings) {
    std::vector<tagFrameBox> boxes;
    boxes.reserve(frames.size());
    tagBoxWalk walk;
    for (const tagBusFrame& frame : frames) {
        const int n = std::min(frame.nBitCount, BitRecords(frame));
        // Frames shorter than the set word are dropped, while longer ones show all their bits. The
        // test for 0 still matters when nBits is 0, as CoveringWidth needs a record.
        if (n < settings.nBits || n == 0) {
            continue;
        }
        tagFrameBox box;
        box.nStart = StartOf(frame, 0);
        box.nWidth = CoveringWidth(frame, n);
        walk.strValue = FrameValueText(ValueOf(frame, n), n, settings.nRadix, walk.strValue);
        box.strText = CString("Data:") + walk.strValue;
        PlaceBox(walk, box, boxes);
    }
    return boxes;
}
