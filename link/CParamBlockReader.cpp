/*
 * Decodes a block of instrument settings into the CParamControl model. Tables of rows name a key,
 * the form of its bytes and the setter that takes the value, and ReadInto walks them in a fixed
 * order. NextPlace finds where a key lies in the block; the places are kept in a list by position,
 * not by name, so that a later pass needs no search. Hence the passes that share a list must ask
 * for the same keys in the same order. A key whose bytes do not fit in the block is passed over
 * and its setter is not called.
 */
#include "link/CParamBlockReader.h"

#include "libs/carrowel/CCarrowel.h"
#include "link/CParamControl.h"
#include "shared/SharedState.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace {

// Limits a key to what fits in the 64-bit raw value and in the byte buffer of ReadRaw.
constexpr int kMaxKeyBytes = 8;
// Form::Time values are divided by this: a raw 2500000 becomes 2.5e-6 seconds.
constexpr double kPicosecondsPerSecond = 1e12;
constexpr const char* kChannelPrefixes[2] = {"VERT-CH1-", "VERT-CH2-"};
constexpr const char* kSwapPrefixes[2] = {"TRIG-SWAP-CH1-", "TRIG-SWAP-CH2-"};
constexpr const char* kMeasureItemPrefixes[] = {
    "MEASURE-ITEM1", "MEASURE-ITEM2", "MEASURE-ITEM3", "MEASURE-ITEM4",
    "MEASURE-ITEM5", "MEASURE-ITEM6", "MEASURE-ITEM7", "MEASURE-ITEM8",
};
// ReadClosingKeys uses the position in the prefix list as an index into m_Measure, so the two must
// have the same length.
static_assert(std::size(kMeasureItemPrefixes) == std::extent_v<decltype(CParamControl::m_Measure)>);

// The place list of CarrowelParam's present table: a new, empty list once the table's
// stamp has changed.
std::shared_ptr<CParamBlockReader::PlaceList> CarrowelPlaces() {
    // The list outlives the readers, so one made for a later block of the same table starts with
    // the places already found. After a stamp change a new list is made instead of clearing the
    // old one, because a reader that still holds the old list goes on using it.
    static std::uint64_t s_stamp = 0;
    static auto s_places = std::make_shared<CParamBlockReader::PlaceList>();
    if (CarrowelParam.Stamp() != s_stamp) {
        s_stamp = CarrowelParam.Stamp();
        s_places = std::make_shared<CParamBlockReader::PlaceList>();
    }
    return s_places;
}

} // namespace

// The buffer pointer and the length are taken once, here, so a reader must be made when the block
// it is to read is already in place.
CParamBlockReader::CParamBlockReader()
    : m_block(g_pSysParamBuffer), m_length(g_SysParamLen.load()),
      m_findPlace([](const std::string& key) { return CarrowelParam.DSOdataToPCParam(key); }),
      m_places(CarrowelPlaces()) {}

// Keeps only a pointer to the block, which must outlive the reader. The place list is its own,
// since places from another finder must not mix with those of CarrowelParam.
CParamBlockReader::CParamBlockReader(const char* block, int length, KeyPlaceFinder findPlace)
    : m_block(block), m_length(length), m_findPlace(std::move(findPlace)),
      m_places(std::make_shared<PlaceList>()) {}

// The order of these calls is also the order of the place list. A key added, removed or moved must
// change in the same way for every pass that shares the list, so no step may depend on the values
// read.
void CParamBlockReader::ReadInto(CParamControl& model) {
    // Starts again at the first place, which lets the same reader read more than once.
    m_nextKey = 0;
    ReadLeadingKeys(model);
    model.m_Channel[0].UpdateVoltText();
    model.m_Channel[1].UpdateVoltText();
    ReadChannelKeys(model);
    ReadMathAndTriggerKeys(model);
    ReadAlternateTrigger(model);
    ReadClosingKeys(model);
    // Comes last because the time-base keys are among the closing keys.
    model.m_Timebase.UpdateWinTbText();
}

