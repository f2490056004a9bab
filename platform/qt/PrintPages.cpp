#include "platform/qt/PrintPages.h"

#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/IPrintable.h"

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
    for (int pageNumber = info.GetMinPage();
         pageNumber <= info.GetMaxPage() && info.m_bContinuePrinting; ++pageNumber) {
        if (pageNumber > info.GetMinPage() && !printer.newPage()) {
            pagesDone = false;
            break;
        }
        info.m_nCurPage = pageNumber;
        info.m_rectDraw = page;
        printable.OnPrint(&dc, &info);
    }
    printable.OnEndPrinting(&dc, &info);
    if (!pagesDone) {
        printer.abort();
    }
    return pagesDone;
}
