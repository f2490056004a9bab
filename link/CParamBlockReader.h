// CParamBlockReader: reads every parameter of the mirrored system-parameter block into
// the settings groups of a CParamControl, in the order of the intake's key table: each
// key is looked up in the connected model's key table (where it lies in the block),
// read in its form and passed to its setter. Between the keys it refreshes the channels'
// volts/div texts (after "ACQURIE-STORE-DEPTH") and the window time/div text (after
// "HORIZ-WIN-STATE"), hands "VERT-CHn-VB" and "VERT-CHn-CNT-FINE" to the volts/div setter
// together, and gives the slope levels the zero level of the trigger source.
//
// Read forms, little-endian: byte = the byte at the offset as a signed value; int = the
// key's bytes as an unsigned number, of which the low 32 bits are taken as a signed int;
// time = the key's bytes as a signed 64-bit number of picoseconds, passed in seconds;
// float = the key's bytes as a signed 64-bit number, passed unscaled.
//
// Key places: every read looks up the same keys in the same order, whatever the block
// holds, so the places are found once and kept in a list in reading order: the first read
// finds each place through the finder and fills the list, every later read takes the
// places from the list and never calls the finder. A reader made with a finder keeps its
// own list for all its reads; the program's reader shares one list, kept while the key
// table of CarrowelParam keeps its stamp (CCarrowel::Stamp) and found again once a model
// selection loads or clears the table. The checks below run on every read against the
// length of the block read.
//
// Threads: the user-interface thread. It takes no lock: the caller holds g_csLock while
// it constructs the reader (which takes the block as it stands) and reads; the program's
// shared place list is read and filled there too.
//
// The block and the key table are untrusted and may disagree (a block loaded from a
// setup file of another length): a key is skipped, exactly like a key the model lacks
// (offset or length -1), unless its offset and length are both 0 or more, the length is
// at most 8, and the bytes it reads (the length, and for the byte form at least one)
// lie inside the block. The setters of a skipped key are not called and its group keeps
// its value; the volts/div setter runs only when both keys of its pair can be read. With
// no block (null, or a length of 0 or less) every key is skipped. A volts/div that the
// channel group refuses leaves its notice there (CChannelSetup::TakeVoltIndexNotice)
// for the caller to show once it has released g_csLock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CParamControl;

class CParamBlockReader {
public:
    // Where a key lies in the block: (offset, length) in bytes, -1 for a key the model
    // lacks.
    using KeyPlace = std::pair<int, int>;
    using KeyPlaceFinder = std::function<KeyPlace(const std::string& key)>;
    // The places of the reader's keys in reading order (those found so far).
    using PlaceList = std::vector<KeyPlace>;

    // Reads g_pSysParamBuffer (g_SysParamLen bytes) with the places that CarrowelParam
    // gives for the connected model, kept in the program's shared place list.
    CParamBlockReader();
    // Reads the length bytes at block with the places that findPlace gives, found on the
    // first read and kept for the reader's later reads.
    CParamBlockReader(const char* block, int length, KeyPlaceFinder findPlace);

    // Reads every key into model and calls the setters, in the intake's order.
    void ReadInto(CParamControl& model);

private:
    enum class Form { Byte, Int, Time, Float };
    using IntSetter = void (*)(CParamControl& model, int value);
    using FloatSetter = void (*)(CParamControl& model, float value);
    using ChannelIntSetter = void (*)(CParamControl& model, int value, int channel);
    using ChannelFloatSetter = void (*)(CParamControl& model, float value, int channel);
    // One key and its setter: setInt for the byte and int forms, setFloat for the time
    // and float forms.
    struct Row {
        const char* key;
        Form form;
        IntSetter setInt;
        FloatSetter setFloat;
    };
    // One key of a channel: the key is the channel's prefix and the suffix.
    struct ChannelRow {
        const char* suffix;
        Form form;
        ChannelIntSetter setInt;
        ChannelFloatSetter setFloat;
    };

    // The place of the next key of the reading order, prefix + suffix: from the list
    // when it holds it, else found and added to the list (the key's text is built only
    // then).
    KeyPlace NextPlace(const char* prefix, const char* suffix);
    // The value at place in the key's form, or false when the key is skipped.
    bool ReadInt(KeyPlace place, Form form, int& value) const;
    bool ReadFloat(KeyPlace place, Form form, float& value) const;
    bool ReadRaw(KeyPlace place, Form form, std::int64_t& raw) const;

    void ReadRows(CParamControl& model, std::span<const Row> rows);
    void ReadChannelRows(CParamControl& model, const char* prefix, int channel,
                         std::span<const ChannelRow> rows);
    void ReadLeadingKeys(CParamControl& model);
    void ReadChannelKeys(CParamControl& model);
    void ReadVoltBase(CParamControl& model, int channel);
    void ReadMathAndTriggerKeys(CParamControl& model);
    void ReadSlopeLevels(CParamControl& model);
    void ReadAlternateTrigger(CParamControl& model);
    void ReadClosingKeys(CParamControl& model);

    const char* m_block;
    int m_length; // bytes
    KeyPlaceFinder m_findPlace;
    std::shared_ptr<PlaceList> m_places; // this reader's list, or the program's shared one
    std::size_t m_nextKey = 0;           // position of the next key in the reading order
};
