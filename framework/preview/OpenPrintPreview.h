// Opens the print preview of a window that is not a view: a new preview frame whose view
// forwards the printing steps to owner takes the application's main window's place (the
// main window hides until the preview ends) and shows owner's pages. Sets owner's
// m_bPreviewOpen; the view clears it when the preview ends. User-interface thread only.
#pragma once

#include <QString>

#include <functional>

class QWidget;

class CPreviewFrame;
class CPrintOwner;

// The new frame, titled title; it deletes itself when the preview ends, and closed (when
// given) runs as it goes. parent: as for CPreviewFrame (a modal dialog must be the parent of
// its own preview to let it take input), or null.
CPreviewFrame* OpenPrintPreview(CPrintOwner& owner, const QString& title, QWidget* parent = nullptr,
                                std::function<void()> closed = {});
