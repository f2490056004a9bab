/*
 * Turns bar-separated filter texts into Qt name filters, finds the pair a chosen Qt filter came
 * from, and works out the name to save under. SplitAtBars yields names and patterns in turn, so
 * pair i sits at parts 2i and 2i + 1. QtNameFilters and WindowsFilterIndex build their texts with
 * the same QtFormOf, which is what makes the comparison in the second one match.
 */
#include "platform/qt/FileDialogText.h"

#include <utility>

namespace {

// The parts are views into text and must not outlive it. A closing bar adds no part, but an empty
// field between bars does, which keeps pairs in step: "A|*.a|" gives two parts and "A||B|*.b"
// gives four.
std::vector<std::string_view> SplitAtBars(std::string_view text) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        parts.push_back(text.substr(0, bar));
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return parts;
}

// "*.a; *.b" -> "*.a *.b"; empty when only separators are given.
std::string SpaceSeparated(std::string_view patterns) {
    std::string result;
    std::size_t start = 0;
    // After a trailing ';' start equals the size, and substr gives an empty pattern that is
    // dropped. After the last pattern start is size + 1, which ends the loop.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) {
            end = patterns.size();
        }
        std::string_view pattern = patterns.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ') {
            pattern.remove_prefix(1);
        }
        while (!pattern.empty() && pattern.back() == ' ') {
            pattern.remove_suffix(1);
        }
        if (!pattern.empty()) {
            result += result.empty() ? "" : " ";
            result += pattern;
        }
        start = end + 1;
    }
    return result;
}

// The Qt form of one name|patterns pair; empty without patterns.
std::string QtFormOf(std::string_view name, std::string_view patterns) {
    const std::string spaced = SpaceSeparated(patterns);
    return spaced.empty() ? std::string() : std::string(name) + " (" + spaced + ")";
}

} // namespace

std::vector<std::string> QtNameFilters(std::string_view windowsFilter) {
    const std::vector<std::string_view> parts = SplitAtBars(windowsFilter);
    std::vector<std::string> filters;
    // Written as i + 1 < size so that an empty list does not wrap below zero and a last name
    // without patterns is passed over.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string filter = QtFormOf(parts[i], parts[i + 1]);
        if (!filter.empty()) {
            filters.push_back(std::move(filter));
        }
    }
    return filters;
}

int WindowsFilterIndex(std::string_view windowsFilter, std::string_view qtFilter) {
    const std::vector<std::string_view> parts = SplitAtBars(windowsFilter);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string form = QtFormOf(parts[i], parts[i + 1]);
        if (!form.empty() && (form == qtFilter || parts[i] == qtFilter)) {
            // Pairs without patterns still count: in "All||Text|*.txt|" the filter Text has index
            // 1, although it is the first one QtNameFilters returns. SaveNameWithEnding numbers
            // pairs the same way.
            return static_cast<int>(i / 2);
        }
    }
    return -1;
}

std::string NameEnding(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // Folders are cut off first, so "/data.v2/run" has no ending.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return std::string(name.substr(dot));
}

std::string SaveNameWithEnding(std::string_view path, std::string_view windowsFilter, int index,
                               std::string_view defaultExtension) {
    const std::string suffix = DefaultSuffix(defaultExtension);
    if (suffix.empty() || !NameEnding(path).empty()) {
        return std::string(path);
    }
    const std::vector<std::string_view> parts = SplitAtBars(windowsFilter);
    // Index 1 gives part 3, the patterns of the second pair. A negative index wraps here and is
    // turned away by the next test.
    const std::size_t patterns = 2 * static_cast<std::size_t>(index) + 1;
    if (index >= 0 && patterns < parts.size()) {
        const std::string first = SpaceSeparated(parts[patterns]);
        const std::string pattern = first.substr(0, first.find(' '));
        // The search starts at 1 to pass the leading '*'. "*.csv" qualifies, while "*.*" and
        // "*.tx?" hold a further wildcard and fall back to the default extension.
        if (pattern.size() > 2 && pattern.starts_with("*.") &&
            pattern.find_first_of("*?", 1) == std::string::npos) {
            return std::string(path) + pattern.substr(1);
        }
    }
    return std::string(path) + "." + suffix;
}

std::string InitialSelection(std::string_view initialName) {
    if (initialName.find_first_of("*?") != std::string_view::npos) {
        return {};
    }
    return std::string(initialName);
}

std::string DefaultSuffix(std::string_view defaultExtension) {
    // The whole leading run goes, so "*.*" becomes empty and SaveNameWithEnding then keeps the
    // path as typed.
    while (!defaultExtension.empty() &&
           (defaultExtension.front() == '*' || defaultExtension.front() == '.')) {
        defaultExtension.remove_prefix(1);
    }
    return std::string(defaultExtension);
}
