/*
 * Builds the layout of the system-parameter block from one ordered key list: the constructor drops
 * the keys a model lacks and packs the rest without gaps, so an offset depends on the model and on
 * the keys before it. Reading and writing look a key up in that layout and move its bytes in
 * little-endian order. The protocol text publishes the same offsets, so a reader of the text and
 * the code here agree on where a value lies. The front-panel key table is separate from the block
 * and varies only by the multimeter keys.
 */
#include "tools/instrument-sim/SimParameterLayout.h"

#include "shared/TextTables.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kByte = 1;  // byte keys, list choices, switches, small whole numbers
constexpr int kShort = 2; // levels in screen points, video line numbers
constexpr int kWord = 4;  // the menu id
constexpr int kTime = 8;  // picoseconds (the trigger frequency: millihertz)
constexpr int kMeasureItems = 8;

// A key's name and its width in bytes; the offset is left out because it differs between models.
struct KeySpec {
    std::string key;
    int bytes;
};

// Appends in the order given, and that order becomes the byte order of the block.
void AddKeys(std::vector<KeySpec>& keys, std::string_view prefix,
             std::initializer_list<std::pair<const char*, int>> suffixes) {
    for (const auto& [suffix, bytes] : suffixes) {
        keys.push_back({std::string(prefix) + suffix, bytes});
    }
}

// All five CH1 switches come before the first CH2 switch, so the two channels are not interleaved.
void AddChannelSwitches(std::vector<KeySpec>& keys) {
    for (const char* channel : {"VERT-CH1-", "VERT-CH2-"}) {
        AddKeys(keys, channel,
                {{"20MHZ", kByte},
                 {"COUP", kByte},
                 {"FINE", kByte},
                 {"PROBE", kByte},
                 {"RPHASE", kByte}});
    }
}

// Adds 20 keys per channel: 13 of one byte, 4 of two and 3 of eight, which makes 45 bytes a
// channel and 90 in all.
void AddAlternateTrigger(std::vector<KeySpec>& keys) {
    for (const char* channel : {"TRIG-SWAP-CH1-", "TRIG-SWAP-CH2-"}) {
        AddKeys(keys, channel,
                {{"TYPE", kByte},         {"MODE", kByte},          {"COUP", kByte},
                 {"EDGE-SLOPE", kByte},   {"VIDEO-NEG", kByte},     {"VIDEO-PAL", kByte},
                 {"VIDEO-SYN", kByte},    {"VIDEO-LINE", kShort},   {"PULSE-NEG", kByte},
                 {"PULSE-WHEN", kByte},   {"PULSE-TIME", kTime},    {"VPOS", kShort},
                 {"OVERTIME-NEG", kByte}, {"OVERTIME-TIME", kTime}, {"SLOPE-SET", kByte},
                 {"SLOPE-WIN", kByte},    {"SLOPE-V1", kShort},     {"SLOPE-V2", kShort},
                 {"SLOPE-WHEN", kByte},   {"SLOPE-TIME", kTime}});
    }
}

void AddMeasureItems(std::vector<KeySpec>& keys) {
    for (int n = 1; n <= kMeasureItems; ++n) {
        // Numbering starts at 1, and the source comes before the item itself: "MEASURE-ITEM1-SRC",
        // then "MEASURE-ITEM1".
        const std::string item = "MEASURE-ITEM" + std::to_string(n);
        keys.push_back({item + "-SRC", kByte});
        keys.push_back({item, kByte});
    }
}

