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
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    printable.OnBeginPrinting(&dc, &info);
    bool pagesDone = true;
    for (int page = info.GetMinPage(); page <= info.GetMaxPage() && info.m_bContinuePrinting;
         ++page) {
        if (page > info.GetMinPage() && !printer.newPage()) {
            pagesDone = false;
            break;
        }
        info.m_nCurPage = page;
        printable.OnPrint(&dc, &info);
    }
    printable.OnEndPrinting(&dc, &info);
    if (!pagesDone) {
        printer.abort();
    }
    return pagesDone;
}
