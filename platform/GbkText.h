// Conversion between the program's UTF-8 texts and the GBK bytes that the
// instrument's files and the archive format carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// GBK bytes of a UTF-8 text; nullopt when the text is not valid UTF-8 or holds a
// character that GBK cannot express.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// UTF-8 of GBK bytes; nullopt when the bytes are not valid GBK.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
