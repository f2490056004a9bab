/*
 * Keeps four texts in step with four controls and passes the user's edits on to the analyse pane.
 * A user edit runs one handler, which reads all the controls into the texts, sends the one value
 * that changed and writes the texts back. SetBuildTime and SetDefaultClockMode take the same read,
 * change and write steps but send nothing. Load and Store move the texts and the two row commands
 * between the page and a record; a changed row command takes effect only when LayoutControls runs.
 */
#include "bus/setup/CStartConditionPage.h"

#include "bus/BusMessages.h"
#include "bus/BusTimeText.h"
#include "bus/setup/BusSetupControls.h"
#include "framework/resources/ResourceIds.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace ResourceIds;
using namespace ResourceIds::BusSetupDlg;

QLabel* Label(const CResourceLibrary& resources, int control, QWidget* parent) {
    return new QLabel(DialogText(resources, IDD_BUS_START_PAGE, control), parent);
}

} // namespace

CStartConditionPage::CStartConditionPage(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), m_edBuildTime(new QLineEdit(this)), m_edKeepTime(new QLineEdit(this)),
      m_cbCPOL(new QComboBox(this)), m_cbCPHA(new QComboBox(this)),
      m_pBuildLabel(Label(resources, IDC_LABEL_BUILD_TIME, this)),
      m_pKeepLabel(Label(resources, IDC_LABEL_KEEP_TIME, this)),
      m_pCPOLLabel(Label(resources, IDC_LABEL_CPOL, this)),
      m_pCPHALabel(Label(resources, IDC_LABEL_CPHA, this)) {
    for (QLineEdit* edit : {m_edBuildTime, m_edKeepTime}) {
        edit->setMaxLength(8);
        edit->resize(70, 22);
    }
    // Taken once, after the resize, as the base for the SPI layout, which makes this edit 4 pixels
    // taller. Adding to the live height there would make the edit grow at each layout.
    m_nEditHeight = m_edBuildTime->height();
    for (QComboBox* list : {m_cbCPOL, m_cbCPHA}) {
        list->addItems({QStringLiteral("0"), QStringLiteral("1")});
        // Filling an empty QComboBox selects its first entry, so the selection is cleared again
        // and a new page starts without a clock mode.
        list->setCurrentIndex(-1);
        list->resize(60, 22);
    }
    for (QLabel* label : {m_pBuildLabel, m_pKeepLabel, m_pCPOLLabel, m_pCPHALabel}) {
        label->adjustSize();
    }
    // textEdited and activated fire for user input only, not for setText or setCurrentIndex. With
    // textChanged or currentIndexChanged, showing a loaded record would run the handlers and send
    // its values.
    connect(m_edBuildTime, &QLineEdit::textEdited, this, [this] { OnChangeBuildTime(); });
    connect(m_edKeepTime, &QLineEdit::textEdited, this, [this] { OnChangeKeepTime(); });
    connect(m_cbCPOL, &QComboBox::activated, this, [this] { OnSelChangeCPOL(); });
    connect(m_cbCPHA, &QComboBox::activated, this, [this] { OnSelChangeCPHA(); });
}

void CStartConditionPage::SetBuildTime(const CString& text) {
    // WriteControls rewrites all four controls, so the other three are read first. This also takes
    // up a clock mode that Load showed as a default while the texts were still empty.
    ReadControls();
    m_strBuildTime = text;
    WriteControls();
}

void CStartConditionPage::SetDefaultClockMode() {
    ReadControls();
    m_strCPOL = kDefaultCPOL;
    m_strCPHA = kDefaultCPHA;
    WriteControls();
}