// Every key in block order.
const std::vector<KeySpec>& KeySpecs() {
    // Built on the first call and shared by all layouts afterwards; C++ makes this initialization
    // thread-safe. Adding, moving or resizing an entry shifts the offset of each key behind it.
    static const std::vector<KeySpec> keys = [] {
        std::vector<KeySpec> all;
        AddKeys(all, "",
                {{"CONTROL-TYPE", kByte},
                 {"DISPLAY-FORMAT", kByte},
                 {"DISPLAY-PERSIST", kByte},
                 {"DISPLAY-MODE", kByte},
                 {"DISPLAY-CONTRAST", kByte},
                 {"DISPLAY-MAXCONTRAST", kByte},
                 {"DISPLAY-GRID-KIND", kByte},
                 {"DISPLAY-GRID-BRIGHT", kByte},
                 {"DISPLAY-MAXGRID-BRIGHT", kByte},
                 {"ACQURIE-AVG-CNT", kByte},
                 {"ACQURIE-MODE", kByte},
                 {"ACQURIE-TYPE", kByte},
                 {"ACQURIE-STORE-DEPTH", kByte}});
        AddChannelSwitches(all);
        AddKeys(all, "VERT-",
                {{"CH1-POS", kShort},
                 {"CH2-POS", kShort},
                 {"CH1-DISP", kByte},
                 {"CH2-DISP", kByte},
                 {"CH1-VB", kByte},
                 {"CH1-CNT-FINE", kByte},
                 {"CH2-VB", kByte},
                 {"CH2-CNT-FINE", kByte}});
        AddKeys(all, "MATH-",
                {{"DISP", kByte},
                 {"MODE", kByte},
                 {"FFT-SRC", kByte},
                 {"FFT-WIN", kByte},
                 {"FFT-FACTOR", kByte},
                 {"FFT-DB", kByte}});
        AddKeys(all, "TRIG-",
                {{"TYPE", kByte},       {"MODE", kByte},         {"COUP", kByte},
                 {"EDGE-SLOPE", kByte}, {"SRC", kByte},          {"VIDEO-NEG", kByte},
                 {"VIDEO-PAL", kByte},  {"VIDEO-SYN", kByte},    {"PULSE-NEG", kByte},
                 {"PULSE-WHEN", kByte}, {"VPOS", kShort},        {"VIDEO-LINE", kShort},
                 {"HOLDTIME", kTime},   {"HOLDTIME-MIN", kTime}, {"HOLDTIME-MAX", kTime},
                 {"FREQUENCY", kTime},  {"PULSE-TIME", kTime},   {"STATE", kByte},
                 {"SLOPE-SET", kByte},  {"SLOPE-WIN", kByte},    {"SLOPE-WHEN", kByte},
                 {"SLOPE-V1", kShort},  {"SLOPE-V2", kShort},    {"SLOPE-TIME", kTime}});
        AddAlternateTrigger(all);
        // These two trigger keys follow the alternate-trigger keys in the block, so they cannot be
        // merged into the "TRIG-" list above without moving bytes.
        AddKeys(all, "TRIG-", {{"OVERTIME-NEG", kByte}, {"OVERTIME-TIME", kTime}});
        AddMeasureItems(all);
        AddKeys(all, "",
                {{"CONTROL-DISP-MENU", kByte},
                 {"CONTROL-MENUID", kWord},
                 {"CONTROL-MUL-WIN", kByte},
                 {"HORIZ-TB", kByte},
                 {"HORIZ-WIN-TB", kByte},
                 {"HORIZ-TRIGTIME", kTime},
                 {"HORIZ-WIN-STATE", kByte}});
        return all;
    }();
    return keys;
}

// Models in neither volts/div family have no alternate trigger.
bool HasAlternateTrigger(int model) {
    constexpr std::array kWithout = {1, 2, 3, 4, 7};
    return std::ranges::find(kWithout, model) == kWithout.end();
}

// The entry models report no display limits and no trigger frequency.
bool IsEntryModel(int model) {
    return model == 0 || model == 1;
}

// Decides which keys take up space. With all keys the block has 241 bytes; a model without the
// alternate trigger loses 90, and an entry model loses 10 (two single bytes and the 8-byte
// frequency). Model 1 is both, so its block has 141 bytes.
bool ModelHoldsKey(int model, std::string_view key) {
    // The longer prefix matters: plain "TRIG-" would also match the ordinary trigger keys.
    if (key.starts_with("TRIG-SWAP-")) {
        return HasAlternateTrigger(model);
    }
    if (key == "DISPLAY-MAXCONTRAST" || key == "DISPLAY-MAXGRID-BRIGHT" ||
        key == "TRIG-FREQUENCY") {
        return !IsEntryModel(model);
    }
    return true;
}

// One front-panel key; positions have gaps, so they are written out and not derived from the table
// index.
struct PanelKey {
    const char* name;
    int position; // the byte that a key press sends
};

