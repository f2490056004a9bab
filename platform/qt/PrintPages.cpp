/*
 * Runs a print job through one painter and one CDC that last from the beginning to the end of the
 * job, and lets a caller count pages on a context that has the printer's measurements but no job.
 */
#include "platform/qt/PrintPages.h"

#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/IPrintable.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

bool PrintPages(IPrintable& printable, QPrinter& printer, CPrintInfo& info) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    CDC dc = CDC::ForPrinter(painter, printer);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    info.m_rectDraw = page;
    printable.OnBeginPrinting(&dc, &info);
    bool pagesDone = true;
    // Read after OnBeginPrinting, which may have changed the range. The loop also reads the last
    // page and m_bContinuePrinting afresh, so OnPrint can end the job early.
    const int firstPage = info.GetFromPage();
    for (int pageNumber = firstPage; pageNumber <= info.GetToPage() && info.m_bContinuePrinting;
         ++pageNumber) {
        // The painter's begin already opened the first page, so newPage is called only between
        // pages.
        if (pageNumber > firstPage && !printer.newPage()) {
            pagesDone = false;
            break;
        }
        info.m_nCurPage = pageNumber;
        info.m_rectDraw = page;
        printable.OnPrint(&dc, &info);
    }
    // Also runs after a failed newPage, so that whatever OnBeginPrinting set up can be released
    // before the abort.
    printable.OnEndPrinting(&dc, &info);
    if (!pagesDone) {
        printer.abort();
    }
    return pagesDone;
}

int CountPrintPages(const QPrinter& printer, const std::function<int(CDC&)>& count) {
    // A QPainter needs a device to be active, and one pixel is enough.
    QImage nowhere(1, 1, QImage::Format_RGB32);
    QPainter painter(&nowhere);
    CDC dc(painter, CDC::PrinterCaps(printer), true);
    return count(dc);
}
