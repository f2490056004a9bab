/*
 * Builds a frame with its view in one shared step, then fills the view from a new document, a file
 * or a record already read. The frame owns the view, so dropping the frame on a refusal takes the
 * view with it.
 */
#include "analysis/frame/AnalysisWindow.h"

#include "analysis/frame/CAnalysisView.h"
#include "framework/frame/CChildFrame.h"

namespace {

struct NewWindow {
    std::unique_ptr<CChildFrame> frame;
    CAnalysisView* view = nullptr;
};

NewWindow MakeWindow(const AnalysisKind& kind, const AnalysisContext& context) {
    NewWindow window;
    window.frame = std::make_unique<CChildFrame>(context.resources, kind.templateId, context.host);
    // The frame must exist first, as the view is made with a reference to it. The plain pointer is
    // kept because SetView takes the ownership away.
    std::unique_ptr<CAnalysisView> view = kind.makeView(*window.frame, context);
    window.view = view.get();
    window.frame->SetView(std::move(view));
    if (kind.frameIcon != nullptr) {
        window.frame->setWindowIcon(kind.frameIcon());
    }
    window.view->OnInitialUpdate();
    return window;
}

} // namespace

std::unique_ptr<QWidget> CreateAnalysisWindow(const AnalysisKind& kind,
                                              const AnalysisContext& context, const CString& path) {
    NewWindow window = MakeWindow(kind, context);
    const bool opened =
        path.IsEmpty() ? window.view->OnNewDocument() : window.view->OnOpenDocument(path);
    if (!opened) {
        return nullptr;
    }
    return std::move(window.frame);
}

std::unique_ptr<QWidget> CreateRestoredAnalysisWindow(const AnalysisKind& kind,
                                                      const AnalysisContext& context,
                                                      const CString& title,
                                                      IAnalysisRecord& record) {
    NewWindow window = MakeWindow(kind, context);
    // OnNewDocument is not called on this path, so the kind's title counter does not advance.
    window.view->SetTitle(title);
    record.ApplyTo(*window.view);
    return std::move(window.frame);
}
