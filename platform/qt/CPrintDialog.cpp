/*
 * Hides the range group after each showing while the page-range option is off.
 */
#include "platform/qt/CPrintDialog.h"

#include <QString>
#include <QWidget>

void CPrintDialog::setVisible(bool visible) {
    QPrintDialog::setVisible(visible);
    if (visible && !testOption(PrintPageRange)) {
        // A dialog without this group stays as it is.
        if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")); range != nullptr) {
            range->hide();
        }
    }
}
