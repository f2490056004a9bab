// Conversions of the waveform measurements, in single precision as every measured value
// is kept: sample counts to microvolts (25 counts a vertical division) and sample spans
// to nanoseconds (waveDots samples a horizontal division). Pure functions; any thread.
#pragma once

// Voltage in microvolts of a sample of `counts`: (counts - zero) / 25 x voltsPerDiv.
inline float SampleMicrovolts(int counts, int zero, float voltsPerDiv) {
    return static_cast<float>(counts - zero) / 25.0f * voltsPerDiv;
}

// Duration in nanoseconds of `samples` samples: samples x timePerDiv / waveDots, or 0
// when waveDots is 0 or less.
inline float SpanNanoseconds(int samples, float timePerDiv, int waveDots) {
    if (waveDots <= 0) {
        return 0.0f;
    }
    return static_cast<float>(samples) * timePerDiv / static_cast<float>(waveDots);
}
