/*
 * Moves the look of a waveform sheet both ways between its drawing objects and a settings window.
 * The caller sets m_pView, then FillFromView copies the sheet's state into the members, DoModal
 * puts the members into the controls and runs the window, and ApplyToView writes the members back.
 * While the window is open the handlers keep the members in step with the controls, so applying
 * reads the members and not the controls. Choices that are not applied stay in the members and the
 * sheet does not see them.
 */
#include "display/CWfmPropertiesDlg.h"

#include "display/CYTSheetView.h"
#include "framework/buttons/CIconButton.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "libs/graph/GraphPaint.h"
#include "platform/qt/CDialogService.h"
#include "shared/SharedState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using ResourceIds::IDD_PROPERTIES;
using namespace ResourceIds::PropertiesDlg;
using Dlg = CWfmPropertiesDlg;

// The font dialog works in points on a 96-pixel-per-inch screen; a text block's font
// height is 5 times the dialog's height in pixels.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;
constexpr long kStoredHeightFactor = 5;
// 65 / 5 is 13 pixels, and 13 / (96 / 72) is 9.75, which ToDialogFont rounds to 10 points.
constexpr long kDefaultStoredHeight = -65; // what a height of 0 draws at: 10 points

// The sign of the height is dropped and the factor of 5 taken out before the change to points: -80
// is 16 pixels, so 12 points. The size that MakeFont gives is replaced, and a tiny height still
// gives 1 point, since Qt takes no point size of 0.
QFont ToDialogFont(const LOGFONT& font) {
    const long stored = font.lfHeight != 0 ? font.lfHeight : kDefaultStoredHeight;
    const double pixels = static_cast<double>(std::labs(stored)) / kStoredHeightFactor;
    QFont result = graph::MakeFont(font, 1);
    result.setPointSize(std::max(1, static_cast<int>(std::lround(pixels / kScreenPixelsPerPoint))));
    return result;
}

// The chosen font in place of font; the character set stays.
LOGFONT FromDialogFont(const QFont& chosen, LOGFONT font) {
    // A QFont whose size was set in pixels reports a point size of -1; its pixel size is then
    // taken as it is, at least 1.
    const double pixels = chosen.pointSizeF() > 0
                              ? chosen.pointSizeF() * kScreenPixelsPerPoint
                              : static_cast<double>(std::max(chosen.pixelSize(), 1));
    // Rounded to whole pixels before the factor is applied, so the result is a multiple of 5 and
    // at most -5: 12 points are 16 pixels and give -80.
    font.lfHeight = -std::max(1L, std::lround(pixels)) * kStoredHeightFactor;
    // QFont counts weight on the scale LOGFONT uses (400 normal, 700 bold), so it needs no
    // conversion.
    font.lfWeight = static_cast<long>(chosen.weight());
    font.lfItalic = chosen.italic() ? 1 : 0;
    font.lfUnderline = chosen.underline() ? 1 : 0;
    font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    font.lfFaceName = CString(chosen.family().toUtf8().constData());
    return font;
}

QString Name(int id) {
    return QString::number(id);
}

// Index order CH1, CH2, Math. Blocks and the colour and visibility arrays of ApplyTraces use the
// same order, so one index names a trace, its handle and its settings. The pointers lead into the
// view and last as long as it does.
std::array<CDSOWaveform*, 3> Traces(CYTSheetView& view) {
    return {&view.m_WfmCH1, &view.m_WfmCH2, &view.m_WfmMath};
}

std::array<CDSOMoveBlock*, 3> Blocks(CYTSheetView& view) {
    return {&view.m_Block1, &view.m_Block2, &view.m_Block3};
}

} // namespace

