#include "libs/halvenor/ChoiceLists.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace halvenor {
namespace {

// ---- Global lists: every choice of every model, by global index. ----

constexpr ChoiceName kAvgNames[] = {"4", "8", "16", "32", "64", "128", "256"};

// Store depths as the depth reader understands them (upper-case K and M).
constexpr ChoiceName kDepthNames[] = {"4K", "20K", "40K", "512K", "1M"};

constexpr ChoiceName kAcTypeNames[] = {
    {"Real Time", "实时采集"},
    {"Equal", "等效采集"},
};

constexpr ChoiceName kFftFactorNames[] = {"x1", "x2", "x5", "x10"};

constexpr ChoiceName kFftWindowNames[] = {"Hanning", "Flattop", "Rectangular"};

constexpr ChoiceName kMeasureItemNames[] = {
    {"NONE", "无"},       {"FREQUENCY", "频率"}, {"PERIOD", "周期"},    {"MEAN", "平均值"},
    {"PK2PK", "峰峰值"},  {"CRMS", "均方根"},    {"MINIMUM", "最小值"}, {"MAXIMUM", "最大值"},
    {"RISE", "上升时间"}, {"FALL", "下降时间"},  {"PWIDTH", "正频宽"},  {"NWIDTH", "负频宽"},
};

constexpr ChoiceName kMeasureSourceNames[] = {"CH1", "CH2"};

// Position 3 is the spectrum in every model.
constexpr ChoiceName kMathModeNames[] = {"CH1+CH2", "CH1-CH2", "CH2-CH1", "FFT"};

// Persistence: "AUTO" keeps none, "INF" keeps every trace.
constexpr ChoiceName kPersistNames[] = {"AUTO", "0.1s", "0.2s", "0.3s", "0.4s", "0.5s", "0.6s",
                                        "0.7s", "0.8s", "0.9s", "1s",   "2s",   "3s",   "4s",
                                        "5s",   "6s",   "7s",   "8s",   "9s",   "INF"};

// Probe factor of position i: 10^i.
constexpr ChoiceName kProbeNames[] = {"1X", "10X", "100X", "1000X"};

// Trigger types; 5 is the alternate trigger.
constexpr ChoiceName kTrigTypeNames[] = {
    {"EDGE", "边沿"},  {"VIDEO", "视频"},    {"PULSE", "脉冲"},
    {"SLOPE", "斜率"}, {"OVERTIME", "超时"}, {"SWAP", "交替"},
};
// The alternate trigger's own types, numbered 0 to 3 as the instrument keeps them for
// each channel: no slope and no nested alternate trigger.
constexpr ChoiceName kSwapTrigTypeNames[] = {
    {"EDGE", "边沿"}, {"VIDEO", "视频"}, {"PULSE", "脉冲"}, {"OVERTIME", "超时"}};

// Time/div, 4 ns to 40 s: the value of position i is the time-base step i + 1. Every
// mantissa is an integer, so the unit reader gives the step exactly.
constexpr ChoiceName kTimeDivNames[] = {
    "4ns",  "8ns",   "20ns",  "40ns",  "80ns",  "200ns", "400ns", "800ns", "2us", "4us",  "8us",
    "20us", "40us",  "80us",  "200us", "400us", "800us", "2ms",   "4ms",   "8ms", "20ms", "40ms",
    "80ms", "200ms", "400ms", "800ms", "2s",    "4s",    "8s",    "20s",   "40s",
};

constexpr ChoiceName kTrigCoupNames[] = {
    {"DC", "直流"},        {"AC", "交流"},        {"NOISEREJ", "噪音抑制"},
    {"HFREJ", "高频抑制"}, {"LFREJ", "低频抑制"},
};

// Trigger sources: 0 CH1, 1 CH2, 2 EXT, 3 EXT/5, 4 the mains. The video, pulse, slope and
// overtime triggers take one of the first four, under the same numbers, so that their
// lists and this one mean the same source by the same global index.
constexpr ChoiceName kTrigSourceNames[] = {"CH1", "CH2", "EXT", "EXT/5", {"LINE", "市电"}};
constexpr auto kTypeSourceNames = std::span(kTrigSourceNames).first<4>();

// Run states, the same texts in both languages. Positions 0 and 5 are the two stopped
// states (the run key starts the instrument from them); callers compare the texts.
constexpr ChoiceName kRunStateNames[] = {"STOP",   "Ready", "Armed", "Auto",
                                         "Trig'd", "Astop", "Scan"};

// Video sync: all fields, all lines, one line number, odd fields, even fields.
constexpr ChoiceName kVideoSyncNames[] = {
    {"FIELD", "所有场"}, {"LINE", "扫描线"}, {"LINENUM", "线数"},
    {"ODD", "奇数场"},   {"EVEN", "偶数场"},
};

// Pulse-width and slope-time conditions.
constexpr ChoiceName kTrigWhenNames[] = {
    {"EQUAL", "＝"},
    {"NOTEQUAL", "≠"},
    {"OUTSIDE", ">"},
    {"INSIDE", "<"},
};

// Volts/div at probe factor 1, 2 mV to 10 V: the value of position i is the volts/div
// step i + 1. No blanks and no suffix: the unit reader takes the text as it stands.
constexpr ChoiceName kVoltDivNames[] = {"2mV",   "5mV",   "10mV", "20mV", "50mV", "100mV",
                                        "200mV", "500mV", "1V",   "2V",   "5V",   "10V"};

constexpr ChoiceName kVertCoupNames[] = {
    {"DC", "直流"},
    {"AC", "交流"},
    {"GND", "接地"},
};

// ---- What a model shows: global indexes in UI order. ----

using Shown = std::span<const int>;

template <std::size_t N> constexpr std::array<int, N> FirstIndexes() {
    std::array<int, N> indexes{};
    for (std::size_t i = 0; i < N; ++i) {
        indexes[i] = static_cast<int>(i);
    }
    return indexes;
}

template <std::size_t N> constexpr std::array<int, N> AllOf(const ChoiceName (&)[N]) {
    return FirstIndexes<N>();
}

constexpr auto kAvgTo128 = FirstIndexes<6>();
constexpr auto kAvgAll = AllOf(kAvgNames);
constexpr auto kDepthShort = FirstIndexes<3>(); // 4K, 20K, 40K
constexpr int kDepthSparse[] = {0, 2, 4};       // 4K, 40K, 1M
constexpr auto kDepthTo512K = FirstIndexes<4>();
constexpr auto kDepthAll = AllOf(kDepthNames);
constexpr auto kAcTypeAll = AllOf(kAcTypeNames);
constexpr auto kFftFactorAll = AllOf(kFftFactorNames);
constexpr auto kFftWindowAll = AllOf(kFftWindowNames);
constexpr auto kMeasureItemAll = AllOf(kMeasureItemNames);
constexpr auto kMeasureSourceAll = AllOf(kMeasureSourceNames);
constexpr auto kMathModeAll = AllOf(kMathModeNames);
constexpr auto kPersistAll = AllOf(kPersistNames);
constexpr int kPersistCoarse[] = {0, 2, 5, 10, 11, 14, 19}; // AUTO, 0.2s, 0.5s, 1s, 2s, 5s, INF
constexpr auto kProbeAll = AllOf(kProbeNames);
constexpr auto kSwapTrigTypeAll = AllOf(kSwapTrigTypeNames);
constexpr auto kTimeDivTo20s = FirstIndexes<30>();
constexpr auto kTimeDivAll = AllOf(kTimeDivNames);
constexpr auto kTrigCoupAll = AllOf(kTrigCoupNames);
constexpr int kTrigCoupNoNoiseRej[] = {0, 1, 3, 4};
constexpr auto kTypeSourceAll = FirstIndexes<kTypeSourceNames.size()>();
constexpr auto kTrigSourceAll = AllOf(kTrigSourceNames);
constexpr auto kRunStateAll = AllOf(kRunStateNames);
constexpr auto kVideoSyncAll = AllOf(kVideoSyncNames);
constexpr auto kTrigTypeAll = AllOf(kTrigTypeNames);
constexpr auto kTrigWhenAll = AllOf(kTrigWhenNames);
constexpr int kTrigWhenNoNotEqual[] = {0, 2, 3};
constexpr auto kVoltDivTo5V = FirstIndexes<11>();
constexpr auto kVoltDivAll = AllOf(kVoltDivNames);
constexpr auto kVertCoupAll = AllOf(kVertCoupNames);

// The lists of one family of models; a field left out shows the usual choices.
struct Profile {
    Shown acAvg = kAvgTo128;
    Shown acDepth = kDepthAll;
    Shown acType = kAcTypeAll;
    Shown fftFactor = kFftFactorAll;
    Shown fftWindow = kFftWindowAll;
    Shown measureItem = kMeasureItemAll;
    Shown measureSource = kMeasureSourceAll;
    Shown mathMode = kMathModeAll;
    Shown persist = kPersistAll;
    Shown probe = kProbeAll;
    Shown swapTrigType = kSwapTrigTypeAll;
    Shown timeDiv = kTimeDivAll;
    Shown trigCoup = kTrigCoupAll;
    Shown overtimeSource = kTypeSourceAll;
    Shown pulseSource = kTypeSourceAll;
    Shown slopeSource = kTypeSourceAll;
    Shown trigSource = kTrigSourceAll;
    Shown runState = kRunStateAll;
    Shown videoSync = kVideoSyncAll;
    Shown trigType = kTrigTypeAll;
    Shown videoSource = kTypeSourceAll;
    Shown trigWhen = kTrigWhenAll;
    Shown voltDiv = kVoltDivAll;
    Shown vertCoup = kVertCoupAll;
    Shown windowTimeDiv = kTimeDivAll;
};

// Entry models: short memory, volts/div up to 5 V, time/div up to 20 s, fewer
// persistence times. Every model shows all trigger types: the editors compare the
// trigger type's UI position with the type numbers.
constexpr Profile kEntryProfile{
    .acDepth = kDepthShort,
    .persist = kPersistCoarse,
    .timeDiv = kTimeDivTo20s,
    .trigCoup = kTrigCoupNoNoiseRej,
    .trigWhen = kTrigWhenNoNotEqual,
    .voltDiv = kVoltDivTo5V,
    .windowTimeDiv = kTimeDivTo20s,
};

// Basic models: three depths up to 1M, the window time/div up to 20 s.
constexpr Profile kBasicProfile{
    .acDepth = kDepthSparse,
    .trigWhen = kTrigWhenNoNotEqual,
    .windowTimeDiv = kTimeDivTo20s,
};

// Middle models: depths up to 512K.
constexpr Profile kMiddleProfile{
    .acDepth = kDepthTo512K,
};

// Full models: everything, averaging up to 256.
constexpr Profile kFullProfile{
    .acAvg = kAvgAll,
};

struct ModelEntry {
    std::string_view name;
    const Profile* profile;
};

// "Roroz-502" has no configuration.
constexpr ModelEntry kModels[] = {
    {"Roroz-102", &kEntryProfile},  {"Roroz-104", &kEntryProfile},  {"Roroz-202", &kBasicProfile},
    {"Roroz-204", &kBasicProfile},  {"Roroz-206", &kBasicProfile},  {"Roroz-302", &kMiddleProfile},
    {"Roroz-304", &kMiddleProfile}, {"Roroz-306", &kMiddleProfile}, {"Roroz-402", &kFullProfile},
    {"Roroz-404", &kFullProfile},   {"Roroz-504", &kFullProfile},   {"Roroz-900", &kFullProfile},
};

struct ListEntry {
    std::string_view key;
    std::span<const ChoiceName> names;
    Shown Profile::*shown;
};

constexpr ListEntry kLists[] = {
    {"ACAVG", kAvgNames, &Profile::acAvg},
    {"ACDEPTH", kDepthNames, &Profile::acDepth},
    {"ACTYPE", kAcTypeNames, &Profile::acType},
    {"FFTFACTOR", kFftFactorNames, &Profile::fftFactor},
    {"FFTWIN", kFftWindowNames, &Profile::fftWindow},
    {"MSITEM", kMeasureItemNames, &Profile::measureItem},
    {"MSSRC", kMeasureSourceNames, &Profile::measureSource},
    {"MTMODE", kMathModeNames, &Profile::mathMode},
    {"PERSIST", kPersistNames, &Profile::persist},
    {"PROBE", kProbeNames, &Profile::probe},
    {"SWAPTGTYPE", kSwapTrigTypeNames, &Profile::swapTrigType},
    {"TB", kTimeDivNames, &Profile::timeDiv},
    {"TGCOUP", kTrigCoupNames, &Profile::trigCoup},
    {"TGOVERTSRC", kTypeSourceNames, &Profile::overtimeSource},
    {"TGPLUESRC", kTypeSourceNames, &Profile::pulseSource},
    {"TGSLOPESRC", kTypeSourceNames, &Profile::slopeSource},
    {"TGSRC", kTrigSourceNames, &Profile::trigSource},
    {"TGSTATE", kRunStateNames, &Profile::runState},
    {"TGSYN", kVideoSyncNames, &Profile::videoSync},
    {"TGTYPE", kTrigTypeNames, &Profile::trigType},
    {"TGVIDEOSRC", kTypeSourceNames, &Profile::videoSource},
    {"TGWHEN", kTrigWhenNames, &Profile::trigWhen},
    {"VBASE", kVoltDivNames, &Profile::voltDiv},
    {"VCOUP", kVertCoupNames, &Profile::vertCoup},
    {"WINTB", kTimeDivNames, &Profile::windowTimeDiv},
};

constexpr auto kKeys = [] {
    std::array<std::string_view, std::size(kLists)> keys{};
    std::ranges::transform(kLists, keys.begin(), &ListEntry::key);
    return keys;
}();

constexpr const ListEntry* FindList(std::string_view key) {
    const auto* it = std::ranges::find(kLists, key, &ListEntry::key);
    return it == std::end(kLists) ? nullptr : it;
}

constexpr const ModelEntry* FindModel(std::string_view model) {
    const auto* it = std::ranges::find(kModels, model, &ModelEntry::name);
    return it == std::end(kModels) ? nullptr : it;
}

// ---- Checks of the tables, at compile time. ----

constexpr bool NonEmptyTexts(std::span<const ChoiceName> names) {
    return !names.empty() && std::ranges::all_of(names, [](const ChoiceName& name) {
        return std::string_view(name.english).size() > 0 &&
               std::string_view(name.chinese).size() > 0;
    });
}

// Non-empty, every index inside the global list, none twice.
constexpr bool WellFormed(Shown shown, std::size_t globalCount) {
    if (shown.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] < 0 || static_cast<std::size_t>(shown[i]) >= globalCount) {
            return false;
        }
        if (std::ranges::find(shown.first(i), shown[i]) != shown.first(i).end()) {
            return false;
        }
    }
    return true;
}

