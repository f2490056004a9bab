// The built-in choice lists of the parameter-table library: for each list key the global
// list (the choices of all models, by global index, English and Chinese side by side)
// and, per configured model, which global entries the model shows, in UI order.
//
// The tables are constant data; the functions keep no state and may be called from any
// thread.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace halvenor {

// One choice in both languages (UTF-8). Where the instrument shows the same text in both
// languages, both fields point to the same text.
struct ChoiceName {
    const char* english;
    const char* chinese;

    constexpr ChoiceName(const char* both) : english(both), chinese(both) {}
    constexpr ChoiceName(const char* englishText, const char* chineseText)
        : english(englishText), chinese(chineseText) {}

    // The text in language: 1 Chinese, any other value English.
    constexpr const char* In(unsigned int language) const {
        return language == 1 ? chinese : english;
    }
};

// The 25 list keys, in alphabetical order.
std::span<const std::string_view> ChoiceListKeys();

// The global list of key, by global index; empty for an unknown key.
std::span<const ChoiceName> GlobalChoices(std::string_view key);

// True when the library has a configuration for the model (exact, case-sensitive name).
bool HasModelChoices(std::string_view model);

// The global indexes that model shows of key's list, in UI order (each at most once);
// empty for an unknown model or key. Every configured model shows at least one choice
// of every list.
std::span<const int> ShownChoices(std::string_view model, std::string_view key);

} // namespace halvenor
