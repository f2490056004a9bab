/*
 * Turns Windows-style dialog requests into modal Qt dialogs and turns the answers back into
 * Windows values. The message box takes its icon, buttons and default button from separate bit
 * fields of one type word. The dialogs for files, colours and fonts write to the caller's
 * variables only after OK, so a cancelled dialog leaves the caller's values as they were.
 */
#include "platform/qt/CQtDialogService.h"

#include "platform/qt/CPrintDialog.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/FileDialogText.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

namespace {

QString ToQString(const CString& text) {
    return QString::fromStdString(text.str());
}

QMessageBox::Icon IconOf(unsigned int type) {
    // The icon is one value held in the masked bits, not a set of flags, so the field is compared
    // whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons of the box, from the left.
std::vector<QMessageBox::StandardButton> ButtonsOf(unsigned int type) {
    // The order counts for more than looks, since DefaultButtonOf uses it as an index. A type not
    // listed here gets a single OK button.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNOCANCEL:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO:
        return {QMessageBox::Yes, QMessageBox::No};
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::StandardButton DefaultButtonOf(unsigned int type) {
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(type);
    // Dividing by the flag for the second button turns the field into an index from 0:
    // MB_YESNOCANCEL with MB_DEFBUTTON2 gives 1, which is No. An index past the end, such as MB_OK
    // with MB_DEFBUTTON2, falls back to the first button.
    const std::size_t index = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int AnswerOf(QMessageBox::StandardButton button, unsigned int type) {
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // A result that is none of the four buttons has no ID of its own, so the service's rule
        // for a dismissed box decides from the type.
        return CDialogService::DismissedAnswer(type);
    }
}

QColor ToQColor(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF ToColorRef(const QColor& colour) {
    // A COLORREF has no opacity, so the alpha of the QColor is dropped.
    return RGB(colour.red(), colour.green(), colour.blue());
}

// The text colour's swatch of the font dialog.
void ShowSwatch(QPushButton& button, const QColor& colour) {
    QPixmap swatch(48, 16);
    swatch.fill(colour);
    button.setIcon(QIcon(swatch));
    button.setIconSize(swatch.size());
}

} // namespace

int CQtDialogService::MessageBox(const CString& text, const CString& caption, unsigned int type) {
    const QString title =
        caption.IsEmpty() ? QCoreApplication::applicationName() : ToQString(caption);
    // These flags carry no order: Qt arranges the buttons in the platform's own way, while the
    // list from ButtonsOf still decides which one is the default.
    QMessageBox::StandardButtons buttons;
    for (const QMessageBox::StandardButton button : ButtonsOf(type)) {
        buttons |= button;
    }
    QMessageBox box(IconOf(type), title, ToQString(text), buttons, QApplication::activeWindow());
    box.setDefaultButton(DefaultButtonOf(type));
    return AnswerOf(static_cast<QMessageBox::StandardButton>(box.exec()), type);
}

bool CQtDialogService::RunFileDialog(const FileDialogRequest& request, CString& path,
                                     int& filterIndex) {
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet; ExistingFile accepts
    // only one that does.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.folder.IsEmpty()) {
        dialog.setDirectory(ToQString(request.folder));
    }
    QStringList filters;
    for (const std::string& one : QtNameFilters(request.filter.str())) {
        filters << QString::fromStdString(one);
    }
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const std::string selection = InitialSelection(request.initialName.str());
    if (!selection.empty()) {
        dialog.selectFile(QString::fromStdString(selection));
    }
    // The empty-list test guards constFirst below, which needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // Choosing /data/a.txt makes /data the current folder of the whole process, which affects
    // every relative path used afterwards. The result of setCurrent is not looked at, so a folder
    // that cannot be entered still counts as a successful choice.
    QDir::setCurrent(chosen.absolutePath());
    path = CString(chosen.absoluteFilePath().toStdString());
    filterIndex =
        WindowsFilterIndex(request.filter.str(), dialog.selectedNameFilter().toStdString());
    return true;
}

bool CQtDialogService::PrintDlg(QPrinter& printer, CPrintInfo* pInfo) {
    CPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pInfo != nullptr);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (pInfo != nullptr) {
        dialog.setMinMax(pInfo->GetMinPage(), pInfo->GetMaxPage());
        // The caller's printer may still hold a page range from an earlier job. Resetting it means
        // that PageRange after the dialog stands for a choice made in this one.
        printer.setPrintRange(QPrinter::AllPages);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // With all pages chosen, pInfo is left alone, and one without a range prints from its min to
    // its max page. Choosing 3 to 7 in a job of 10 pages makes GetFromPage give 3 and GetToPage 7.
    if (pInfo != nullptr && printer.printRange() == QPrinter::PageRange) {
        pInfo->SetFromToPage(printer.fromPage(), printer.toPage());
    }
    return true;
}

bool CQtDialogService::ChooseColor(COLORREF& colour) {
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), QApplication::activeWindow());
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid()) {
        return false;
    }
    colour = ToColorRef(chosen);
    return true;
}

bool CQtDialogService::ChooseFont(QFont& font, COLORREF& colour) {
    QDialog dialog(QApplication::activeWindow());
    auto* fonts = new QFontDialog(font, &dialog);
    // The font dialog is used as a panel inside the outer dialog: it loses its own buttons, and
    // the Qt::Widget flag stops it from being a separate window. Its title moves to the outer
    // dialog, and its font is read with currentFont after OK.
    fonts->setOptions(QFontDialog::NoButtons);
    fonts->setWindowFlags(Qt::Widget);
    dialog.setWindowTitle(fonts->windowTitle());

    QColor chosen = ToQColor(colour);
    auto* swatch = new QPushButton(&dialog);
    ShowSwatch(*swatch, chosen);
    // The local colour is captured by reference, which holds because clicks arrive only while exec
    // below is running. A picked colour stays in that local until the outer dialog ends with OK.
    QObject::connect(swatch, &QPushButton::clicked, &dialog, [&dialog, swatch, &chosen] {
        const QColor picked = QColorDialog::getColor(chosen, &dialog);
        if (picked.isValid()) {
            chosen = picked;
            ShowSwatch(*swatch, chosen);
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The row has no parent at first; addLayout hands it to the dialog's layout. The dialog owns
    // the widgets and deletes them when it goes out of scope, so the font must be read before this
    // method returns.
    auto* row = new QHBoxLayout;
    row->addWidget(swatch);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    font = fonts->currentFont();
    colour = ToColorRef(chosen);
    return true;
}
