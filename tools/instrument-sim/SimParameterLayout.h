// SimParameterLayout: where the simulated instrument of one model keeps each parameter key
// in its system-parameter block, and the two texts that describe the model to the
// program: the configuration text "/protocol.inf" (the keys' places) and the key table
// "/keyprotocol.inf" (the front-panel keys' positions), both in the format of
// docs/parameter-files.md. Immutable after construction; any thread may call it.
//
// The block holds the 126 buffer keys of the program, one after the other in the order
// the program reads them (each channel's six alternate-trigger slope keys follow its
// fourteen other alternate-trigger keys), little-endian:
// - byte keys 1 byte; levels in screen points and video line numbers 2 bytes (signed);
//   the menu id 4 bytes; list choices, switches and the other whole numbers 1 byte;
// - times 8 bytes (signed picoseconds; the trigger frequency in millihertz), and the
//   trigger time "HORIZ-TRIGTIME" 8 bytes (signed picoseconds).
// Some models leave keys out, so that the program's skipping of missing keys is used:
// the models in neither volts/div family (1, 2, 3, 4, 7) have no alternate trigger (no
// "TRIG-SWAP-" key), and the entry models (0, 1) report no contrast or grid brightness
// limits and no trigger frequency. Model 12 alone has the multimeter keys in its key
// table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SimParameterLayout {
public:
    static constexpr int kModelCount = 13;
    // "Roroz-402", a configured model of the volts/div family that steps fine values up.
    static constexpr int kDefaultModel = 8;

    // A key's place in the block.
    struct Place {
        std::string key;
        int offset; // bytes from the start of the block
        int length; // bytes, 1 .. 8
    };

    // The layout of model (0 .. kModelCount - 1); any other index gives kDefaultModel's.
    explicit SimParameterLayout(int model);

    // Every buffer key that some model's block holds, in block order (126 keys).
    static std::vector<std::string> AllKeys();
    // The model name of a model index ("" outside 0 .. kModelCount - 1).
    static std::string ModelName(int model);

    int Model() const { return m_model; }
    // Length of the block in bytes (at most 1019, the most one command frame carries).
    int BlockBytes() const { return m_blockBytes; }
    // The keys this model's block holds, in block order.
    const std::vector<Place>& Places() const { return m_places; }
    // The key's place, or null when the model does not hold the key.
    const Place* Find(std::string_view key) const;

    // The key's value in block: a 1-byte key unsigned (0 .. 255), a longer key as a
    // signed number of its length; nothing when the model lacks the key or block is too
    // short for it.
    std::optional<std::int64_t> Read(std::span<const unsigned char> block,
                                     std::string_view key) const;
    // Stores the low bytes of value at the key's place, least significant first; does
    // nothing when the model lacks the key or block is too short for it.
    void Write(std::span<unsigned char> block, std::string_view key, std::int64_t value) const;

    // "/protocol.inf": KALVENN-PARAMS 1, MODEL, BLOCK and one line per key.
    std::string ProtocolText() const;
    // "/keyprotocol.inf": KALVENN-KEYS 1 and one line per front-panel key.
    std::string KeyProtocolText() const;

private:
    int m_model;
    int m_blockBytes = 0;
    std::vector<Place> m_places;
};
