// CYTSheetDoc: the document of a waveform sheet. It holds no data of its own (the sheet's
// view holds the traces and settings); it decides whether a new sheet may open and gives
// the window its title: "Wave_%d" with the run's next sheet number for a new sheet, the
// full path for a sheet opened from a file. The view owns it. User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

class CYTSheetView;

class CYTSheetDoc {
public:
    // view: the sheet's view, which owns the document.
    explicit CYTSheetDoc(CYTSheetView& view) : m_view(view) {}

    // A new, empty sheet: refused with szExceedFileNum (FALSE) when more than nine views
    // of any kind are registered, the sheet's own included; otherwise titled "Wave_%d"
    // with the next number of the run (1, 2, ...; a refused sheet takes none).
    BOOL OnNewDocument();
    // A sheet of the file at path: FALSE, after the view's message, when the view cannot
    // load it; otherwise the title becomes the path. No window limit.
    BOOL OnOpenDocument(const CString& path);
    // Keeps the path and shows it as the title; nothing joins the recent-file list.
    void SetPathName(const CString& path);

    const CString& GetPathName() const { return m_strPathName; }
    const CString& GetTitle() const { return m_strTitle; }
    // The window's title (a sheet restored from a workspace takes its own number).
    void SetTitle(const CString& title);

private:
    CYTSheetView& m_view;
    CString m_strPathName;
    CString m_strTitle;
};