// Builds the controls, lays them out in four groups and connects them last. The widgets end up as
// children of the dialog, so Qt deletes them with it. The combo handlers must follow the filling:
// the first entry added to an empty combo box becomes current and would be reported as a choice.
CWfmPropertiesDlg::CWfmPropertiesDlg(const CResourceLibrary& resources, QWidget* parent)
    : CDialog(parent), m_resources(resources) {
    // Id 0 asks the resource texts for the dialog's caption.
    setWindowTitle(Text(0));

    auto* graticule = new QGroupBox(Text(IDC_GROUP_GRATICULE), this);
    // An entry's position is the stored value: the index goes into m_nGraticuleType and is cast to
    // GRATICULE_TYPE on applying, so reordering these entries changes what a choice means. The
    // other combo boxes work the same way.
    m_pGraticuleStyle = AddCombo(
        IDC_GRATICULE_STYLE, {IDS_ITEM_FULL, IDS_ITEM_GRID, IDS_ITEM_CROSSHAIR, IDS_ITEM_FRAME});
    m_pGtButton = AddColorButton(IDC_GT_COLOR);
    m_pBgButton = AddColorButton(IDC_BG_COLOR);
    auto* graticuleLayout = new QGridLayout(graticule);
    graticuleLayout->addWidget(new QLabel(Text(IDC_LABEL_STYLE)), 0, 0);
    graticuleLayout->addWidget(m_pGraticuleStyle, 0, 1, 1, 3);
    graticuleLayout->addWidget(new QLabel(Text(IDC_LABEL_GT)), 1, 0);
    graticuleLayout->addWidget(m_pGtButton, 1, 1);
    graticuleLayout->addWidget(new QLabel(Text(IDC_LABEL_BG)), 1, 2);
    graticuleLayout->addWidget(m_pBgButton, 1, 3);

    auto* wfm = new QGroupBox(Text(IDC_GROUP_WFM), this);
    m_pWfmStyle = AddCombo(IDC_WFM_STYLE, {IDS_ITEM_DOTS, IDS_ITEM_VECTORS});
    m_pCh1Button = AddColorButton(IDC_CH1_COLOR);
    m_pCh2Button = AddColorButton(IDC_CH2_COLOR);
    m_pMathButton = AddColorButton(IDC_MATH_COLOR);
    auto* wfmLayout = new QGridLayout(wfm);
    wfmLayout->addWidget(new QLabel(Text(IDC_LABEL_STYLE)), 0, 0);
    wfmLayout->addWidget(m_pWfmStyle, 0, 1, 1, 3);
    wfmLayout->addWidget(new QLabel(Text(IDC_LABEL_COLOR)), 1, 0);
    wfmLayout->addWidget(m_pCh1Button, 1, 1);
    wfmLayout->addWidget(m_pCh2Button, 1, 2);
    wfmLayout->addWidget(m_pMathButton, 1, 3);
    wfmLayout->addWidget(new QLabel(Text(IDC_LABEL_SHOW)), 2, 0);
    wfmLayout->addWidget(AddCheck(IDC_SHOW_CH1, m_bShowCH1), 2, 1);
    wfmLayout->addWidget(AddCheck(IDC_SHOW_CH2, m_bShowCH2), 2, 2);
    wfmLayout->addWidget(AddCheck(IDC_SHOW_MATH, m_bShowMath), 2, 3);

    auto* display = new QGroupBox(Text(IDC_GROUP_DISPLAY), this);
    m_pColorMode = AddCombo(IDC_COLOR_MODE, {IDS_ITEM_RGB, IDS_ITEM_BW});
    m_pParamFont = new QPushButton(Text(IDC_PARAM_FONT), this);
    m_pParamFont->setObjectName(Name(IDC_PARAM_FONT));
    auto* displayLayout = new QGridLayout(display);
    displayLayout->addWidget(new QLabel(Text(IDC_LABEL_COLOR_MODE)), 0, 0);
    displayLayout->addWidget(m_pColorMode, 0, 1);
    displayLayout->addWidget(AddCheck(IDC_SHOW_TRIGGER, m_bShowTrigger), 1, 0, 1, 2);
    displayLayout->addWidget(AddCheck(IDC_LOCK_TRIGGER, m_bLockTrigger), 2, 0, 1, 2);
    displayLayout->addWidget(AddCheck(IDC_SHOW_SCALE, m_bShowScale), 3, 0);
    displayLayout->addWidget(m_pParamFont, 3, 1);

    auto* cursor = new QGroupBox(Text(IDC_GROUP_CURSOR), this);
    m_pCursorStyle =
        AddCombo(IDC_CURSOR_STYLE, {IDS_ITEM_NONE, IDS_ITEM_HORIZONTAL, IDS_ITEM_VERTICAL});
    m_pInfoFont = new QPushButton(Text(IDC_INFO_FONT), this);
    m_pInfoFont->setObjectName(Name(IDC_INFO_FONT));
    auto* cursorLayout = new QGridLayout(cursor);
    cursorLayout->addWidget(new QLabel(Text(IDC_LABEL_STYLE)), 0, 0);
    cursorLayout->addWidget(m_pCursorStyle, 0, 1);
    cursorLayout->addWidget(AddCheck(IDC_TRACKING, m_bTracking), 1, 0);
    cursorLayout->addWidget(m_pInfoFont, 1, 1);

    auto* ok = new QPushButton(Text(ResourceIds::IDOK), this);
    ok->setObjectName(Name(ResourceIds::IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(ResourceIds::IDCANCEL), this);
    cancel->setObjectName(Name(ResourceIds::IDCANCEL));
    auto* apply = new QPushButton(Text(IDC_APPLY), this);
    apply->setObjectName(Name(IDC_APPLY));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);

    auto* grid = new QGridLayout;
    grid->addWidget(graticule, 0, 0);
    grid->addWidget(wfm, 0, 1);
    grid->addWidget(display, 1, 0);
    grid->addWidget(cursor, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_pGtButton, &QPushButton::clicked, this, [this] { OnGtColor(); });
    connect(m_pBgButton, &QPushButton::clicked, this, [this] { OnBgColor(); });
    connect(m_pCh1Button, &QPushButton::clicked, this, [this] { OnCH1Color(); });
    connect(m_pCh2Button, &QPushButton::clicked, this, [this] { OnCH2Color(); });
    connect(m_pMathButton, &QPushButton::clicked, this, [this] { OnMathColor(); });
    connect(m_pInfoFont, &QPushButton::clicked, this, [this] { OnInfoFont(); });
    connect(m_pParamFont, &QPushButton::clicked, this, [this] { OnParamFont(); });
    // This signal also fires when code changes the selection, and it reports -1 when nothing is
    // selected. The clamps used on applying turn such a graticule, trace or cursor style into 0.
    connect(m_pGraticuleStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nGraticuleType = index; });
    connect(m_pWfmStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nDisplayStyle = index; });
    connect(m_pColorMode, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nColorMode = index; });
    connect(m_pCursorStyle, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nCursorType = index; });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CWfmPropertiesDlg::Text(int id) const {
    return QString::fromUtf8(m_resources.DialogText(IDD_PROPERTIES, id).GetString());
}