// Returns the place of the next key in the fixed order. The prefix and suffix matter only while
// the list is being built: in the first pass "VERT-CH1-" and "20MHZ" are joined, looked up and
// stored at position 13, after the 13 leading keys. In later passes position 13 is returned
// whatever the name, so a call left out would give the following keys the places of their
// neighbours.
CParamBlockReader::KeyPlace CParamBlockReader::NextPlace(const char* prefix, const char* suffix) {
    PlaceList& places = *m_places;
    // The list grows by one entry at a time, so equality means that this key has not been looked
    // up yet. A pass also carries on correctly from a list that is only partly filled.
    if (m_nextKey == places.size()) {
        places.push_back(m_findPlace(std::string(prefix) + suffix));
    }
    return places[m_nextKey++];
}

// Fetches the value of one key as a 64-bit number. It returns false and leaves raw alone when
// there is no block, when the place is negative or longer than kMaxKeyBytes, or when it runs past
// the end of the block.
bool CParamBlockReader::ReadRaw(KeyPlace place, Form form, std::int64_t& raw) const {
    if (m_block == nullptr || m_length <= 0) {
        return false;
    }
    const auto [offset, length] = place;
    // The Byte form reads one byte whatever length the place gives, so the range test covers both
    // lengths. In a block of 100 bytes, offset 98 with length 4 is refused even for a Byte, and
    // offset 100 with length 0 is refused because the one byte read would lie outside.
    const std::int64_t readBytes = form == Form::Byte ? 1 : length;
    if (offset < 0 || length < 0 || length > kMaxKeyBytes ||
        std::int64_t{offset} + length > m_length || std::int64_t{offset} + readBytes > m_length) {
        return false;
    }
    if (form == Form::Byte) {
        // The cast fixes the sign whatever the platform's plain char is: a byte of 0xFF is read as
        // -1.
        raw = static_cast<signed char>(m_block[offset]);
        return true;
    }
    // Copied into a zeroed buffer of the full size, so that Combine works on bytes apart from the
    // block and the unused ones are 0.
    std::array<char, kMaxKeyBytes> bytes{};
    std::copy_n(m_block + offset, length, bytes.begin());
    raw = Combine(bytes.data(), length);
    return true;
}

// Returns false with value unchanged when the key cannot be read, so callers can skip the setter.
bool CParamBlockReader::ReadInt(KeyPlace place, Form form, int& value) const {
    std::int64_t raw = 0;
    if (!ReadRaw(place, form, raw)) {
        return false;
    }
    // Keeps the low 32 bits, so 4294967295 and -1 both come out as -1, and a four-byte negative
    // number is right whether or not its sign was extended to 64 bits.
    value = static_cast<int>(static_cast<std::uint32_t>(raw));
    return true;
}

// The raw number is converted by value and not taken as the bit pattern of a float: 250 in the
// Float form becomes 250.0. Only the Time form is scaled.
bool CParamBlockReader::ReadFloat(KeyPlace place, Form form, float& value) const {
    std::int64_t raw = 0;
    if (!ReadRaw(place, form, raw)) {
        return false;
    }
    // Divided as a double and narrowed afterwards, because a picosecond count may have more digits
    // than a float can hold.
    value = form == Form::Time
                ? static_cast<float>(static_cast<double>(raw) / kPicosecondsPerSecond)
                : static_cast<float>(raw);
    return true;
}

// Calls the setter of each row whose value can be read. A row carries one setter, for int or for
// float; setFloat is called without a test when setInt is null, so a row must not leave both null.
void CParamBlockReader::ReadRows(CParamControl& model, std::span<const Row> rows) {
    for (const Row& row : rows) {
        // Taken before the value is read, so that an unreadable key still uses up its position in
        // the list.
        const KeyPlace place = NextPlace("", row.key);
        int whole = 0;
        float real = 0;
        if (row.setInt != nullptr) {
            if (ReadInt(place, row.form, whole)) {
                row.setInt(model, whole);
            }
        } else if (ReadFloat(place, row.form, real)) {
            row.setFloat(model, real);
        }
    }
}

// Works as ReadRows does, but joins a prefix to the suffix of each row and hands the setter an
// index. The index is a channel, 0 or 1, for the vertical and alternate trigger keys and an item,
// 0 to 7, for the measurements; the setters use it to choose an array element or pass it on, so it
// must match the prefix.
void CParamBlockReader::ReadChannelRows(CParamControl& model, const char* prefix, int channel,
                                        std::span<const ChannelRow> rows) {
    for (const ChannelRow& row : rows) {
        const KeyPlace place = NextPlace(prefix, row.suffix);
        int whole = 0;
        float real = 0;
        if (row.setInt != nullptr) {
            if (ReadInt(place, row.form, whole)) {
                row.setInt(model, whole, channel);
            }
        } else if (ReadFloat(place, row.form, real)) {
            row.setFloat(model, real, channel);
        }
    }
}

