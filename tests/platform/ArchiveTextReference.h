// The plain way of the archive's text conversion, for tests and benchmarks to check
// against: whole texts through one conversion, and a text that does not convert whole
// piece by piece - a UTF-8 character or a GBK byte or pair at a time, each through a
// converter of its own. Any thread.
#pragma once

#include <string>
#include <string_view>

// The GBK bytes of a UTF-8 text, '?' for each character GBK cannot hold and each byte
// that does not start a well-formed UTF-8 character.
std::string PlainUtf8ToGbkReplacing(std::string_view utf8);
// The UTF-8 of GBK bytes, '?' for each byte that does not start a GBK character.
std::string PlainGbkToUtf8Replacing(std::string_view gbk);
