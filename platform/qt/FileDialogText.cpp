#include "platform/qt/FileDialogText.h"

namespace {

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

} // namespace

std::vector<std::string> QtNameFilters(std::string_view windowsFilter) {
    const std::vector<std::string_view> parts = SplitAtBars(windowsFilter);
    std::vector<std::string> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string patterns = SpaceSeparated(parts[i + 1]);
        if (!patterns.empty()) {
            filters.push_back(std::string(parts[i]) + " (" + patterns + ")");
        }
    }
    return filters;
}

std::string InitialSelection(std::string_view initialName) {
    if (initialName.find_first_of("*?") != std::string_view::npos) {
        return {};
    }
    return std::string(initialName);
}

std::string DefaultSuffix(std::string_view defaultExtension) {
    while (!defaultExtension.empty() &&
           (defaultExtension.front() == '*' || defaultExtension.front() == '.')) {
        defaultExtension.remove_prefix(1);
    }
    return std::string(defaultExtension);
}