void CParamBlockReader::ReadLeadingKeys(CParamControl& model) {
    // The lambdas capture nothing and so convert to the plain function pointers of a Row, which
    // lets the table be constexpr. The keys, ACQURIE among them, go to the finder as spelled, so a
    // changed spelling would look up another name.
    static constexpr Row kRows[] = {
        {"CONTROL-TYPE", Form::Int, [](CParamControl& m, int v) { m.m_Sender.SetControlType(v); },
         nullptr},
        {"DISPLAY-FORMAT", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetFormat(v); },
         nullptr},
        {"DISPLAY-PERSIST", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetPersist(v); },
         nullptr},
        {"DISPLAY-MODE", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetMode(v); },
         nullptr},
        {"DISPLAY-CONTRAST", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetContrast(v); }, nullptr},
        {"DISPLAY-MAXCONTRAST", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetMaxContrast(v); }, nullptr},
        {"DISPLAY-GRID-KIND", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetGridKind(v); }, nullptr},
        {"DISPLAY-GRID-BRIGHT", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetGridBright(v); }, nullptr},
        {"DISPLAY-MAXGRID-BRIGHT", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetMaxGridBright(v); }, nullptr},
        {"ACQURIE-AVG-CNT", Form::Byte, [](CParamControl& m, int v) { m.m_Acquire.SetAvgCnt(v); },
         nullptr},
        {"ACQURIE-MODE", Form::Int, [](CParamControl& m, int v) { m.m_Acquire.SetMode(v); },
         nullptr},
        {"ACQURIE-TYPE", Form::Byte, [](CParamControl& m, int v) { m.m_Acquire.SetType(v); },
         nullptr},
        {"ACQURIE-STORE-DEPTH", Form::Byte,
         [](CParamControl& m, int v) { m.m_Acquire.SetStoreDepth(v); }, nullptr},
    };
    ReadRows(model, kRows);
}

// Reads the switches of CH1 and then those of CH2, next the positions of both, then their display
// flags and last their volts bases. By then the probe and fine switches have been passed to the
// channel that SetVoltBase is called on.
void CParamBlockReader::ReadChannelKeys(CParamControl& model) {
    static constexpr ChannelRow kSwitches[] = {
        {"20MHZ", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetBw20MHz(v); }, nullptr},
        {"COUP", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetCoup(v); },
         nullptr},
        {"FINE", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetFine(v); },
         nullptr},
        {"PROBE", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetProbe(v); },
         nullptr},
        {"RPHASE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetRPhase(v); }, nullptr},
    };
    // Written with full keys because the channels alternate within the list: both positions come
    // before both display flags, an order that a table run once for each channel would not give.
    static constexpr Row kLevels[] = {
        {"VERT-CH1-POS", Form::Int, [](CParamControl& m, int v) { m.m_Channel[0].SetPos(v); },
         nullptr},
        {"VERT-CH2-POS", Form::Int, [](CParamControl& m, int v) { m.m_Channel[1].SetPos(v); },
         nullptr},
        {"VERT-CH1-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Channel[0].SetDisp(v); },
         nullptr},
        {"VERT-CH2-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Channel[1].SetDisp(v); },
         nullptr},
    };
    for (int channel = 0; channel < 2; ++channel) {
        ReadChannelRows(model, kChannelPrefixes[channel], channel, kSwitches);
    }
    ReadRows(model, kLevels);
    ReadVoltBase(model, 0);
    ReadVoltBase(model, 1);
}

// SetVoltBase needs the base and the fine count together, so the channel keeps both old values if
// either cannot be read.
void CParamBlockReader::ReadVoltBase(CParamControl& model, int channel) {
    // Both places are taken before any reading. Inside the condition below, a failed first read
    // would skip the second NextPlace and shift the places of all later keys by one.
    const KeyPlace voltBasePlace = NextPlace(kChannelPrefixes[channel], "VB");
    const KeyPlace finePlace = NextPlace(kChannelPrefixes[channel], "CNT-FINE");
    int voltBase = 0;
    int fine = 0;
    if (ReadInt(voltBasePlace, Form::Int, voltBase) && ReadInt(finePlace, Form::Int, fine)) {
        model.m_Channel[channel].SetVoltBase(voltBase, fine);
    }
}

