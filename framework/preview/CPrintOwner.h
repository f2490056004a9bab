// CPrintOwner: a window that is not a view but prints, and prints through a view's print
// preview (CViewPrintPreview): its printing steps, its Print command and the flag that
// says its preview is open. User-interface thread only.
#pragma once

#include "platform/qt/IPrintable.h"

class CDC;
class QPrinter;

class CPrintOwner : public IPrintable {
public:
    // The Print command (the framework's standard print dialog, then the job): the print
    // dialog on a new printer set up by PreparePrinter, offering the pages from 1 to
    // PrintPageCount on that printer; then the pages chosen (all when none were chosen;
    // a range beyond the last page is held to it); a message when the printer fails. The
    // owner's own Print and the Print of its preview both run it.
    void OnFilePrint();
    // The pages the owner prints on dc's printer; 1 at least.
    virtual int PrintPageCount(CDC& dc) = 0;

    // 1 while the owner's print preview is open; the preview view clears it when the
    // preview ends.
    int m_bPreviewOpen = 0;

protected:
    // Sets up the printer of a new job before its dialog (its document name, a setup).
    virtual void PreparePrinter(QPrinter& printer) = 0;
};
