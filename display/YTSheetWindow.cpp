/*
 * Assembles a sheet window in a fixed order: frame, view, document, then the view's first update
 * once the document is ready.
 */
#include "display/YTSheetWindow.h"

#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"

std::unique_ptr<QWidget> CreateYTSheetWindow(const CResourceLibrary& resources, CLinkControl& views,
                                             IMainFrameHost* host, const CString& path) {
    auto frame = std::make_unique<CChildFrame>(resources, ResourceIds::IDR_YT_SHEET, host);
    auto view = std::make_unique<CYTSheetView>(*frame, views, host, resources);
    // Taken before the move, as view can't be used after it.
    CYTSheetView& sheet = *view;
    frame->SetView(std::move(view));
    CYTSheetDoc& document = sheet.GetDocument();
    const BOOL opened = path.IsEmpty() ? document.OnNewDocument() : document.OnOpenDocument(path);
    if (!opened) {
        // Leaving here destroys frame, so a failed open returns no half-built window.
        return nullptr;
    }
    sheet.OnInitialUpdate();
    return frame;
}
