// The walk over a record's mid-level crossings that finds its first rising or falling
// edge between two levels: the rise and fall times of the measurement and the 1 % to
// 99 % edge widths of CWaveMeasure. Plain functions without state; any thread.
#pragma once

#include <array>
#include <span>

// Answer of a test for each of the 256 values of a signed 8-bit sample, indexed by the
// sample's byte (the value converted to unsigned char).
using SampleTest = std::array<bool, 256>;

// The test `pred` (callable with an int from -128 to 127) as a table.
template <class Predicate> SampleTest MakeSampleTest(Predicate pred) {
    SampleTest test{};
    for (int value = -128; value <= 127; ++value) {
        test[static_cast<unsigned char>(value)] = pred(value);
    }
    return test;
}

// One edge found by FindEdgeSpan: sample indices (0-based) of its start and end.
struct EdgeSpan {
    bool found = false;
    int start = 0;
    int end = 0;
};

// Walks `edges` (ascending sample indices, each inside 0 .. n - 1) in order. At edge k it
// looks backward from edges[k] (inclusive) for the first sample that passes `isStart`,
// down to index 0 for k = 0, to index 1 for k = 1 and to edges[k - 1] + 1 after that; a
// start once found is kept for later edges (and replaced by a later find). With a start
// known it looks forward from edges[k] up to edges[k + 1] (exclusive), or n for the last
// edge, for the first sample that passes `isEnd`; the first end found completes the span.
// Without a complete span the result is {false, 0, 0}. Each sample is read at most three
// times.
EdgeSpan FindEdgeSpan(std::span<const int> edges, const signed char* samples, int n,
                      const SampleTest& isStart, const SampleTest& isEnd);
