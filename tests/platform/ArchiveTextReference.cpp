/*
 * Converts between UTF-8 and GBK, trying the whole text first and going piece by piece only when
 * that fails, so that one bad piece costs a '?' and not the text.
 */
#include "tests/platform/ArchiveTextReference.h"

#include "platform/GbkText.h"

#include <utility>

std::string PlainUtf8ToGbkReplacing(std::string_view utf8) {
    if (auto gbk = Utf8ToGbk(utf8)) {
        return std::move(*gbk);
    }
    std::string gbk;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t size = Utf8SequenceSize(utf8, at);
        const auto character = Utf8ToGbk(utf8.substr(at, size));
        gbk += character ? *character : "?";
        at += size;
    }
    return gbk;
}

std::string PlainGbkToUtf8Replacing(std::string_view gbk) {
    if (auto utf8 = GbkToUtf8(gbk)) {
        return std::move(*utf8);
    }
    std::string utf8;
    for (std::size_t at = 0; at < gbk.size();) {
        if (static_cast<unsigned char>(gbk[at]) < 0x80) {
            // ASCII is copied alone, so it is not taken as the start of a pair.
            utf8 += gbk[at++];
        } else if (auto pair = GbkToUtf8(gbk.substr(at, 2))) {
            utf8 += *pair;
            at += 2;
        } else {
            // Tried only after the pair, since a byte such as 0x80 can be either a lead byte or a
            // character.
            const auto single = GbkToUtf8(gbk.substr(at, 1));
            utf8 += single ? *single : "?";
            ++at;
        }
    }
    return utf8;
}