// The front-panel keys every model has.
constexpr PanelKey kPanelKeys[] = {
    {"FN-0-KEY", 1},           {"FN-1-KEY", 2},          {"FN-2-KEY", 3},
    {"FN-3-KEY", 4},           {"FN-4-KEY", 5},          {"FN-5-KEY", 6},
    {"FN-6-KEY", 7},           {"FN-7-KEY", 8},          {"MENU-SR-KEY", 10},
    {"MENU-UTILITY-KEY", 11},  {"MENU-MEASURE-KEY", 12}, {"MENU-CURSOR-KEY", 13},
    {"MENU-ACQUIRE-KEY", 14},  {"MENU-DISPLAY-KEY", 15}, {"CT-HELP-KEY", 16},
    {"CT-DS-KEY", 17},         {"CT-STU-KEY", 18},       {"CT-AUTOSET-KEY", 20},
    {"CT-SINGLESEQ-KEY", 21},  {"CT-RS-KEY", 22},        {"VT-CH1-MENU-KEY", 30},
    {"VT-MATH-MENU-KEY", 31},  {"VT-CH2-MENU-KEY", 32},  {"HZ-MENU-KEY", 33},
    {"TG-MENU-KEY", 34},       {"TG-PHALF-KEY", 35},     {"TG-FORCE-KEY", 36},
    {"TG-PROBECHECK-KEY", 37}, {"VT-CH1-PADD-KEY", 40},  {"VT-CH1-PZERO-KEY", 41},
    {"VT-CH1-PSUB-KEY", 42},   {"VT-CH2-PADD-KEY", 43},  {"VT-CH2-PZERO-KEY", 44},
    {"VT-CH2-PSUB-KEY", 45},   {"VT-CH1-VBADD-KEY", 46}, {"VT-CH1-VBSUB-KEY", 47},
    {"VT-CH2-VBADD-KEY", 48},  {"VT-CH2-VBSUB-KEY", 49}, {"HZ-TBADD-KEY", 50},
    {"HZ-TBSUB-KEY", 51},      {"HZ-PADD-KEY", 52},      {"HZ-PZERO-KEY", 53},
    {"HZ-PSUB-KEY", 54},       {"TG-PADD-KEY", 55},      {"TG-PZERO-KEY", 56},
    {"TG-PSUB-KEY", 57},       {"FN-MUP-KEY", 60},       {"FN-MDOWN-KEY", 61},
    {"FN-MZERO-KEY", 62},      {"FN-MLEFT-KEY", 63},     {"FN-MRIGHT-KEY", 64},
};

// The multimeter keys of the model with a multimeter (model 12).
constexpr PanelKey kMultimeterKeys[] = {
    {"MENU-DMMVOLT-KEY", 70},  {"MENU-DMMOHM-KEY", 71},   {"MENU-DMMCONT-KEY", 72},
    {"MENU-DMMCRUU-KEY", 73},  {"MENU-DMMDIODE-KEY", 74}, {"MENU-DMMCAP-KEY", 75},
    {"CTL-SWIDSODMM-KEY", 76}, {"CT-MENUONOFF-KEY", 77},
};
// Only this model's table holds "CT-MENUONOFF-KEY"; with the other tables, "FN-0-KEY" is the key
// that hides the menu in SimFrontPanel.
constexpr int kMultimeterModel = 12;

// Writes one line per key, such as "FN-0-KEY 1", the form that the SimFrontPanel constructor
// splits at the space.
void AppendPanelKeys(std::string& text, std::span<const PanelKey> keys) {
    for (const PanelKey& key : keys) {
        text += std::string(key.name) + " " + std::to_string(key.position) + "\n";
    }
}

// Moves the value's top bit up to bit 63 and shifts back arithmetically, which copies the sign
// downwards. For length 2 the shift is 48, so 0xFFFB becomes -5; for length 8 it is 0. The length
// must be 1 to 8, because a shift by 64 is undefined.
std::int64_t SignExtended(std::uint64_t bits, int length) {
    const int unusedBits = 64 - 8 * length;
    return static_cast<std::int64_t>(bits << unusedBits) >> unusedBits;
}

