/*
 * For each edge a backward pass looks for a start and, once one is known, a forward pass looks for
 * an end, so the walk stops at the first end after a known start.
 */
#include "analysis/EdgeSpan.h"

#include <cstddef>

namespace {

bool Passes(const SampleTest& test, signed char sample) {
    // A negative sample has to become its byte before it can index the table: -1 reads entry 255.
    return test[static_cast<unsigned char>(sample)];
}

} // namespace

EdgeSpan FindEdgeSpan(std::span<const int> edges, const signed char* samples, int n,
                      const SampleTest& isStart, const SampleTest& isEnd) {
    bool startFound = false;
    int start = 0;
    int backwardLimit = -1;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const int edge = edges[k];
        for (int j = edge; j > backwardLimit; --j) {
            if (Passes(isStart, samples[j])) {
                startFound = true;
                start = j;
                break;
            }
        }
        // The limit is exclusive: edges 10, 40 and 70 search 10 down to 0, 40 down to 1 and 70
        // down to 41.
        backwardLimit = k == 0 ? 0 : edge;
        if (!startFound) {
            continue;
        }
        const int forwardEnd = k + 1 == edges.size() ? n : edges[k + 1];
        for (int j = edge; j < forwardEnd; ++j) {
            if (Passes(isEnd, samples[j])) {
                return EdgeSpan{true, start, j};
            }
        }
    }
    return EdgeSpan{};
}
