// Translation between the file-dialog texts the program writes ("Name(*.a)|*.a|" filters,
// wildcard initial names, default extensions) and what a Qt file dialog takes. Pure text
// functions on UTF-8; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One Qt name filter per name|patterns pair: "Name(*.a;*.b)|*.a;*.b|" gives
// "Name(*.a;*.b) (*.a *.b)". The dialog hides the last bracket, so the list shows the
// name as written and filters by the patterns as written. A name without patterns, or
// with only blank patterns, is left out.
std::vector<std::string> QtNameFilters(std::string_view windowsFilter);

// The file name to preselect: initialName, or empty when it holds a wildcard ('*', '?').
std::string InitialSelection(std::string_view initialName);

// The suffix a save dialog appends to a name typed without one: defaultExtension
// ("bmp", ".bmp" or "*.bmp") without its leading '*' and '.'.
std::string DefaultSuffix(std::string_view defaultExtension);
