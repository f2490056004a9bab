/*
 * Builds the arithmetic window and paints what surrounds its panes: ticks, labels and legend.
 * Snapshot data flows from m_snapshot to the two panes, which are told to redraw after it changes;
 * the computed result stays in the output pane and is read from there. The full scale comes back
 * as text through OnOutputScale, which stores it in the snapshot and schedules a repaint so that
 * the output axis follows. The setup lists work in both directions: SyncSetup pushes the
 * snapshot's texts into them, and their handlers write new texts back.
 */
#include "analysis/arithmetic/CArithmeticDlg.h"

#include "analysis/arithmetic/ArithmeticAxis.h"
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"
#include "platform/NumberText.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kFrameWidth = 425;
constexpr int kFrameHeight = 128;

// A font of the axes: a character cell of 32 points at 96 dots per inch over d.
QFont AxisFont(int d) {
    QFont font("SimSun");
    font.setStyleHint(QFont::SansSerif);
    // Adding d / 2 rounds to the nearest pixel: 3072 / 280 gives 11 and 3072 / 260 gives 12.
    font.setPixelSize((32 * 96 + d / 2) / d);
    return font;
}

QFrame* MakeFrame(QWidget* parent, const QRect& rect) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(rect);
    return frame;
}

QString Q(const CString& text) {
    return QString::fromStdString(text.str());
}

} // namespace

// The frames and labels get this widget as parent, so Qt deletes them with it. The four corner
// points repeat the frame positions given to MakeFrame and must change together with them, or the
// axes drift away from the panes.
CArithmeticDlg::CArithmeticDlg(int capacity, QWidget* parent)
    : QWidget(parent), m_snapshot(capacity),
      m_pInputFrame(MakeFrame(this, QRect(70, 20, kFrameWidth, kFrameHeight))),
      m_pOutputFrame(MakeFrame(this, QRect(70, 198, kFrameWidth, kFrameHeight))),
      m_pSetupFrame(MakeFrame(this, QRect(30, 366, 475, 94))),
      m_pInputLabel(new QLabel(QString::fromUtf8(LanguageText(szInputSignals)), this)),
      m_pOutputLabel(new QLabel(QString::fromUtf8(LanguageText(szOutputSignal)), this)),
      m_ptInTop(70, 20), m_ptInBottom(70, 20 + kFrameHeight), m_ptOutTop(70, 198),
      m_ptOutBottom(70, 198 + kFrameHeight) {
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    m_pInputLabel->move(70, 3);
    m_pOutputLabel->move(70, 179);
    m_pSetupFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The setup lists must exist and be initialised before SyncSetup, which writes their indices
    // through m_pSetupDlg.
    m_pSetupDlg = new CArithmeticSetupDlg(*this, m_pSetupFrame);
    m_pSetupDlg->setGeometry(m_pSetupFrame->rect().adjusted(4, 4, -4, -4));
    m_pSetupDlg->OnInitDialog();
    SyncSetup();

    // Two pixels less each way, with the move to (1, 1), leaves the one-pixel frame line visible
    // around the pane.
    const QSize paneSize(kFrameWidth - 2, kFrameHeight - 2);
    m_pInputView = new CMyView(*this, paneSize, m_pInputFrame);
    m_pInputView->move(1, 1);
    m_pOutputView = new COutputView(*this, paneSize, m_pOutputFrame);
    m_pOutputView->move(1, 1);

    // The steps are 8.5 and 6.4 pixels. They stay fractional so that each tick is truncated once
    // from its own position and rounding does not add up along the axis.
    m_fInStepX = static_cast<float>(kFrameWidth) / 50;
    m_fInStepY = static_cast<float>(kFrameHeight) / 20;
    m_fOutStepX = m_fInStepX;
    m_fOutStepY = m_fInStepY;
    m_pInputView->OnRedrawInputs();
    m_pOutputView->OnRedrawOutput();
}

