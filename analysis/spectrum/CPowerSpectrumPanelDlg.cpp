/*
 * Takes a record in two steps: one copies samples and scales under g_csLock, the other hands the
 * scales to the computation, updates it and redraws the plots without holding that lock. A new
 * choice of input or window works on the samples already held. Both plots read the one
 * computation, so it has to be changed before they are redrawn. For printing, the same plot
 * objects draw into an image of fixed size, which is then stretched onto the target context.
 */
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"

#include "analysis/spectrum/CFFTView.h"
#include "analysis/spectrum/CSpectrumInputDlg.h"
#include "analysis/spectrum/CSpectrumWindowDlg.h"
#include "analysis/spectrum/CYTView.h"
#include "platform/qt/CDC.h"
#include "platform/qt/TextEdges.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QFont>
#include <QPainter>
#include <QTabWidget>

#include <algorithm>
#include <mutex>

namespace {

// The printed page in its own units: 3000 x 810 onto the page's pixels.
constexpr int kPageUnitsX = 3000;
constexpr int kPageUnitsY = 810;
// These offsets and the rectangles below must change together: the left edge is 0 + 250, the
// bottom edge 200 + 100 = 300 here and 200 + 400 = 600 for the spectrum. The label font comes out
// 4 x 2 + 14 = 22 units high.
constexpr PlotPlace kPrintedInput{0, 200, 250, 100, 4, 2, TextEdges::Aliased};
constexpr PlotPlace kPrintedSpectrum{0, 200, 250, 400, 4, 2, TextEdges::Aliased};
const CRect kPrintedInputRect(250, 100, 2750, 300);
const CRect kPrintedSpectrumRect(250, 400, 2750, 600);
const CRect kInformationBox(250, 680, 2750, 800);
// Halfway between 250 and 2750; each text of the box starts 50 units right of its half's left
// edge, at 300 and 1550.
constexpr int kInformationMiddle = 1500;
constexpr QColor kInformationText(0, 0, 64);

// A picture whose white pixels stay white and every other pixel turns black, 1 bit each.
QImage OneBit(const QImage& image) {
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs 32 bits per pixel, which PageImage's Format_RGB32 gives.
        // The mask below leaves the alpha byte out of the comparison, and the grid's grey 0xC0C0C0
        // turns black.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            mono.setPixel(x, y, (line[x] & 0xFFFFFFU) == 0xFFFFFFU ? 1 : 0);
        }
    }
    return mono;
}

// Reads the same bytes as signed values, so 0xFF becomes -1; nothing is copied, and a null pointer
// stays null.
const std::int8_t* Samples(const unsigned char* buffer) {
    return reinterpret_cast<const std::int8_t*>(buffer);
}

} // namespace

// m_computation is declared ahead of the plots and so already exists when they bind their
// references to it.
CPowerSpectrumPanelDlg::CPowerSpectrumPanelDlg(int bufferLength, QWidget* parent)
    : QWidget(parent), m_computation(bufferLength), m_pTab(new QTabWidget(this)),
      m_pInputPage(new CSpectrumInputDlg(m_pTab)), m_pWindowPage(new CSpectrumWindowDlg(m_pTab)),
      m_pInputPlot(new CYTView(m_computation, this)),
      m_pSpectrumPlot(new CFFTView(m_computation, this)) {
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    m_nSampleCount = m_computation.GetSampleCount();
    m_pTab->addTab(m_pInputPage, QString::fromUtf8(LanguageText(szInput)));
    m_pTab->addTab(m_pWindowPage, QString::fromUtf8(LanguageText(szConfig)));
    m_pTab->setGeometry(90, 390, 330, 120);
    m_pTab->setCurrentIndex(0);
    m_pInputPlot->move(90, 36);
    m_pSpectrumPlot->move(90, 206);
    m_pInputPage->SetHandler([this](int index) { BindPlots(index); });
    m_pWindowPage->SetHandler([this](int window) { SetFftMode(window); });
    RedrawPlots();
}

CPowerSpectrumPanelDlg::~CPowerSpectrumPanelDlg() = default;

void CPowerSpectrumPanelDlg::AllocBuffers(int length) {
    // Buffers and count change under one lock, so a thread that reads the count while holding
    // g_csLock doesn't see it out of step with the buffers.
    std::lock_guard lock(g_csLock);
    m_computation.AllocBuffers(length);
    m_nSampleCount = m_computation.GetSampleCount();
}

void CPowerSpectrumPanelDlg::CopyRecord() {
    std::lock_guard lock(g_csLock);
    // If either channel's buffer is absent, the count is 0 for both. Otherwise the smaller of the
    // two shared lengths limits the copy.
    const bool shared = ADBufferCH1 != nullptr && ADBufferCH2 != nullptr;
    const int count = shared ? std::min(waveDataLen.load(), g_DepthSize.load()) : 0;
    m_computation.CopySamples(Samples(ADBufferCH1), Samples(ADBufferCH2), count);
    m_nSampleCount = m_computation.GetSampleCount();
    const int sel = m_computation.GetInput();
    // Probe and voltage scales are those of the input selected at this moment. The division by
    // 1000 comes before the cast, so only the quotient has to fit an int.
    m_copiedSignal = {g_wfmParam.nTimeBaseIndex, g_wfmParam.fTimeDiv, g_wfmParam.nProbeIndex[sel],
                      g_wfmParam.nVoltIndex[sel],
                      static_cast<int>(g_wfmParam.llVoltDiv[sel] / 1000)};
    m_copiedSpectrum = {g_wfmParam.nTimeBaseIndex, g_wfmParam.nFFTdBDiv, g_wfmParam.fFFTHzDiv,
                        g_wfmParam.nFFTdBCenter, m_computation.GetWindow()};
}

