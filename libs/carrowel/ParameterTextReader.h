// ParameterTextReader: reads the two parameter texts that the instrument sends (the
// configuration text and the key table; format in docs/parameter-files.md) entry by
// entry: the blank- or tab-separated fields of each line that is not skipped. It reads
// at most kMaxTextBytes of the text and stops at its first zero byte, and offers the
// strict field checks that both loaders share.
//
// Keeps no shared state: any thread may use a reader of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class ParameterTextReader {
public:
    // A text is read at most this far (the size of the buffer that receives it).
    static constexpr std::size_t kMaxTextBytes = 10240;

    // The fields of one entry; they point into the text, which must outlive them.
    using Fields = std::vector<std::string_view>;

    // text: zero-terminated, or readable for kMaxTextBytes bytes; null reads as an empty
    // text.
    explicit ParameterTextReader(const char* text);

    // Reads the whole text: true when its first entry is exactly `format` and the
    // version 1, `take` accepts every later entry (it stops at the first one refused),
    // and no line is cut by the kMaxTextBytes limit (a text that reaches the limit
    // without a zero byte must end in LF there, or its last line would be read cut
    // short). Call it once.
    bool ReadEntries(std::string_view format, const std::function<bool(const Fields&)>& take);

    // A decimal number of digits only (no sign, no blanks) with low <= value <= high
    // (0 <= low <= high).
    static bool ReadNumber(std::string_view field, int low, int high, int& value);
    // A key name: one or more capital letters, digits and '-'.
    static bool IsKeyName(std::string_view field);

private:
    // The fields of the next entry (at least one); false at the end of the text.
    bool Next(Fields& fields);

    std::string_view m_rest; // the text not read yet
    bool m_cut = false;      // the limit ends the text in the middle of a line
};
