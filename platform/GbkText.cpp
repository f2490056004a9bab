#include "platform/GbkText.h"

#include <cerrno>
#include <iconv.h>
#include <utility>

namespace {

// Bytes of a sequence that cannot be converted, at a position of the input.
using SequenceSize = std::size_t (*)(std::string_view text, std::size_t at);

// One iconv converter, closed with the object.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts input into output. Without skip the first sequence that cannot be converted
    // ends the conversion with false; with it, such a sequence becomes '?' and skip gives
    // the bytes it takes. The output grows as it needs, so no text is cut short.
    bool Convert(std::string_view input, std::string& output, SequenceSize skip) {
        output.assign(input.size() + input.size() / 2 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t written = 0;
        while (inLeft != 0) {
            char* out = output.data() + written;
            std::size_t outLeft = output.size() - written;
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            written = output.size() - outLeft;
            if (rc != static_cast<std::size_t>(-1)) {
                break;
            }
            if (error == E2BIG) {
                output.resize(output.size() * 2);
                continue;
            }
            if ((error != EILSEQ && error != EINVAL) || skip == nullptr) {
                return false;
            }
            const std::size_t at = input.size() - inLeft;
            const std::size_t bytes = skip(input, at);
            in += bytes;
            inLeft -= bytes;
            if (written == output.size()) {
                output.resize(output.size() * 2);
            }
            output[written++] = '?';
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        output.resize(written);
        return true;
    }

private:
    iconv_t m_cd;
};

std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   SequenceSize skip = nullptr) {
    Converter converter(to, from);
    std::string output;
    if (!converter.IsOpen() || !converter.Convert(input, output, skip)) {
        return std::nullopt;
    }
    return output;
}

// The converted text, or as many '?' as the input has bytes when it could not be converted.
std::string OrQuestionMarks(std::optional<std::string> converted, std::size_t inputSize) {
    return converted ? std::move(*converted) : std::string(inputSize, '?');
}

} // namespace

std::size_t Utf8SequenceSize(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = lead >= 0xF0 && lead <= 0xF7   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC0 && lead <= 0xDF ? 2
                                                            : 1;
    if (at + size > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return size;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert("GBK", "UTF-8", utf8);
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert("UTF-8", "GBK", gbk);
}

std::string Utf8ToGbkReplacing(std::string_view utf8) {
    return OrQuestionMarks(Convert("GBK", "UTF-8", utf8, Utf8SequenceSize), utf8.size());
}

std::string GbkToUtf8Replacing(std::string_view gbk) {
    // A broken character costs its first byte alone; the byte after it is read afresh.
    const auto oneByte = [](std::string_view, std::size_t) -> std::size_t { return 1; };
    return OrQuestionMarks(Convert("UTF-8", "GBK", gbk, oneByte), gbk.size());
}
