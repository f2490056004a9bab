// Conversion between the program's UTF-8 texts and the GBK bytes that the
// instrument's files and the archive format carry. Each call opens one converter and
// reads its input once, so a conversion takes time proportional to the text's length.
// Any thread: no state is kept between calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// GBK bytes of a UTF-8 text; nullopt when the text is not valid UTF-8 or holds a
// character that GBK cannot express.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// UTF-8 of GBK bytes; nullopt when the bytes are not valid GBK.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// GBK bytes of a UTF-8 text, '?' for each character GBK cannot hold and for each byte
// that does not start a well-formed UTF-8 character (a well-formed character that is not
// Unicode, as an encoded surrogate, is one '?').
std::string Utf8ToGbkReplacing(std::string_view utf8);
// UTF-8 of GBK bytes, '?' for each byte that does not start a GBK character.
std::string GbkToUtf8Replacing(std::string_view gbk);

// Length of the UTF-8 sequence that starts at text[at] (at < text.size()), or 1 when no
// well-formed sequence starts there.
std::size_t Utf8SequenceSize(std::string_view text, std::size_t at);
