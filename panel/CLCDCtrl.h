// CLCDCtrl: the mirrored instrument screen of the virtual front panel. It takes in each
// 640 x 480 screen image that the receive thread collected in ADBufferUI, turns it
// through the screen palette into colours, shows it stretched over the whole control,
// prints it on one page with a header and a footer, previews that print, and gives the
// image to the bitmap export. The image is black at construction and again after
// ClearImage (the panel clears it when it closes); the main frame's Print may print it
// while the panel is closed.
//
// Its print dialog offers the page range, page 1 to 1, where the class library's default
// dialog greys the page numbers out: every print dialog of the program offers the range of
// its job's pages, and the screen's job has one.
//
// Threads: the user-interface thread only. OnLCDImage holds g_csLock while it copies and
// clears ADBufferUI (the receive thread fills it under that lock); the drawing happens
// after the lock is released.
#pragma once

#include "framework/preview/CPrintOwner.h"
#include "platform/ColorRef.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

class CDC;
class CPreviewFrame;
class QPaintEvent;
class QPrinter;
struct CPrintInfo;

class CLCDCtrl : public QWidget, public CPrintOwner {
    Q_OBJECT

public:
    explicit CLCDCtrl(QWidget* parent = nullptr);
    // Closes a preview that is still open.
    ~CLCDCtrl() override;
    CLCDCtrl(const CLCDCtrl&) = delete;
    CLCDCtrl& operator=(const CLCDCtrl&) = delete;

    // Takes the image in ADBufferUI in (through the palette), zeroes ADBufferUI and
    // repaints.
    void OnLCDImage();
    // The image becomes black.
    void ClearImage();
    // The current image, row 0 at the top, kLcdPixels colours.
    const std::vector<COLORREF>& Image() const { return m_dwImage; }

    // Draws the image into pDC: unscaled at logical (0, 0) on a printing context, else
    // stretched over the control's whole client area.
    void DrawScreenImage(CDC* pDC);

    // The print dialog, then the one page (OnFilePrint); a message when the printer fails.
    void Print() { OnFilePrint(); }
    // Opens the print preview, or brings an open one to the front.
    void PrintPreview();

    // The printing steps: one page; the print font and the page layout, the page, the
    // font's end.
    int PrintPageCount(CDC&) override { return 1; }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    QSize m_sizeChar;    // print font: average character width cw, height ch; logical units
    QSize m_sizeLogPage; // logical page, logical units
    QSize m_sizePage;    // printable area, device pixels

protected:
    void paintEvent(QPaintEvent* event) override;
    // The program's printer setup and the document name "Sorvalis".
    void PreparePrinter(QPrinter& printer) override;

private:
    // The image as a bitmap of the display's kind; rebuilt once per image.
    void RebuildBitmap();
    void PrintHeader(CDC& dc, const CPrintInfo& info);
    void PrintFooter(CDC& dc, const CPrintInfo& info);

    std::vector<COLORREF> m_dwImage; // kLcdPixels colours, row 0 at the top
    QImage m_bitmap;                 // m_dwImage as the display shows it
    QFont m_fontPrint;               // the print font, logical units; set while a job runs
    QPointer<CPreviewFrame> m_pPreview;
};