constexpr bool ListsWellFormed() {
    return std::ranges::is_sorted(kKeys) && std::ranges::adjacent_find(kKeys) == kKeys.end() &&
           std::ranges::all_of(kLists, [](const ListEntry& list) {
               return NonEmptyTexts(list.names) &&
                      std::ranges::all_of(kModels, [&list](const ModelEntry& model) {
                          return WellFormed(model.profile->*list.shown, list.names.size());
                      });
           });
}

// Every model shows the list from its first global entry on, without gaps: UI index and
// global index agree.
constexpr bool ShownFromFirst(std::string_view key) {
    const ListEntry* list = FindList(key);
    return list != nullptr && std::ranges::all_of(kModels, [list](const ModelEntry& model) {
               const Shown shown = model.profile->*list->shown;
               for (std::size_t i = 0; i < shown.size(); ++i) {
                   if (shown[i] != static_cast<int>(i)) {
                       return false;
                   }
               }
               return true;
           });
}

// Every model shows the list's first global entry first.
constexpr bool StartsAtFirst(std::string_view key) {
    const ListEntry* list = FindList(key);
    return list != nullptr && std::ranges::all_of(kModels, [list](const ModelEntry& model) {
               return (model.profile->*list->shown).front() == 0;
           });
}

constexpr bool WindowTimeDivWithinTimeDiv() {
    return std::ranges::all_of(kModels, [](const ModelEntry& model) {
        return model.profile->windowTimeDiv.size() <= model.profile->timeDiv.size();
    });
}

