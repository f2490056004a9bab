/*
 * Reads and changes single entries of INI-style text files, loading the whole file on each call
 * and keeping nothing in between. Both entry points split the file into lines, find the section's
 * header, bound the section by the next header and look for the key inside those bounds. The
 * writer then edits the list of lines and writes all of it back. Positions are line indexes, and a
 * failed search returns its upper bound, which callers must test before they use the index.
 */
#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Folds only A to Z, so the match does not depend on the locale; other bytes, such as those of
// UTF-8 characters, must be equal.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Returns a view into the argument, so the text behind it must outlive the result.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    // Text after the closing bracket is ignored: " [ Main ] ; note" gives "Main". "[]" is a header
    // too, with an empty name.
    const std::string_view text = Trim(line);
    if (text.size() < 2 || text.front() != '[') {
        return std::nullopt;
    }
    const auto close = text.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(text.substr(1, close - 1));
}

// The key of a "key=value" line.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view text = Trim(line);
    // Comment lines and headers are no keys, even when they contain '='.
    if (text.empty() || text.front() == ';' || text.front() == '[') {
        return std::nullopt;
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(text.substr(0, equals));
}

// Expects a line that KeyName accepted, so an '=' is present. The first one splits the line, and
// one pair of quotes comes off after trimming, which keeps the blanks inside: key = "a=b " gives
// a=b with its trailing blank. The size test leaves a lone quote as it is.
std::string_view ValueOf(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// A file that cannot be opened gives no lines, just like an empty one, so a lookup in it ends with
// the default value.
Lines ReadLines(const std::string& fileName) {
    Lines lines;
    std::ifstream file(fileName, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        // getline removes only the LF. WriteLines puts CR LF after each line, so a CR kept here
        // would be doubled on every write.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

bool WriteLines(const Lines& lines, const std::string& fileName) {
    const std::string temporary = fileName + ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            file << line << "\r\n";
        }
        // A failed open or an earlier failed write shows here as well, because the stream keeps
        // its error state.
        if (!file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Index of the section's header line, or lines.size().
std::size_t FindSection(const Lines& lines, const char* section) {
    // The first header that matches wins; a later section of the same name is not looked at.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (name && SameText(*name, section)) {
            return i;
        }
    }
    return lines.size();
}

// One past the last line of the section that starts at header.
std::size_t SectionEnd(const Lines& lines, std::size_t header) {
    std::size_t end = header + 1;
    while (end < lines.size() && !SectionName(lines[end])) {
        ++end;
    }
    return end;
}

// Searches between the header and end, and returns end when no key matches. Of duplicate keys the
// first is used.
std::size_t FindKey(const Lines& lines, std::size_t header, std::size_t end, const char* key) {
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto name = KeyName(lines[i]);
        if (name && SameText(*name, key)) {
            return i;
        }
    }
    return end;
}

} // namespace

std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const std::string& fileName) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string value = defaultValue != nullptr ? defaultValue : "";
    if (section != nullptr && key != nullptr) {
        const Lines lines = ReadLines(fileName);
        const std::size_t header = FindSection(lines, section);
        if (header < lines.size()) {
            const std::size_t end = SectionEnd(lines, header);
            const std::size_t line = FindKey(lines, header, end, key);
            if (line < end) {
                // The assignment copies the text, which is needed because the view points into
                // lines, and lines ends with this block.
                value = ValueOf(lines[line]);
            }
        }
    }
    // Leaves room for the terminator: a buffer of 8 takes at most 7 bytes of the value. The result
    // is the number copied, so a value cut short is not reported as such.
    const std::size_t count = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& fileName) {
    if (section == nullptr) {
        return false;
    }
    Lines lines = ReadLines(fileName);
    std::size_t header = FindSection(lines, section);
    if (header == lines.size()) {
        // There is nothing to delete in an absent section; this counts as success and leaves the
        // file untouched.
        if (key == nullptr || value == nullptr) {
            return true;
        }
        // header equals the old line count, which is the index of the line added here, so it stays
        // valid.
        lines.push_back(std::string("[") + section + "]");
    }
    std::size_t end = SectionEnd(lines, header);
    // A null key removes the whole section with its header, whatever value is.
    if (key == nullptr) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        return WriteLines(lines, fileName);
    }
    const std::size_t line = FindKey(lines, header, end, key);
    if (value == nullptr) {
        if (line < end) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
        }
    } else if (line < end) {
        // The whole line is replaced, so the key takes the caller's spelling and quotes around the
        // old value go.
        lines[line] = std::string(key) + "=" + value;
    } else {
        // After the section's last key line, before any blank lines that end it.
        std::size_t at = end;
        // With the header at 0, a key at 1, blanks at 2 and 3 and end 4, at stops at 2. The bound
        // header + 1 keeps the new line below the header when the section holds only blanks.
        while (at > header + 1 && Trim(lines[at - 1]).empty()) {
            --at;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     std::string(key) + "=" + value);
    }
    return WriteLines(lines, fileName);
}
