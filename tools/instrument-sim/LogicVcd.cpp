/*
 * Emits a VCD header that declares one single-bit wire per trace, then walks the samples and
 * writes only the wires whose level changed, which is how the format stores time.
 */
#include "tools/instrument-sim/LogicVcd.h"

#include <cstdio>
#include <memory>

namespace {

constexpr unsigned char kHighByte = 50;

int Bit(const LogicWire& wire, std::size_t i) {
    return (*wire.trace)[i] == kHighByte ? 1 : 0;
}

} // namespace

bool WriteLogicVcd(const std::string& path, const std::vector<LogicWire>& wires) {
    // The wire's identifier is one character counted up from '!' (33), so wire 89, the last
    // allowed, gets 'z' (122) and stays printable.
    if (wires.empty() || wires.size() > 90) {
        return false;
    }
    const std::size_t length = wires[0].trace->size();
    for (const LogicWire& wire : wires) {
        if (wire.trace == nullptr || wire.trace->size() != length) {
            return false;
        }
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file) {
        return false;
    }
    std::fputs("$timescale 1 ns $end\n$scope module bus $end\n", file.get());
    for (std::size_t w = 0; w < wires.size(); ++w) {
        std::fprintf(file.get(), "$var wire 1 %c %s $end\n", static_cast<char>('!' + w),
                     wires[w].name.c_str());
    }
    std::fputs("$upscope $end\n$enddefinitions $end\n", file.get());
    for (std::size_t i = 0; i < length; ++i) {
        bool stamped = false;
        for (std::size_t w = 0; w < wires.size(); ++w) {
            // Sample 0 has no predecessor, so it writes each wire and gives the dump its starting
            // levels.
            if (i > 0 && Bit(wires[w], i) == Bit(wires[w], i - 1)) {
                continue;
            }
            if (!stamped) {
                std::fprintf(file.get(), "#%zu\n", i);
                stamped = true;
            }
            std::fprintf(file.get(), "%d%c\n", Bit(wires[w], i), static_cast<char>('!' + w));
        }
    }
    // Marks the end time, so that the last level keeps its duration even without a later change.
    std::fprintf(file.get(), "#%zu\n", length);
    return std::ferror(file.get()) == 0;
}
