// ILiveView: what an analysis window's frame needs of every view kind for Run and Stop:
// the kind, the live flag and the start and stop of the live update (for the waveform
// sheet its StartLiveUpdate and StopLiveUpdate). Kind and IsLive have the signatures of
// ILinkView's, so a view that is also registered with the link answers both with one
// function each. User-interface thread only.
#pragma once

#include "link/ILinkView.h"

class ILiveView {
public:
    virtual ~ILiveView() = default;

    virtual LinkViewKind Kind() const = 0;
    // True while the view follows the instrument (its live flag).
    virtual bool IsLive() const = 0;
    // Live flag 1 and the live-view protocol's start (the data-poll timer with the first
    // live view).
    virtual void StartUpdate() = 0;
    // Live flag 0 and the live-view protocol's stop.
    virtual void StopUpdate() = 0;
};
