/*
 * Remembers the last accepted printer setup in one optional value and copies it onto other
 * printers. OnFilePrintSetup applies it to a temporary printer, shows the dialog on that, and
 * saves only after OK, so Cancel leaves the earlier choice untouched.
 */
#include "platform/qt/PrinterSetup.h"

#include "platform/qt/CDialogService.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <optional>

namespace {

struct PrinterChoice {
    QString printerName;
    QString outputFileName;
    QPageLayout pageLayout;
};

std::optional<PrinterChoice>& Choice() {
    static std::optional<PrinterChoice> choice;
    return choice;
}

} // namespace

void ApplyPrinterSetup(QPrinter& printer) {
    const std::optional<PrinterChoice>& choice = Choice();
    if (!choice) {
        return;
    }
    // A saved output file takes the place of the device name; only one of the two is applied.
    if (!choice->outputFileName.isEmpty()) {
        printer.setOutputFileName(choice->outputFileName);
    } else {
        printer.setPrinterName(choice->printerName);
    }
    // Set after the device, so that the saved paper and orientation have the last word.
    printer.setPageLayout(choice->pageLayout);
}

void SavePrinterSetup(const QPrinter& printer) {
    Choice() = PrinterChoice{printer.printerName(), printer.outputFileName(), printer.pageLayout()};
}

bool OnFilePrintSetup() {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetup(printer);
    if (!CDialogService::Current().PrintDlg(printer, nullptr)) {
        return false;
    }
    SavePrinterSetup(printer);
    return true;
}