QComboBox* CWfmPropertiesDlg::AddCombo(int id, std::initializer_list<int> items) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(Name(id));
    for (const int item : items) {
        combo->addItem(Text(item));
    }
    return combo;
}

CIconButton* CWfmPropertiesDlg::AddColorButton(int id) {
    auto* button = new CIconButton(this);
    button->setObjectName(Name(id));
    button->setText(Text(id));
    return button;
}

// Ties a check box to an int member through the first empty slot of m_checks, the list
// OnInitDialog later walks to set the boxes. The constructor makes seven boxes for the seven
// slots; one more box needs a larger array, because a free slot is taken for granted here.
QCheckBox* CWfmPropertiesDlg::AddCheck(int id, int& member) {
    auto* check = new QCheckBox(Text(id), this);
    check->setObjectName(Name(id));
    const auto free = std::find(m_checks.begin(), m_checks.end(), std::pair<QCheckBox*, int*>{});
    *free = {check, &member};
    // The member is flipped, not read from the box, so both must agree before the first click;
    // OnInitDialog sees to that. Its setChecked calls do not emit clicked, so setting up the boxes
    // flips nothing.
    connect(check, &QCheckBox::clicked, this, [&member] { member = member != 0 ? 0 : 1; });
    return check;
}

// Needs m_pView to be set. The sheet keeps some settings once per object where the dialog has a
// single control: the display style is read from CH1 and the cursor type and tracking from the
// first cursor, and applying gives them to all the traces and to both cursors.
void CWfmPropertiesDlg::FillFromView() {
    const CYTSheetView& view = *m_pView;
    m_nGraticuleType = view.m_Graticule.GetGraticuleType();
    m_crGt = view.m_Graticule.GetGtColor();
    m_crBg = view.m_Graticule.GetBgColor();
    m_nDisplayStyle = view.m_WfmCH1.GetDisplayStyle();
    m_crCH1 = view.m_WfmCH1.GetWfmColor();
    m_crCH2 = view.m_WfmCH2.GetWfmColor();
    m_crMath = view.m_WfmMath.GetWfmColor();
    m_bShowCH1 = view.m_WfmCH1.GetWfmShow();
    m_bShowCH2 = view.m_WfmCH2.GetWfmShow();
    m_bShowMath = view.m_WfmMath.GetWfmShow();
    m_nCursorType = view.m_Cursor1.GetCursorType();
    m_lfInfo = view.m_Info.GetTextFont();
    m_crInfoText = view.m_Info.GetTextColor();
    m_lfParam = view.m_Param.GetTextFont();
    m_crParamText = view.m_Param.GetTextColor();
    m_bShowScale = view.m_Param.GetVisible();
    m_nColorMode = view.m_nColorMode;
    m_bTracking = view.m_Cursor1.GetTrackFlag();
    m_bLockTrigger = view.m_Rail.GetTrigLockFlag();
    m_bShowTrigger = view.m_bShowTrigger;
}

