// IScaledTrace: the scale operations of one trace of the waveform sheet that the frame's
// volts/div and time/div boxes use. Each axis has an acquisition scale (of the record, set
// by the sheet when data arrive) and a display scale; the ratio of the two tells the trace
// how far to stretch. Time scales in ns per division (mHz in the frequency domain), volts
// scales in microvolts per division (dB in the frequency domain). User-interface thread
// only.
#pragma once

class IScaledTrace {
public:
    virtual ~IScaledTrace() = default;

    virtual float GetPreHzScale() const = 0;
    virtual void SetPreHzScale(float scale) = 0;
    virtual float GetOldHzScale() const = 0;
    virtual void SetHzRatio(float ratio) = 0;
    // 0-based index of the time/div choice.
    virtual void SetHzScaleIndex(int index) = 0;

    virtual float GetPreVtScale() const = 0;
    virtual void SetPreVtScale(float scale) = 0;
    virtual float GetOldVtScale() const = 0;
    // y of the trace's vertical position, screen points.
    virtual int GetVtPosY() const = 0;
    virtual void SetVtRatio(float ratio) = 0;
    // 0-based index of the volts/div choice.
    virtual void SetVtScaleIndex(int index) = 0;
};