// A value may end exactly at the end of the block. Read and Write both ask this first, so a block
// shorter than the layout is never accessed past its end.
bool Fits(const SimParameterLayout::Place& place, std::size_t blockBytes) {
    return static_cast<std::size_t>(place.offset + place.length) <= blockBytes;
}

} // namespace

// A model index out of range falls back to kDefaultModel, so the layout is always that of an
// existing model.
SimParameterLayout::SimParameterLayout(int model)
    : m_model(model >= 0 && model < kModelCount ? model : kDefaultModel) {
    for (const KeySpec& spec : KeySpecs()) {
        if (ModelHoldsKey(m_model, spec.key)) {
            // The running total is the new key's offset, so it must be stored before the key's
            // width is added. On model 8 "VERT-CH1-POS" lands at 23; on model 0, which lacks two
            // earlier one-byte keys, at 21.
            m_places.push_back({spec.key, m_blockBytes, spec.bytes});
            m_blockBytes += spec.bytes;
        }
    }
}

// Lists the keys of all models together, so a given model's layout may not find each of them.
std::vector<std::string> SimParameterLayout::AllKeys() {
    std::vector<std::string> keys;
    for (const KeySpec& spec : KeySpecs()) {
        keys.push_back(spec.key);
    }
    return keys;
}

std::string SimParameterLayout::ModelName(int model) {
    return MachineTypeName(model).GetString();
}

// The pointer refers to an element of m_places and is valid only as long as this layout lives;
// null means the model lacks the key.
const SimParameterLayout::Place* SimParameterLayout::Find(std::string_view key) const {
    const auto place = std::ranges::find(m_places, key, &Place::key);
    return place == m_places.end() ? nullptr : &*place;
}

// Gives no value both for a key the model lacks and for one that does not fit in the block, so
// callers cannot tell the two apart.
std::optional<std::int64_t> SimParameterLayout::Read(std::span<const unsigned char> block,
                                                     std::string_view key) const {
    const Place* place = Find(key);
    if (place == nullptr || !Fits(*place, block.size())) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    // Starts at the highest address because the most significant byte is stored last: the bytes 34
    // 12 give 0x1234.
    for (int i = place->length - 1; i >= 0; --i) {
        bits = (bits << 8) | block[static_cast<std::size_t>(place->offset + i)];
    }
    // One-byte values are unsigned, so 200 stays 200; wider ones are signed, so the bytes FB FF
    // give -5.
    return place->length == 1 ? static_cast<std::int64_t>(bits) : SignExtended(bits, place->length);
}

// Does nothing when the key is absent or does not fit. A value too wide for its key loses its
// upper bytes without notice: 300 written to a one-byte key is stored as 44.
void SimParameterLayout::Write(std::span<unsigned char> block, std::string_view key,
                               std::int64_t value) const {
    const Place* place = Find(key);
    if (place == nullptr || !Fits(*place, block.size())) {
        return;
    }
    // As unsigned bits a negative value keeps its two's complement pattern, so -5 in a two-byte
    // key is stored as FB FF and Read returns -5 again.
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < place->length; ++i) {
        block[static_cast<std::size_t>(place->offset + i)] = static_cast<unsigned char>(bits);
        bits >>= 8;
    }
}

// After the header lines each key gets its name, offset and length, for example "CONTROL-TYPE 0
// 1". BLOCK carries the total size, which equals the last key's offset plus its length.
std::string SimParameterLayout::ProtocolText() const {
    std::string text = "KALVENN-PARAMS 1\n# System-parameter block of the simulated " +
                       ModelName(m_model) + "\nMODEL " + ModelName(m_model) + "\nBLOCK " +
                       std::to_string(m_blockBytes) + "\n";
    for (const Place& place : m_places) {
        text += place.key + " " + std::to_string(place.offset) + " " +
                std::to_string(place.length) + "\n";
    }
    return text;
}

// The first word of the header must stay equal to the one SimFrontPanel skips, or the header would
// be read as a key at position 1.
std::string SimParameterLayout::KeyProtocolText() const {
    std::string text = "KALVENN-KEYS 1\n";
    AppendPanelKeys(text, kPanelKeys);
    if (m_model == kMultimeterModel) {
        AppendPanelKeys(text, kMultimeterKeys);
    }
    return text;
}
