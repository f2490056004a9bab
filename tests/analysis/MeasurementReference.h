// The measurement of one record done the plain way, step by step: every voltage sorted
// for the levels, each cycle sorted for its top and base times, and each mid-level
// crossing found by searching backward from the sample that swings away. The tests hold
// the measurement computation to its numbers bit for bit; the benchmark times it.
#pragma once

#include "shared/FenwoldTypes.h"

// The 25 values of samples[0 .. n - 1] (n > 0, voltsPerDiv != 0, waveDots > 0).
tagMeasureValue ReferenceMeasure(const signed char* s, int n, int zero, float voltsPerDiv,
                                 float timePerDiv, int waveDots);