// The child widgets go in the QWidget destructor, after m_snapshot has been destroyed, so a
// child's destructor must not read the snapshot.
CArithmeticDlg::~CArithmeticDlg() = default;

const CArithmeticComputation& CArithmeticDlg::Result() const {
    return m_pOutputView->Result();
}

bool CArithmeticDlg::AllocBuffers(int capacity) {
    return m_snapshot.AllocBuffers(capacity);
}

void CArithmeticDlg::TakeSnapshot() {
    m_snapshot.Take();
}

void CArithmeticDlg::ShowSnapshot() {
    OnRequestInputs();
    OnRequestOutput();
}

void CArithmeticDlg::ApplyRecord(const CMthRecord& record) {
    // The snapshot is replaced first and the lists are set next, so that both panes redraw from
    // the record's samples and selections together.
    m_snapshot.Apply(record);
    SyncSetup();
    m_pInputView->OnRedrawInputs();
    m_pOutputView->OnRedrawOutput();
}

void CArithmeticDlg::SyncSetup() {
    const CArithmeticSnapshot& s = m_snapshot;
    // One empty text leaves all three lists as they are, rather than applying half a selection.
    if (s.m_strInput1.IsEmpty() || s.m_strInput2.IsEmpty() || s.m_strOperation.IsEmpty()) {
        return;
    }
    const ArithOperation op = OperationFromText(s.m_strOperation);
    // A text that names no operation keeps the list's present choice; the inputs are still
    // updated.
    if (op != ArithOperation::None) {
        m_pSetupDlg->m_nOperation = static_cast<int>(op);
    }
    m_pSetupDlg->m_nInput1 = InputChannel(s.m_strInput1, m_pSetupDlg->m_nInput1);
    m_pSetupDlg->m_nInput2 = InputChannel(s.m_strInput2, m_pSetupDlg->m_nInput2);
    m_pSetupDlg->ApplySelections();
}

void CArithmeticDlg::OnRequestInputs() {
    m_pInputView->OnRedrawInputs();
}

void CArithmeticDlg::OnRequestOutput() {
    m_pOutputView->OnRedrawOutput();
}

void CArithmeticDlg::OnOutputScale(const CString& text) {
    // The axis works from the text, so it has three decimals at most: a full scale of 0.0004
    // arrives as "0.000" and is stored as 0.
    m_snapshot.m_dOutScale = AtofC(text);
    update();
}

std::array<CString, 5> CArithmeticDlg::InputAxisLabels() const {
    // The top edge stands for four divisions of the larger scale: 500 millivolts per division
    // gives a full scale of 2000.
    return VoltAxisLabels(4 * m_snapshot.MaxScale());
}

std::array<CString, 5> CArithmeticDlg::OutputAxisLabels() const {
    return VoltAxisLabels(m_snapshot.m_dOutScale);
}

std::array<CString, 10> CArithmeticDlg::TimeLabels() const {
    std::array<CString, 10> labels;
    for (int division = 1; division <= 10; ++division) {
        // Division 1 is stored at index 0; there is no entry for time zero, which DrawTimeAxes
        // labels itself.
        labels[static_cast<std::size_t>(division - 1)] =
            TimeAxisLabel(division * m_snapshot.GetTimeBase());
    }
    return labels;
}

void CArithmeticDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    DrawVerticalAxes(painter);
    DrawTimeAxes(painter);
    DrawLegend(painter);
}

void CArithmeticDlg::DrawVerticalAxes(QPainter& painter) const {
    painter.setFont(AxisFont(280));
    // Without a scale the ticks are still drawn, but without text. This one test governs the
    // labels of both frames.
    const bool labelled = m_snapshot.MaxScale() != 0;
    const std::array<CString, 5> labels[2] = {InputAxisLabels(), OutputAxisLabels()};
    const QPoint tops[2] = {m_ptInTop, m_ptOutTop};
    const float steps[2] = {m_fInStepY, m_fOutStepY};
    for (int frame = 0; frame < 2; ++frame) {
        // Five ticks, at k / 5 = 0 to 4, match the five labels from the top down. On the input
        // frame they fall at y = 20, 52, 84, 116 and 148.
        for (int k = 0; k <= 20; k += 5) {
            const int x = tops[frame].x();
            const int y = static_cast<int>(static_cast<float>(tops[frame].y()) +
                                           static_cast<float>(k) * steps[frame]);
            painter.drawLine(x - 10, y, x, y);
            if (labelled) {
                const QRect box(0, y - 5, x - 10, 20);
                painter.drawText(box, Qt::AlignRight | Qt::AlignTop,
                                 Q(labels[frame][static_cast<std::size_t>(k / 5)]));
            }
        }
    }
}

