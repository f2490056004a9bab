// The window of a waveform sheet, as the sheet's document template makes it: an analysis
// window frame of kind 134 holding a CYTSheetView, whose document is new (empty path) or
// opened from the .wfm file at path. User-interface thread only.
#pragma once

#include "platform/CString.h"

#include <QWidget>

#include <memory>

class CLinkControl;
class CResourceLibrary;
class IMainFrameHost;

// The window, not placed yet; null when the document refuses it (a new sheet beyond the
// window limit, a file that cannot be read), in which case the window is gone again and
// its view has left the registry. resources, views and host (the main frame, or null)
// must outlive the window.
std::unique_ptr<QWidget> CreateYTSheetWindow(const CResourceLibrary& resources, CLinkControl& views,
                                             IMainFrameHost* host, const CString& path);