void CStartConditionPage::LayoutControls() {
    const bool keepShown = m_nKeepRow != kHidden;
    const bool polarityShown = m_nCPOLCPHARows != kHidden;
    m_pKeepLabel->setHidden(!keepShown);
    m_edKeepTime->setHidden(!keepShown);
    for (QWidget* control :
         {static_cast<QWidget*>(m_pCPOLLabel), static_cast<QWidget*>(m_cbCPOL),
          static_cast<QWidget*>(m_pCPHALabel), static_cast<QWidget*>(m_cbCPHA)}) {
        control->setHidden(!polarityShown);
    }
    // Rows sit at integer fractions of the page height: at 160 pixels the I2C rows are at 26 and
    // 80 and the SPI rows at 20, 60 and 100, each field 2 pixels above its label. With both groups
    // shown or both hidden, nothing is moved.
    const int h = height();
    if (keepShown && !polarityShown) {
        m_pBuildLabel->move(10, h / 6);
        m_edBuildTime->move(m_pBuildLabel->width() + 10, h / 6 - 2);
        m_pKeepLabel->move(10, 3 * h / 6);
        m_edKeepTime->move(m_pKeepLabel->width() + 10, 3 * h / 6 - 2);
    } else if (!keepShown && polarityShown) {
        m_pBuildLabel->move(10, h / 8);
        m_edBuildTime->setGeometry(m_pBuildLabel->width() + 10, h / 8 - 2, m_edBuildTime->width(),
                                   m_nEditHeight + 4);
        m_pCPOLLabel->move(10, 3 * h / 8);
        m_cbCPOL->move(m_pCPOLLabel->width() + 15, 3 * h / 8 - 2);
        m_pCPHALabel->move(10, 5 * h / 8);
        m_cbCPHA->move(m_pCPHALabel->width() + 15, 5 * h / 8 - 2);
    }
}

void CStartConditionPage::Store(CBusFileRecord::Pages& pages) const {
    pages.strBuildTime = m_strBuildTime;
    pages.strKeepTime = m_strKeepTime;
    pages.strCPOL = m_strCPOL;
    pages.strCPHA = m_strCPHA;
    pages.nShowCPOLCPHA = m_nCPOLCPHARows;
    pages.nShowKeepTime = m_nKeepRow;
}

void CStartConditionPage::Load(const CBusFileRecord::Pages& pages) {
    m_strBuildTime = pages.strBuildTime;
    m_strKeepTime = pages.strKeepTime;
    m_strCPOL = pages.strCPOL;
    m_strCPHA = pages.strCPHA;
    m_nCPOLCPHARows = pages.nShowCPOLCPHA;
    m_nKeepRow = pages.nShowKeepTime;
    WriteControls();
    // Runs after WriteControls so that it decides the final selection. Each entry's text equals
    // its index, so "1" selects index 1. An empty text selects the default, but m_strCPOL itself
    // stays empty until the next ReadControls.
    SelectIndex(m_cbCPOL, AtoiC(m_strCPOL.IsEmpty() ? kDefaultCPOL : m_strCPOL.GetString()));
    SelectIndex(m_cbCPHA, AtoiC(m_strCPHA.IsEmpty() ? kDefaultCPHA : m_strCPHA.GetString()));
    LayoutControls();
}

void CStartConditionPage::ReadControls() {
    m_strBuildTime = FromQString(m_edBuildTime->text());
    m_strKeepTime = FromQString(m_edKeepTime->text());
    m_strCPOL = SelectedItemText(m_cbCPOL);
    m_strCPHA = SelectedItemText(m_cbCPHA);
}

void CStartConditionPage::WriteControls() {
    ShowText(m_edBuildTime, m_strBuildTime);
    ShowText(m_edKeepTime, m_strKeepTime);
    SelectText(m_cbCPOL, m_strCPOL);
    SelectText(m_cbCPHA, m_strCPHA);
}

void CStartConditionPage::OnChangeBuildTime() {
    ReadControls();
    // Typing 4.7us key by key sends nothing until the final s arrives, so the half-typed steps
    // stay on the page.
    if (EndsInUnit(m_strBuildTime, 's')) {
        SendParam(BUS_PARAM_BUILD_TIME, m_strBuildTime);
    }
    WriteControls();
}

void CStartConditionPage::OnChangeKeepTime() {
    ReadControls();
    if (EndsInUnit(m_strKeepTime, 's')) {
        SendParam(BUS_PARAM_KEEP_TIME, m_strKeepTime);
    }
    WriteControls();
}

void CStartConditionPage::OnSelChangeCPOL() {
    ReadControls();
    // A chosen list entry is complete at once, so it needs no unit test before it is sent.
    SendParam(BUS_PARAM_CPOL, m_strCPOL);
    WriteControls();
}

void CStartConditionPage::OnSelChangeCPHA() {
    ReadControls();
    SendParam(BUS_PARAM_CPHA, m_strCPHA);
    WriteControls();
}

void CStartConditionPage::SendParam(unsigned int code, const CString& text) const {
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, code, text);
}