// Runs the main table, then the two slope levels, which need a zero level that a table row cannot
// pass, and finally the slope time.
void CParamBlockReader::ReadMathAndTriggerKeys(CParamControl& model) {
    // The Time rows, TRIG-FREQUENCY among them, reach their setters divided by 1e12. TRIG-SRC has
    // to stay in this table, ahead of the slope levels, which depend on the trigger source.
    static constexpr Row kRows[] = {
        {"MATH-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetDisp(v); }, nullptr},
        {"MATH-MODE", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetMode(v); }, nullptr},
        {"MATH-FFT-SRC", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftSrc(v); },
         nullptr},
        {"MATH-FFT-WIN", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftWin(v); },
         nullptr},
        {"MATH-FFT-FACTOR", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftFactor(v); },
         nullptr},
        {"MATH-FFT-DB", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetFftDb(v); }, nullptr},
        {"TRIG-TYPE", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetType(v); }, nullptr},
        {"TRIG-MODE", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetMode(v); }, nullptr},
        {"TRIG-COUP", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetCoup(v); }, nullptr},
        {"TRIG-EDGE-SLOPE", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetEdgeSlope(v); }, nullptr},
        {"TRIG-SRC", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSrc(v); }, nullptr},
        {"TRIG-VIDEO-NEG", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoNeg(v); },
         nullptr},
        {"TRIG-VIDEO-PAL", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoPal(v); },
         nullptr},
        {"TRIG-VIDEO-SYN", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoSyn(v); },
         nullptr},
        {"TRIG-PULSE-NEG", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetPulseNeg(v); },
         nullptr},
        {"TRIG-PULSE-WHEN", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetPulseWhen(v); }, nullptr},
        {"TRIG-VPOS", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetVPos(v); }, nullptr},
        {"TRIG-VIDEO-LINE", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetVideoLine(v); },
         nullptr},
        {"TRIG-HOLDTIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTime(t); }},
        {"TRIG-HOLDTIME-MIN", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTimeMin(t); }},
        {"TRIG-HOLDTIME-MAX", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTimeMax(t); }},
        {"TRIG-FREQUENCY", Form::Time, nullptr,
         [](CParamControl& m, float f) { m.m_Trigger.SetFrequency(f); }},
        {"TRIG-PULSE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetPulseTime(t); }},
        {"TRIG-STATE", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetState(v); },
         nullptr},
        {"TRIG-SLOPE-SET", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSlopeSet(v); },
         nullptr},
        {"TRIG-SLOPE-WIN", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSlopeWin(v); },
         nullptr},
        {"TRIG-SLOPE-WHEN", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetSlopeWhen(v); }, nullptr},
    };
    // A table of its own, since the slope time follows the levels in the key order.
    static constexpr Row kSlopeTime[] = {
        {"TRIG-SLOPE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetSlopeTime(t); }},
    };
    ReadRows(model, kRows);
    ReadSlopeLevels(model);
    ReadRows(model, kSlopeTime);
}

// Passes each slope level on with the zero level of the trigger source's channel: source 0 takes
// sZeroLevel[0], source 1 takes sZeroLevel[1], and any other source takes 0. Source and zero
// levels are read from g_wfmParam as they stand once the channel keys and the main trigger table
// have been handled.
void CParamBlockReader::ReadSlopeLevels(CParamControl& model) {
    short zero = 0;
    if (g_wfmParam.nTrigSource == 0) {
        zero = g_wfmParam.sZeroLevel[0];
    } else if (g_wfmParam.nTrigSource == 1) {
        zero = g_wfmParam.sZeroLevel[1];
    }
    int level = 0;
    // NextPlace is evaluated as an argument, before ReadInt can fail, so the position moves on in
    // either case. The V1 key must stay ahead of V2.
    if (ReadInt(NextPlace("", "TRIG-SLOPE-V1"), Form::Int, level)) {
        model.m_Trigger.SetSlopeV1(level, zero);
    }
    if (ReadInt(NextPlace("", "TRIG-SLOPE-V2"), Form::Int, level)) {
        model.m_Trigger.SetSlopeV2(level, zero);
    }
}

