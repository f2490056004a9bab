// CPreviewFrame: the plain frame window of a print preview: a toolbar (print, previous
// and next page, zoom in and out, close; texts in the program's language) above the
// preview view. Closing the frame ends the preview; Ctrl+P goes to the view as the Print
// command. The frame deletes itself once closed. User-interface thread only.
#pragma once

#include <QMainWindow>

class CViewPrintPreview;
class QCloseEvent;

class CPreviewFrame : public QMainWindow {
    Q_OBJECT

public:
    // A hidden frame with a new preview view; the view starts the preview. parent: the
    // window the frame belongs to (a modal dialog whose preview it shows), or null.
    explicit CPreviewFrame(QWidget* parent = nullptr);

    CViewPrintPreview& View() const { return *m_pView; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBar();

    CViewPrintPreview* m_pView;
};
