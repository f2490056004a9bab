// The tick label texts of the power-spectrum window's two plots: the input plot's time and
// amplitude labels and the spectrum plot's frequency and level labels, from the record's
// scales. Each scale starts in the unit its instrument index selects; a label of 1000 or
// more moves that label and the following ones to the next unit. For time and frequency
// that is the label as written, rounded to its decimals, not the product itself: 250 MHz
// per division is 249.999998976 MHz as a float, so the product at four divisions stays below
// 1000 and read "1000M" beside "1.25G"; it reads "1G".
//
// Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

// A formatted number ("%3.3f" or "%3.4f") with its unit letter: the first decimal that is
// "0" (the point itself when decimal 1 is) is replaced by the letter and the text ends
// there; with no such decimal the text stands as it is and gets no letter.
// "500.000" + 'n' -> "500n", "1.500" + 'u' -> "1.5u", "1.2345" -> "1.2345".
std::string TrimPlotLabel(const std::string& formatted, char unit);

// Six time labels, 0..5 divisions; time-base index 0..30, time per division in ns.
std::vector<std::string> TimeLabels(int timeBaseIndex, float nsPerDiv);
// Five amplitude labels from the bottom, -4..4 divisions in steps of 2; volts per division
// in mV, probe index 0..3, volts/div index 0..10.
std::vector<std::string> AmplitudeLabels(int probeIndex, int voltIndex, int mvPerDiv);
// Eleven frequency labels, 0..10 divisions; frequency per division in mHz.
std::vector<std::string> FrequencyLabels(int timeBaseIndex, float mhzPerDiv);
// Nine level labels from the bottom: reference level + (i - 4) x dB per division.
std::vector<std::string> LevelLabels(int referenceDb, int dbPerDiv);