static_assert(std::size(kLists) == 25);
static_assert(ListsWellFormed());
// Positions that carry a meaning of their own (scale steps, probe factors, sources, the
// spectrum mode, the stopped run states) mean the same in every model; position 0 of the
// store depths is the shortest depth.
static_assert(ShownFromFirst("VBASE") && ShownFromFirst("TB") && ShownFromFirst("WINTB"));
static_assert(ShownFromFirst("PROBE") && ShownFromFirst("TGSRC") && ShownFromFirst("MTMODE"));
static_assert(ShownFromFirst("TGSTATE") && ShownFromFirst("ACTYPE"));
static_assert(ShownFromFirst("TGVIDEOSRC") && ShownFromFirst("TGPLUESRC") &&
              ShownFromFirst("TGSLOPESRC") && ShownFromFirst("TGOVERTSRC"));
static_assert(StartsAtFirst("ACDEPTH"));
static_assert(WindowTimeDivWithinTimeDiv());

} // namespace

std::span<const std::string_view> ChoiceListKeys() {
    return kKeys;
}

std::span<const ChoiceName> GlobalChoices(std::string_view key) {
    const ListEntry* list = FindList(key);
    return list == nullptr ? std::span<const ChoiceName>() : list->names;
}

bool HasModelChoices(std::string_view model) {
    return FindModel(model) != nullptr;
}

std::span<const int> ShownChoices(std::string_view model, std::string_view key) {
    const ModelEntry* entry = FindModel(model);
    const ListEntry* list = FindList(key);
    if (entry == nullptr || list == nullptr) {
        return {};
    }
    return entry->profile->*list->shown;
}

} // namespace halvenor