void CArithmeticDlg::DrawTimeAxes(QPainter& painter) const {
    painter.setFont(AxisFont(280));
    const bool labelled = m_snapshot.GetTimeBase() != 0;
    const std::array<CString, 10> labels = TimeLabels();
    const CString zero = CString("0") + TimeAxisUnit(m_snapshot.GetTimeBase());
    for (int m = 0; m <= 50; m += 5) {
        const int xIn = static_cast<int>(static_cast<float>(m_ptInBottom.x()) +
                                         static_cast<float>(m) * m_fInStepX);
        const int xOut = static_cast<int>(static_cast<float>(m_ptOutBottom.x()) +
                                          static_cast<float>(m) * m_fOutStepX);
        painter.drawLine(xIn, m_ptInBottom.y(), xIn, m_ptInBottom.y() + 10);
        painter.drawLine(xOut, m_ptOutBottom.y(), xOut, m_ptOutBottom.y() + 10);
        // The tick at m = 0 has no entry in labels, and m / 5 - 1 would be out of range there.
        if (!labelled || m == 0) {
            continue;
        }
        // Both rows of labels are centred on xIn, which relies on the two frames sharing their
        // left edge and horizontal step.
        for (const int bottom : {m_ptInBottom.y(), m_ptOutBottom.y()}) {
            const QRect box(xIn - 40, bottom + 10, 80, 20);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                             Q(labels[static_cast<std::size_t>(m / 5 - 1)]));
            // The zero label is drawn along with the first labelled tick, so it appears once under
            // each frame and only when a time base is set.
            if (m == 5) {
                const QRect left(m_ptInBottom.x() - 40, bottom + 10, 80, 20);
                painter.drawText(left, Qt::AlignHCenter | Qt::AlignTop, Q(zero));
            }
        }
    }
}

void CArithmeticDlg::DrawLegend(QPainter& painter) const {
    painter.setFont(AxisFont(260));
    const struct {
        const char* text;
        QPoint at;
        int zigzagX;
        int frameTop;
        QColor color;
    } entries[] = {
        {LanguageText(szSignal1), m_ptInTop + QPoint(230, -15), m_ptInTop.x() + 280, m_ptInTop.y(),
         kInput1Color},
        {LanguageText(szSignal2), m_ptInTop + QPoint(330, -15), m_ptInTop.x() + 380, m_ptInTop.y(),
         kInput2Color},
        {LanguageText(szOutputSignal), m_ptOutTop + QPoint(290, -15), m_ptOutTop.x() + 375,
         m_ptOutTop.y(), QColor(0, 255, 0)},
    };
    for (const auto& e : entries) {
        // Set back to black for each entry, because the previous one leaves its trace colour in
        // the pen.
        painter.setPen(Qt::black);
        painter.drawText(QRect(e.at, QSize(120, 16)), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(e.text));
        painter.setPen(QPen(e.color, 1));
        const int x0 = e.zigzagX;
        const int y0 = e.frameTop;
        // A sample of the trace colour, 45 pixels wide and between 5 and 15 pixels above the
        // frame, to the right of where its text starts.
        const QPoint zigzag[4] = {
            {x0, y0 - 5}, {x0 + 15, y0 - 15}, {x0 + 30, y0 - 5}, {x0 + 45, y0 - 15}};
        painter.drawPolyline(zigzag, 4);
    }
}