// Runs the same 14 rows for CH1 and then for CH2, so the list holds the 14 places of one channel
// followed by those of the other. A new row therefore moves the places of CH2 and of all the
// closing keys.
void CParamBlockReader::ReadAlternateTrigger(CParamControl& model) {
    static constexpr ChannelRow kRows[] = {
        {"TYPE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapType(v, ch); }, nullptr},
        {"MODE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapMode(v, ch); }, nullptr},
        {"COUP", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapCoup(v, ch); }, nullptr},
        {"EDGE-SLOPE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapEdgeSlope(v, ch); }, nullptr},
        {"VIDEO-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoNeg(v, ch); }, nullptr},
        {"VIDEO-PAL", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoPal(v, ch); }, nullptr},
        {"VIDEO-SYN", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoSyn(v, ch); }, nullptr},
        {"VIDEO-LINE", Form::Int,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoLine(v, ch); }, nullptr},
        {"PULSE-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapPulseNeg(v, ch); }, nullptr},
        {"PULSE-WHEN", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapPulseWhen(v, ch); }, nullptr},
        {"PULSE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t, int ch) { m.m_Trigger.SetSwapPulseTime(t, ch); }},
        {"VPOS", Form::Int, [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVPos(v, ch); },
         nullptr},
        {"OVERTIME-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapOvertimeNeg(v, ch); }, nullptr},
        {"OVERTIME-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t, int ch) { m.m_Trigger.SetSwapOvertimeTime(t, ch); }},
    };
    for (int channel = 0; channel < 2; ++channel) {
        ReadChannelRows(model, kSwapPrefixes[channel], channel, kRows);
    }
}

// Reads the overtime trigger, the eight measurement items and then the control and time-base keys,
// which end the key order.
void CParamBlockReader::ReadClosingKeys(CParamControl& model) {
    static constexpr Row kOvertime[] = {
        {"TRIG-OVERTIME-NEG", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetOvertimeNeg(v); }, nullptr},
        {"TRIG-OVERTIME-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetOvertimeTime(t); }},
    };
    // The second suffix is empty because the measurement itself has the bare prefix as its key:
    // item 0 reads "MEASURE-ITEM1-SRC" and then "MEASURE-ITEM1".
    static constexpr ChannelRow kMeasureItem[] = {
        {"-SRC", Form::Byte,
         [](CParamControl& m, int v, int item) { m.m_Measure[item].SetItemSrc(v); }, nullptr},
        {"", Form::Byte, [](CParamControl& m, int v, int item) { m.m_Measure[item].SetItem(v); },
         nullptr},
    };
    // HORIZ-TRIGTIME has the Float form, so its setter gets the raw number unscaled, unlike the
    // times of the Time form.
    static constexpr Row kControlAndTimebase[] = {
        {"CONTROL-DISP-MENU", Form::Int,
         [](CParamControl& m, int v) { m.m_Control.SetDispMenu(v); }, nullptr},
        {"CONTROL-MENUID", Form::Int, [](CParamControl& m, int v) { m.m_Control.SetMenuId(v); },
         nullptr},
        {"CONTROL-MUL-WIN", Form::Int, [](CParamControl& m, int v) { m.m_Control.SetMulWin(v); },
         nullptr},
        {"HORIZ-TB", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetTb(v); }, nullptr},
        {"HORIZ-WIN-TB", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetWinTb(v); },
         nullptr},
        {"HORIZ-TRIGTIME", Form::Float, nullptr,
         [](CParamControl& m, float t) { m.m_Timebase.SetTrigTime(t); }},
        {"HORIZ-WIN-STATE", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetWinState(v); },
         nullptr},
    };
    ReadRows(model, kOvertime);
    // Item counts from 0 while the keys count from 1: item 7 goes with "MEASURE-ITEM8" and
    // m_Measure[7].
    for (int item = 0; item < static_cast<int>(std::size(kMeasureItemPrefixes)); ++item) {
        ReadChannelRows(model, kMeasureItemPrefixes[item], item, kMeasureItem);
    }
    ReadRows(model, kControlAndTimebase);
}
