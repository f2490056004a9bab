/*
 * Walks through a text line by line without copying it, and checks the fields it finds. The
 * constructor fixes the readable part and notes whether the limit cuts a line. ReadEntries checks
 * the first entry as the header, then passes each later one to the caller's function. Next
 * consumes m_rest as it goes, which is why a reader serves for one pass.
 */
#include "libs/carrowel/ParameterTextReader.h"

#include <charconv>

namespace {

constexpr std::string_view kBlanks = " \t";

// The text up to its first zero byte, at most `limit` bytes.
std::string_view BoundedText(const char* text, std::size_t limit) {
    std::size_t length = 0;
    // The limit is tested before the byte is read, so nothing at or past it is touched.
    while (text != nullptr && length < limit && text[length] != '\0') {
        ++length;
    }
    return std::string_view(text, length);
}

// Splits a line at blanks and tabs.
ParameterTextReader::Fields SplitFields(std::string_view line) {
    ParameterTextReader::Fields fields;
    std::size_t start = line.find_first_not_of(kBlanks);
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kBlanks, start);
        // For the last field end is npos: substr then stops at the line's end, and the next search
        // finds nothing, which ends the loop.
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return fields;
}

} // namespace

ParameterTextReader::ParameterTextReader(const char* text)
    : m_rest(BoundedText(text, kMaxTextBytes)) {
    m_cut = m_rest.size() == kMaxTextBytes && m_rest.back() != '\n';
}

bool ParameterTextReader::ReadEntries(std::string_view format,
                                      const std::function<bool(const Fields&)>& take) {
    Fields fields;
    int version = 0;
    if (m_cut || !Next(fields) || fields.size() != 2 || fields[0] != format ||
        !ReadNumber(fields[1], 1, 1, version)) {
        return false;
    }
    while (Next(fields)) {
        if (!take(fields)) {
            return false;
        }
    }
    return true;
}

bool ParameterTextReader::Next(Fields& fields) {
    while (!m_rest.empty()) {
        const std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        // The line leaves m_rest before it is examined, so skipped lines also bring the loop
        // forward.
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A '#' marks a comment only in the first column; after a blank it is an ordinary field.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        fields = SplitFields(line);
        if (!fields.empty()) {
            return true;
        }
    }
    return false;
}

bool ParameterTextReader::ReadNumber(std::string_view field, int low, int high, int& value) {
    unsigned number = 0;
    const char* const last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, number, 10);
    // An empty field gives an error, "12x" stops before last, and 5000000000 overflows a 32-bit
    // unsigned. Testing against high while still unsigned keeps the later conversion to int in
    // range. Leading zeros pass, and value changes only on success.
    if (error != std::errc() || end != last || number > static_cast<unsigned>(high) ||
        static_cast<int>(number) < low) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool ParameterTextReader::IsKeyName(std::string_view field) {
    if (field.empty()) {
        return false;
    }
    for (const char c : field) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}
