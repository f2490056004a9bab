// The tabular list's pages: how a record splits into pages of rows and the pairs and
// texts of the page shown. A channel record lists (time, voltage) per sample in pages of
// 3200 rows; the spectrum lists the 1024 lines of one channel's power spectrum as
// (frequency, level) on one page of 1024 rows. Each window keeps its own page size.
//
// Only the rows of the page shown are computed; the pairs of other pages keep what they
// hold. The texts are made from the pairs, by the row (TabularPairTexts). Plain functions without
// state or lock: the caller holds the lock of the sample buffers it passes.
#pragma once

#include "platform/CString.h"

#include <span>
#include <vector>

struct TabularPair {
    float x = 0; // time in ns, or frequency in mHz
    float y = 0; // voltage in uV, or level in dB
};

// The texts of a row's value columns as the grid shows them.
struct TabularCells {
    CString x;
    CString y;
};

inline constexpr int kTabularWaveRows = 3200;     // rows of a CH1/CH2 page
inline constexpr int kTabularSpectrumRows = 1024; // lines of the spectrum list
inline constexpr int kTabularSpectrumFloor = -40; // lowest level shown, dB
// Pairs the window's pair array can hold.
inline constexpr int kTabularMaxPairs = 2048 * 4084 / 8;

// Sources of the list.
inline constexpr int kTabularCh1 = 0;
inline constexpr int kTabularCh2 = 1;
inline constexpr int kTabularSpectrum = 2;

// The texts of a pair as the list shows them: time (4 digits) and voltage (3 digits) of a
// channel sample, or frequency (5 digits) and level (3 digits, decibels) of a spectrum line.
TabularCells TabularPairTexts(const TabularPair& pair, bool spectrum);

// Rows of a page for a source: 1024 for the spectrum, else 3200.
int TabularRowsPerPage(int source);
// ceil(count / rowsPerPage), at least 1 (also for a count or page size of 0 or less).
int TabularPageCount(int count, int rowsPerPage);
// Rows holding samples on 1-based page `page` of a record of `count` samples:
// rowsPerPage, fewer on the last page, 0 beyond it or for a page below 1.
int TabularPageRows(int page, int rowsPerPage, int count);

// The texts of page `page` (1-based) of a list of `count` pairs (bounded by pairs):
// rowsPerPage cells, those of the page's pairs as TabularPairTexts gives them, the rest
// empty.
std::vector<TabularCells> TabularPageTexts(std::span<const TabularPair> pairs, int page,
                                           int rowsPerPage, int count, bool spectrum);

// What a channel's samples mean.
struct TabularChannelScale {
    float timePerDiv = 0;  // ns per division
    int trigPosition = 0;  // 1/40 division
    float voltsPerDiv = 0; // uV per division
    int zeroLevel = 0;     // sample count of 0 V
    int waveDots = 0;      // samples per division; 0 lists every time as the record start
};

// Pairs of page `page` of a channel record: pair[i] for each sample i of the page (bounded
// by the samples and the pair array). Returns how many rows of the page got a pair.
int FillChannelPairs(const TabularChannelScale& scale, std::span<const signed char> samples,
                     int page, int rowsPerPage, std::span<TabularPair> pairs);
// FillChannelPairs and the page's texts: one cell per row of the page (rowsPerPage rows;
// rows without a sample stay empty).
void FillChannelPage(const TabularChannelScale& scale, std::span<const signed char> samples,
                     int page, int rowsPerPage, std::span<TabularPair> pairs,
                     std::vector<TabularCells>& cells);

// What the spectrum list shows.
struct TabularSpectrumScale {
    int instrumentWindow = 0; // 0 Hanning, 1 Flattop, 2 Rectangular
    int refLevel = 0;         // dB
    float freqPerDiv = 0;     // mHz per division
};

// The 1024 lines of the power spectrum of the first 2048 samples (missing samples count
// as 0) into the first 1024 pairs (bounded by the pair array). False, changing nothing,
// for an instrument window other than 0, 1 or 2: the list keeps its last spectrum.
bool FillSpectrumPairs(const TabularSpectrumScale& scale, std::span<const signed char> samples,
                       std::span<TabularPair> pairs);
