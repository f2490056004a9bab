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

// The 0-based index of the pair (with patterns) whose Qt form or whose name is qtFilter
// (a dialog that hides the filters' details names the chosen one by its name); -1 for none.
int WindowsFilterIndex(std::string_view windowsFilter, std::string_view qtFilter);

// The ending of the file name in path, from its last '.' (".csv"); empty when the name
// has none (a leading '.' starts no ending).
std::string NameEnding(std::string_view path);

// The name a save dialog gives: path as typed when its file name has an ending or when
// no default extension is given; else path with the ending of the filter pair at index
// when its first pattern names one ("*.csv" gives ".csv"), else with the default
// extension ("*.txt", ".txt" or "txt" gives ".txt").
std::string SaveNameWithEnding(std::string_view path, std::string_view windowsFilter, int index,
                               std::string_view defaultExtension);

// The suffix a save dialog appends to a name typed without one: defaultExtension
// ("bmp", ".bmp" or "*.bmp") without its leading '*' and '.'.
std::string DefaultSuffix(std::string_view defaultExtension);
