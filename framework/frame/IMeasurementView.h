// IMeasurementView: what the frame's source buttons need of the measurement view.
// User-interface thread only.
#pragma once

class IMeasurementView {
public:
    virtual ~IMeasurementView() = default;

    // The channel the view measures: 0 CH1, 1 CH2.
    virtual void SetSource(int source) = 0;
    // Empties one grid column of the measurement rows; the frame passes 2, the values.
    virtual void ClearColumn(int column) = 0;
};