void CPowerSpectrumPanelDlg::ShowRecord() {
    // Compared before the setters run, because afterwards both sides would be equal. The scales
    // come from the last CopyRecord, so that call has to come first.
    const bool relabel = !(m_copiedSignal == m_computation.GetSignalScales()) ||
                         !(m_copiedSpectrum == m_computation.GetSpectrumScales());
    m_computation.SetSignalScales(m_copiedSignal);
    m_computation.SetSpectrumScales(m_copiedSpectrum);
    m_computation.Update();
    RedrawPlots();
    if (relabel) {
        // Redraw repaints the plots' own windows only; the labels lie on the panel, which needs
        // its own repaint.
        update();
    }
}

void CPowerSpectrumPanelDlg::BindPlots(int index) {
    if (index != 0 && index != 1) {
        return;
    }
    m_computation.SetInput(index);
    m_pInputPage->SetIndex(index);
    RedrawPlots();
}

void CPowerSpectrumPanelDlg::SetFftMode(int window) {
    if (window < 0 || window > 2) {
        return;
    }
    m_computation.SetWindow(window);
    m_pWindowPage->SetIndex(window);
    // The input plot shows the samples before any window is applied, so its picture is still
    // valid.
    m_pSpectrumPlot->Redraw();
}

void CPowerSpectrumPanelDlg::ApplyRecord(const CPsmRecord& record) {
    {
        // The lock covers just the replacement of the samples and their count; drawing happens
        // after it is released.
        std::lock_guard lock(g_csLock);
        record.ApplyTo(m_computation);
        m_nSampleCount = m_computation.GetSampleCount();
    }
    m_pInputPage->SetIndex(m_computation.GetInput());
    m_pWindowPage->SetIndex(m_computation.GetWindow());
    RedrawPlots();
    update();
}

CPsmRecord CPowerSpectrumPanelDlg::Record(const CRect& rcFrame) const {
    return CPsmRecord::Of(m_computation, rcFrame);
}

void CPowerSpectrumPanelDlg::RedrawPlots() {
    m_pInputPlot->Redraw();
    m_pSpectrumPlot->Redraw();
}

void CPowerSpectrumPanelDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CDC dc = CDC::ForWidget(painter, *this);
    m_pInputPlot->DrawScreenAxes(dc);
    m_pSpectrumPlot->DrawScreenAxes(dc);
}

QImage CPowerSpectrumPanelDlg::PageImage(bool blackAndWhite) const {
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read or returned.
        QPainter painter(&page);
        CDC dc = CDC::ForImage(painter, page);
        // The two axes scale separately: 600 / 3000 = 0.2 pixel per unit across and 540 / 810 =
        // 2/3 down, so a plot of 2500 x 200 units covers about 500 x 133 pixels.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(kPageUnitsX, kPageUnitsY);
        dc.SetViewportExt(kWidth, kHeight);
        m_pInputPlot->DrawSignal(&dc, &dc, kPrintedInputRect, kPrintedInput);
        m_pSpectrumPlot->DrawSpectrum(&dc, &dc, kPrintedSpectrumRect, kPrintedSpectrum);
        DrawInformation(dc);
    }
    return blackAndWhite ? OneBit(page) : page;
}

void CPowerSpectrumPanelDlg::DrawInformation(CDC& dc) const {
    QPainter& painter = dc.Painter();
    painter.save();
    const CRect box = dc.LPtoDP(kInformationBox);
    painter.setPen(QPen(CGraphView::kGridColor, 0));
    painter.setBrush(Qt::white);
    // A QRect built from two points includes both corners, while the box's right and bottom are
    // exclusive, hence the - 1.
    painter.drawRect(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    painter.drawLine(dc.LPtoDP(QPoint(kInformationMiddle, kInformationBox.top)),
                     dc.LPtoDP(QPoint(kInformationMiddle, kInformationBox.bottom)));
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // 22 units x 2/3 is about 15 pixels; the lower bound keeps the size above zero, as
    // setPixelSize requires.
    font.setPixelSize(std::max(1, dc.LengthToDPY(22)));
    painter.setFont(WithTextEdges(font, TextEdges::Aliased));
    painter.setPen(kInformationText);
    const struct {
        int x;
        QString text;
    } texts[] = {
        {300, QString::fromUtf8(LanguageText(szSignal)) + ":" + m_pInputPage->Text()},
        {1550, QString::fromUtf8(LanguageText(szWindow)) + ":" + m_pWindowPage->Text()},
    };
    for (const auto& t : texts) {
        const QPoint at = dc.LPtoDP(QPoint(t.x, 700));
        // Only the top-left corner places the text; the page-sized rectangle leaves it room to run
        // on without being clipped.
        painter.drawText(QRect(at, QSize(kWidth, kHeight)), Qt::AlignLeft | Qt::AlignTop, t.text);
    }
    painter.restore();
}

void CPowerSpectrumPanelDlg::Print(CDC& dc, bool blackAndWhite) const {
    const QImage page = PageImage(blackAndWhite);
    const QPoint topLeft = dc.LPtoDP(QPoint(0, 0));
    // Converting both corners gives the target size in device pixels: at 6 device pixels per
    // logical unit, the 600 x 540 image is stretched to 3600 x 3240.
    const QPoint bottomRight = dc.LPtoDP(QPoint(page.width(), page.height()));
    dc.Painter().drawImage(
        QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())), page);
}
