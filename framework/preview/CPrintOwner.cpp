/*
 * Runs the Print command: the pages are counted on the prepared printer before the dialog opens,
 * because the count sets the dialog's upper page limit.
 */
#include "framework/preview/CPrintOwner.h"

#include "platform/qt/CDialogService.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/PrintPages.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QPrinter>

#include <algorithm>

void CPrintOwner::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    CPrintInfo info;
    info.SetMaxPage(
        std::max(CountPrintPages(printer, [this](CDC& dc) { return PrintPageCount(dc); }), 1));
    // A false result ends the command silently; only failed printing is reported.
    if (!CDialogService::Current().PrintDlg(printer, &info)) {
        return;
    }
    if (!PrintPages(*this, printer, info)) {
        CDialogService::Current().MessageBox(szPrintErrors[Language()], CString(), MB_OK);
    }
}
