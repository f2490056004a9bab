// IIntakeHost: what the parameter-block intake asks of the windows around it: the main
// frame's record-length and waveform-read services, the disconnect command, the tree's
// root caption and messages. Called on the user-interface thread; SetViewsDataLength,
// OnParamChanged and SetRootCaption while the intake holds g_csLock, PostDisconnect and
// ShowMessage after it released the lock.
#pragma once

#include "platform/CString.h"

class IIntakeHost {
public:
    virtual ~IIntakeHost() = default;

    // The main frame's CLinkControl::SetViewsDataLength (depth in samples, display ratio).
    virtual void SetViewsDataLength(int depth, float ratio) = 0;
    // The main frame's CLinkControl::OnParamChanged: queues the waveform reads.
    virtual void OnParamChanged() = 0;
    // Posts the disconnect command (32807) to the main window.
    virtual void PostDisconnect() = 0;
    // The text of the parameter tree's root item.
    virtual void SetRootCaption(const CString& caption) = 0;
    // Shows a message box with an OK button.
    virtual void ShowMessage(const CString& text) = 0;
};
