// CPrintOwner: a window that is not a view but prints through a view's print preview
// (CViewPrintPreview): its three printing steps, and the flag that says its preview is
// open. User-interface thread only.
#pragma once

#include "platform/qt/IPrintable.h"

class CPrintOwner : public IPrintable {
public:
    // 1 while the owner's print preview is open; the preview view clears it when the
    // preview ends.
    int m_bPreviewOpen = 0;
};
