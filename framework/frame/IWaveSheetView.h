// IWaveSheetView: what the frame's zoom box and scale boxes need of the waveform sheet:
// its zoom step, its repaint and scroll sizes, the trace of the enabled position handle
// and its two cursors. User-interface thread only.
#pragma once

class IScaledTrace;

class IWaveSheetView {
public:
    // Cursor types of the first cursor.
    static constexpr int kHorizontalCursors = 1;
    static constexpr int kVerticalCursors = 2;

    virtual ~IWaveSheetView() = default;

    // The zoom step: 5 is 100 %, each unit 20 %.
    virtual void SetZoom(float step) = 0;
    // Repaints the whole sheet, background included.
    virtual void Invalidate() = 0;
    virtual void RecalcScrollSizes() = 0;
    // The trace whose position handle is enabled (CH1, else CH2, else the math trace), or
    // null when no handle is.
    virtual IScaledTrace* EnabledTrace() = 0;
    // The first cursor's type (kHorizontalCursors, kVerticalCursors or another value).
    virtual int GetCursorType() const = 0;
    // The ratio of both cursors on the time axis.
    virtual void SetCursorsHzRatio(float ratio) = 0;
    // The ratio of both cursors on the volts axis, around the trace's position y.
    virtual void SetCursorsVtRatio(float ratio, int y) = 0;
};