// The controls are loaded on each run, so the members must be filled before this call. Closing the
// window other than by accepting it counts as IDCANCEL.
int CWfmPropertiesDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? ::IDOK : ::IDCANCEL;
}

void CWfmPropertiesDlg::OnInitDialog() {
    for (const auto& [check, member] : m_checks) {
        check->setChecked(*member != 0);
    }
    ShowColor(m_pGtButton, m_crGt);
    ShowColor(m_pBgButton, m_crBg);
    ShowColor(m_pCh1Button, m_crCH1);
    ShowColor(m_pCh2Button, m_crCH2);
    ShowColor(m_pMathButton, m_crMath);
    // Selecting an entry reports it back through the change handlers.
    m_pGraticuleStyle->setCurrentIndex(m_nGraticuleType);
    m_pWfmStyle->setCurrentIndex(m_nDisplayStyle);
    m_pColorMode->setCurrentIndex(m_nColorMode);
    m_pCursorStyle->setCurrentIndex(m_nCursorType);
}

// The normal, active and focused faces get the same colour, so the swatch does not change its
// colour under the mouse or with the focus.
void CWfmPropertiesDlg::ShowColor(CIconButton* button, COLORREF colour) {
    const QColor face(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    button->SetColor(CIconButton::ICB_BK_NORMAL, face, TRUE);
    button->SetColor(CIconButton::ICB_BK_ACTIVE, face, TRUE);
    button->SetColor(CIconButton::ICB_BK_FOCUS, face, TRUE);
    button->SetFlat(FALSE, TRUE);
}

// The dialog works on a copy, so cancelling it leaves both the member and the swatch alone. The
// sheet itself changes on applying.
void CWfmPropertiesDlg::ChooseColor(COLORREF& colour, CIconButton* button) {
    COLORREF chosen = colour;
    if (CDialogService::Current().ChooseColor(chosen)) {
        colour = chosen;
        ShowColor(button, colour);
    }
}

// Font and text colour are taken together or not at all. The present font goes into FromDialogFont
// as the base, which keeps the LOGFONT fields the dialog does not offer.
void CWfmPropertiesDlg::ChooseFont(LOGFONT& font, COLORREF& colour) {
    QFont chosen = ToDialogFont(font);
    COLORREF text = colour;
    if (CDialogService::Current().ChooseFont(chosen, text)) {
        font = FromDialogFont(chosen, font);
        colour = text;
    }
}

// Writes the members to the sheet in an order that matters in three places: the cursor type before
// the cursors' transform points, the cursors before the readout worked out from them, and the
// trace visibility before ShowChosenTraces. It may run several times for one dialog, through Apply
// and then OK.
void CWfmPropertiesDlg::ApplyToView() {
    CYTSheetView& view = *m_pView;
    // Both fields are needed: the sheet copies m_nUserColorMode over m_nColorMode at each screen
    // paint, so setting m_nColorMode alone would last until the next paint.
    view.m_nColorMode = m_nColorMode;
    view.m_nUserColorMode = m_nColorMode;
    view.m_Graticule.SetGraticuleType(
        static_cast<GRATICULE_TYPE>(std::clamp(m_nGraticuleType, 0, 3)));
    view.m_Graticule.SetGtColor(m_crGt);
    view.m_Graticule.SetBgColor(m_crBg);
    ApplyTraces();
    view.m_Info.SetTextFont(m_lfInfo);
    view.m_Info.SetTextColor(m_crInfoText);
    ApplyCursorType();
    for (CDSOCursor* cursor : {&view.m_Cursor1, &view.m_Cursor2}) {
        // Taken after ApplyCursorType, which may have placed the cursors anew.
        cursor->SetTransformPoint(cursor->GetPos());
        // The cursor lines share the colour of the readout text; they have no setting of their own
        // here.
        cursor->SetCursorColor(m_crInfoText);
    }
    view.UpdateReadout();
    view.m_Param.SetTextFont(m_lfParam);
    view.m_Param.SetTextColor(m_crParamText);
    view.m_Param.SetVisible(m_bShowScale);
    view.m_Cursor1.SetTrackFlag(m_bTracking);
    view.m_Cursor2.SetTrackFlag(m_bTracking);
    view.m_Rail.SetTrigLockFlag(m_bLockTrigger);
    // Turning the lock on lines the traces up at once; turning it off leaves the offsets where
    // they are.
    if (m_bLockTrigger != 0) {
        LockTriggerPoint();
    }
    // The sheet's flag is what DrawTraces goes by when it sets the marker of CH1 and CH2 at each
    // paint. The loop below also reaches the Math trace, which DrawTraces leaves out.
    view.m_bShowTrigger = m_bShowTrigger;
    for (CDSOWaveform* trace : Traces(view)) {
        trace->SetTrigVisible(m_bShowTrigger);
    }
    // Comes last because it looks at the visibility just set: a handle whose trace is now hidden
    // passes to another trace, and the sheet is repainted.
    view.ShowChosenTraces();
}

// Gives the three traces one common style and each its own colour and visibility. A trace's move
// block takes the trace's colour, so that the handle can be told by it.
void CWfmPropertiesDlg::ApplyTraces() {
    CYTSheetView& view = *m_pView;
    const std::array<CDSOWaveform*, 3> traces = Traces(view);
    const std::array<CDSOMoveBlock*, 3> blocks = Blocks(view);
    const std::array<COLORREF, 3> colours = {m_crCH1, m_crCH2, m_crMath};
    const std::array<int, 3> shown = {m_bShowCH1, m_bShowCH2, m_bShowMath};
    const auto style = static_cast<WFM_DISPLAY_STYLE>(std::clamp(m_nDisplayStyle, 0, 1));
    for (std::size_t i = 0; i < traces.size(); ++i) {
        traces[i]->SetDisplayStyle(style);
        traces[i]->SetWfmColor(colours[i]);
        traces[i]->SetWfmShow(shown[i]);
        blocks[i]->SetBlockColor(colours[i]);
    }
    // The rail belongs to the trace whose block is enabled, so it takes that colour. With no block
    // enabled it keeps the colour it had.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->GetBlockEnable() != 0) {
            view.m_Rail.SetRailColor(colours[i]);
            break;
        }
    }
}

