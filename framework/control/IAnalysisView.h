// IAnalysisView: what the view registry and the connection control need of every
// registered analysis view kind (waveform sheet, measurement, tabular, power spectrum,
// arithmetic, bus analysis), beyond the link's own ILinkView.
//
// Threads: the user-interface thread, except SampleCount and SetRecordLength, which the
// receive thread also calls while it holds g_csLock. A view reads and writes its own
// state only and never waits for the user-interface thread there.
#pragma once

#include "link/ILinkView.h"

class IAnalysisView : public ILinkView {
public:
    // The view's own stop: live flag 0 and its StopUpdate (which follows the live-view
    // protocol through CLinkControl::StopLiveView), plus what its kind does to its frame.
    virtual void StopLive() = 0;
    // Samples the view's buffers hold (its buffer or point capacity).
    virtual int BufferCapacity() const = 0;
    // Sizes the view's buffers for len samples (the kind's reaction to a new store depth).
    virtual void SetDataLength(int len) = 0;
    // Samples the view analyses (its sample or point count).
    virtual int SampleCount() const = 0;
    // Takes n as the length of the record that is arriving (samples). Receive thread,
    // under g_csLock.
    virtual void SetRecordLength(int n) = 0;
    // Redraws with the present settings although no waveform is read; called on waveform
    // sheets only.
    virtual void OnWaveDataReady() = 0;
};