// Changes both cursors to the chosen type while keeping them where they are.
void CWfmPropertiesDlg::ApplyCursorType() {
    CYTSheetView& view = *m_pView;
    const auto type = static_cast<CURSOR_TYPE>(std::clamp(m_nCursorType, 0, 2));
    // An unchanged type ends here, so applying some other setting does not initialise the cursors
    // again.
    if (view.m_Cursor1.GetCursorType() == type) {
        return;
    }
    for (CDSOCursor* cursor : {&view.m_Cursor1, &view.m_Cursor2}) {
        // The position is read before the type changes and written back after initCursor, so the
        // cursor stays in place whatever the initialising does to it.
        const CPoint place = cursor->GetPos();
        cursor->SetOldPlace(place.x, place.y);
        cursor->SetCursorType(type);
        cursor->initCursor();
        cursor->SetPos(place.x, place.y);
        cursor->SetPrePos(place.x + GraticuleWidth / 2, place.y - GraticuleHeight / 2);
    }
}

// Copies the offset of the trace with the enabled block to the other visible traces, so that they
// line up with it. If CH2's block is enabled and its offset is (40, 0), CH1 and Math get (40, 0)
// too when they are visible. Invisible traces keep their own offset, and with no block enabled
// nothing changes.
void CWfmPropertiesDlg::LockTriggerPoint() {
    const std::array<CDSOWaveform*, 3> traces = Traces(*m_pView);
    const std::array<CDSOMoveBlock*, 3> blocks = Blocks(*m_pView);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->GetBlockEnable() == 0) {
            continue;
        }
        long dx = 0;
        long dy = 0;
        traces[i]->GetOffSet(dx, dy);
        for (std::size_t j = 0; j < traces.size(); ++j) {
            if (j != i && traces[j]->GetVisible() != 0) {
                traces[j]->SetOffSet(dx, dy);
            }
        }
        return;
    }
}
