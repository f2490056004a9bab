// The power-spectrum panel headless: its start, a new record with the instrument's scales,
// the input and window choices redrawing from the copied record, the pictures of both
// plots and their labels on the panel, Return inside the lists, and the printed page.
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"

#include "analysis/FftSpectrum.h"
#include "analysis/spectrum/CFFTView.h"
#include "analysis/spectrum/CSpectrumInputDlg.h"
#include "analysis/spectrum/CSpectrumWindowDlg.h"
#include "analysis/spectrum/CYTView.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"
#include "tests/analysis/arithmetic/SharedRecordFixture.h"
#include "tests/analysis/spectrum/EveryPointCurve.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kLength = 3200;
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The panel takes the shared record as a live window that shows does.
void TakeRecord(CPowerSpectrumPanelDlg& panel) {
    panel.CopyRecord();
    panel.ShowRecord();
}

// CH1 a sine of 80 counts, 16 periods in 2048 samples; CH2 a square of 30 counts.
class CPowerSpectrumPanelTest : public ::testing::Test {
protected:
    CPowerSpectrumPanelTest() {
        m_record.Fill([](int i) { return std::lround(80 * std::sin(2 * M_PI * 16 * i / 2048.0)); },
                      [](int i) { return i / 64 % 2 ? 30 : -30; });
        std::lock_guard lock(g_csLock);
        g_nLanguage = 0;
        g_wfmParam.nTimeBaseIndex = 6;
        g_wfmParam.fTimeDiv = 500;
        g_wfmParam.llVoltDiv[0] = 5'000'000'000;
        g_wfmParam.nProbeIndex[0] = 3;
        g_wfmParam.nVoltIndex[0] = 9;
        g_wfmParam.nFFTdBDiv = 10;
        g_wfmParam.fFFTHzDiv = 2.5e6F;
        g_wfmParam.nFFTdBCenter = 0;
    }

    static int CountOf(const QImage& image, const QColor& color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == color ? 1 : 0;
            }
        }
        return count;
    }

    std::vector<std::int8_t> Channel(int channel) {
        const std::vector<unsigned char>& bytes = channel == 0 ? m_record.Ch1() : m_record.Ch2();
        return {bytes.begin(), bytes.begin() + kLength};
    }

    CSharedRecordFixture m_record{kLength, kLength};
};

// Counts the paints of a widget.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(CPowerSpectrumPanelTest, ANewPanelStartsWithCh1AndHanning) {
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    EXPECT_EQ(panel.InputPage().Text().toStdString(), "CH1");
    EXPECT_EQ(panel.WindowPage().Text().toStdString(), "WIN_HANNING");
    EXPECT_EQ(panel.Computation().GetWindow(), WIN_HANNING);
    EXPECT_EQ(panel.Tab().tabText(0).toStdString(), "Input");
    EXPECT_EQ(panel.Tab().tabText(1).toStdString(), "Config");
    EXPECT_EQ(panel.InputPlot().size(), QSize(455, 100));
    EXPECT_EQ(panel.SpectrumPlot().size(), QSize(455, 120));
    EXPECT_EQ(panel.GetBufferLength(), kLength);
}

TEST_F(CPowerSpectrumPanelTest, ChineseTextsComeFromTheTables) {
    g_nLanguage = 1;
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    EXPECT_EQ(panel.Tab().tabText(0), QString::fromUtf8("输入"));
    EXPECT_EQ(panel.Tab().tabText(1), QString::fromUtf8("配置"));
    EXPECT_EQ(panel.WindowPage().findChild<QGroupBox*>()->title(), QString::fromUtf8("频谱设置"));
    EXPECT_EQ(panel.InputPage().findChild<QLabel*>()->text(), QString::fromUtf8("输入信号:"));
    // The lists' items stay as they are in both languages.
    EXPECT_EQ(panel.WindowPage().Text().toStdString(), "WIN_HANNING");
}

TEST_F(CPowerSpectrumPanelTest, ANewRecordBringsItsSamplesScalesAndSpectrum) {
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    TakeRecord(panel);
    const CSpectrumComputation& computation = panel.Computation();
    EXPECT_EQ(panel.SampleCount(), kLength);
    // A probe of x1000 and 5 V/div: 5,000,000 mV per division.
    EXPECT_EQ(computation.GetSignalScales(), (SignalScales{6, 500.0F, 3, 9, 5'000'000}));
    EXPECT_EQ(computation.GetSpectrumScales(), (SpectrumScales{6, 10, 2.5e6F, 0, WIN_HANNING}));
    const std::vector<std::int8_t> ch1 = Channel(0);
    EXPECT_EQ(computation.GetOrdinates(),
              ComputeSpectrumOrdinates(ch1.data(), kLength, WIN_HANNING, 0, 10));
    EXPECT_GT(CountOf(panel.InputPlot().Bitmap(), kRed), 100);
    EXPECT_GT(CountOf(panel.SpectrumPlot().Bitmap(), kBlue), 100);

    // A record longer than the buffers is cut to them; one longer than the shared buffers
    // hold, to what they hold.
    panel.AllocBuffers(1000);
    TakeRecord(panel);
    EXPECT_EQ(panel.SampleCount(), 1000);
    panel.AllocBuffers(8000);
    {
        std::lock_guard lock(g_csLock);
        waveDataLen = 8000;
    }
    TakeRecord(panel);
    EXPECT_EQ(panel.SampleCount(), kLength);
}

TEST_F(CPowerSpectrumPanelTest, TheChoicesRedrawAtOnceFromTheCopiedRecord) {
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    TakeRecord(panel);
    const QImage ch1Input = panel.InputPlot().Bitmap();
    const QImage ch1Spectrum = panel.SpectrumPlot().Bitmap();

    QComboBox& input = panel.InputPage().List();
    input.setCurrentIndex(1);
    emit input.activated(1);
    const std::vector<std::int8_t> ch2 = Channel(1);
    EXPECT_EQ(panel.Computation().GetInput(), 1);
    EXPECT_EQ(panel.Computation().GetOrdinates(),
              ComputeSpectrumOrdinates(ch2.data(), kLength, WIN_HANNING, 0, 10));
    EXPECT_NE(panel.InputPlot().Bitmap(), ch1Input);
    EXPECT_NE(panel.SpectrumPlot().Bitmap(), ch1Spectrum);

    QComboBox& window = panel.WindowPage().List();
    for (int type : {WIN_FLATTOP, WIN_RECTANGULAR, WIN_HANNING}) {
        window.setCurrentIndex(type);
        emit window.activated(type);
        EXPECT_EQ(panel.Computation().GetWindow(), type);
        EXPECT_EQ(panel.Computation().GetOrdinates(),
                  ComputeSpectrumOrdinates(ch2.data(), kLength, type, 0, 10));
    }
}

TEST_F(CPowerSpectrumPanelTest, LabelsAreDrawnOnThePanelAndUnchangedScalesDoNotRepaintIt) {
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    panel.show();
    TakeRecord(panel);
    QApplication::processEvents();
    const QImage picture = panel.grab().toImage();
    // The first time tick below the input plot (left edge 90, bottom 136) and the first
    // level tick left of the spectrum plot (bottom 326).
    EXPECT_EQ(picture.pixelColor(90, 139), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(87, 326), QColor(Qt::black));
    // The plots' pictures are copied as they are.
    EXPECT_EQ(picture.copy(90, 36, 455, 100),
              panel.InputPlot().Bitmap().convertToFormat(picture.format()));

    CPaintCounter counter(panel);
    TakeRecord(panel);
    QApplication::processEvents();
    EXPECT_EQ(counter.m_nPaints, 0);
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam.nFFTdBDiv = 20;
    }
    TakeRecord(panel);
    QApplication::processEvents();
    EXPECT_GT(counter.m_nPaints, 0);
}

TEST_F(CPowerSpectrumPanelTest, ReturnInTheListsNeitherClosesNorChangesThePanel) {
    QDialog host;
    auto* layout = new QVBoxLayout(&host);
    auto* panel = new CPowerSpectrumPanelDlg(kLength, &host);
    auto* ok = new QPushButton("OK", &host);
    layout->addWidget(panel);
    layout->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &host, &QDialog::accept);
    host.show();
    for (QComboBox* list : {&panel->InputPage().List(), &panel->WindowPage().List()}) {
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(list, &press);
            EXPECT_TRUE(host.isVisible());
            EXPECT_EQ(host.result(), 0);
        }
    }
    EXPECT_EQ(panel->Computation().GetInput(), 0);
    EXPECT_EQ(panel->Computation().GetWindow(), WIN_HANNING);
}

TEST_F(CPowerSpectrumPanelTest, ThePrintedPageIsOneBitInBlackAndWhite) {
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    TakeRecord(panel);
    const QImage colour = panel.PageImage(false);
    ASSERT_EQ(colour.size(), QSize(600, 540));
    EXPECT_GT(CountOf(colour, kRed), 100);
    EXPECT_GT(CountOf(colour, kBlue), 100);
    // The information box's left border at x = 250 of 3000 units.
    EXPECT_EQ(colour.pixelColor(50, 480), CGraphView::kGridColor);

    const QImage mono = panel.PageImage(true);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_EQ(mono.pixelColor(50, 480), QColor(Qt::black));
    EXPECT_EQ(mono.pixelColor(5, 5), QColor(Qt::white));
}

// Every title against every tick label and the other titles of one plot; the y-axis title
// is drawn where yTitle says so.
void ExpectTitlesClear(const AxisTextPlaces& places, bool yTitle = true) {
    std::vector<QRect> labels;
    for (const auto* axis : {&places.across, &places.down}) {
        for (const TickLabelPlace& label : *axis) {
            labels.push_back(label.ink);
        }
    }
    const QRect titles[] = {places.title.ink, places.xTitle.ink, places.yTitle.ink};
    for (std::size_t t = 0; t < std::size(titles); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(titles[t].isEmpty(), t == 2 && !yTitle);
        for (const QRect& label : labels) {
            EXPECT_FALSE(titles[t].intersects(label));
        }
        for (std::size_t other = t + 1; other < std::size(titles); ++other) {
            EXPECT_FALSE(titles[t].intersects(titles[other]));
        }
    }
}

// Where the printed page puts the texts of the input plot and of the spectrum plot: 3000 x
// 810 units on 600 x 540 pixels, the plots in the rectangles (250, 100, 2750, 300) and (250,
// 400, 2750, 600), labels scaled by 4 and 2, the texts without anti-aliasing.
std::pair<AxisTextPlaces, AxisTextPlaces> PrintedTextPlaces(const CPowerSpectrumPanelDlg& panel) {
    QImage page(600, 540, QImage::Format_RGB32);
    QPainter pagePainter(&page);
    CDC pageDc = CDC::ForImage(pagePainter, page);
    pageDc.SetMapMode(MM_ANISOTROPIC);
    pageDc.SetWindowExt(3000, 810);
    pageDc.SetViewportExt(600, 540);
    return {panel.InputPlot().TextPlaces(pageDc, CRect(250, 100, 2750, 300),
                                         {0, 200, 250, 100, 4, 2, TextEdges::Aliased}),
            panel.SpectrumPlot().TextPlaces(pageDc, CRect(250, 400, 2750, 600),
                                            {0, 200, 250, 400, 4, 2, TextEdges::Aliased})};
}

// Where the panel's paint puts the texts around the plot's window.
AxisTextPlaces ScreenTextPlaces(const CGraphView& plot) {
    QImage screen(CPowerSpectrumPanelDlg::kWidth, CPowerSpectrumPanelDlg::kHeight,
                  QImage::Format_RGB32);
    QPainter painter(&screen);
    CDC dc = CDC::ForImage(painter, screen);
    const CRect rect = plot.PlaceInParent();
    return plot.TextPlaces(dc, rect, {rect.left, rect.bottom, 0, 0, 0, 0});
}

// check of a shown panel that has taken the record, in English and then in Chinese.
void InEachLanguage(const std::function<void(CPowerSpectrumPanelDlg&)>& check) {
    for (const unsigned int language : {0u, 1u}) {
        SCOPED_TRACE(language);
        g_nLanguage = language;
        CPowerSpectrumPanelDlg panel(kLength, nullptr);
        panel.show();
        TakeRecord(panel);
        QApplication::processEvents();
        check(panel);
    }
    g_nLanguage = 0;
}

TEST_F(CPowerSpectrumPanelTest, AxisTitlesClearTheTickLabelsOnTheScreenAndOnThePrintedPage) {
    InEachLanguage([](CPowerSpectrumPanelDlg& panel) {
        // The screen: the panel's paint draws around each plot's window.
        ExpectTitlesClear(ScreenTextPlaces(panel.InputPlot()));
        ExpectTitlesClear(ScreenTextPlaces(panel.SpectrumPlot()));

        // The printed page. Beside the kilovolt labels ("-20k") the 50 pixels left of the
        // input plot leave "Amplitude(v)" no place that keeps the gap between texts: it is
        // left out. The shorter Chinese title, drawn without anti-aliasing, fits.
        const auto [input, spectrum] = PrintedTextPlaces(panel);
        ExpectTitlesClear(input, g_nLanguage == 1);
        ExpectTitlesClear(spectrum);
        // The input plot's axis title stays clear of the spectrum plot's title below it.
        EXPECT_FALSE(input.xTitle.ink.intersects(spectrum.title.ink));
    });
}

// One text of a picture: the pixels its glyphs cover and the colour it is drawn in.
struct DrawnText {
    QRect ink;
    QColor colour;
};

// The texts around one plot: its titles (the y-axis title where it is drawn) and every tick
// label.
std::vector<DrawnText> TextsOf(const AxisTextPlaces& places) {
    std::vector<DrawnText> texts = {{places.title.ink, Qt::black},
                                    {places.xTitle.ink, CGraphView::kTitleColor}};
    if (!places.yTitle.ink.isEmpty()) {
        texts.push_back({places.yTitle.ink, CGraphView::kTitleColor});
    }
    for (const auto* axis : {&places.across, &places.down}) {
        for (const TickLabelPlace& label : *axis) {
            texts.push_back({label.ink, Qt::black});
        }
    }
    return texts;
}

// What a text's box holds on the colour page and the 1-bit page: the glyph pixels (in the
// text's colour on the colour page), the pixels of neither white nor that colour (the grey
// edges of anti-aliased glyphs), the glyph pixels not black on the 1-bit page and its black
// pixels that are no glyph pixels.
struct GlyphCount {
    int glyphs = 0;
    int edges = 0;
    int lost = 0;
    int added = 0;
};

GlyphCount CountGlyphs(const QImage& colour, const QImage& mono, const DrawnText& text) {
    GlyphCount count;
    for (int y = text.ink.top(); y <= text.ink.bottom(); ++y) {
        for (int x = text.ink.left(); x <= text.ink.right(); ++x) {
            const QColor pixel = colour.pixelColor(x, y);
            const bool glyph = pixel == text.colour;
            const bool black = mono.pixelColor(x, y) == QColor(Qt::black);
            count.glyphs += glyph ? 1 : 0;
            count.edges += !glyph && pixel != QColor(Qt::white) ? 1 : 0;
            count.lost += glyph && !black ? 1 : 0;
            count.added += !glyph && black ? 1 : 0;
        }
    }
    return count;
}

// The information box's two halves inside its grey border and middle line: (250, 680) to
// (2750, 800) of 3000 x 810 units on 600 x 540 pixels, the line at 1500.
const QRect kInformationHalves[] = {QRect(QPoint(52, 455), QPoint(298, 531)),
                                    QRect(QPoint(302, 455), QPoint(548, 531))};
const QColor kInformationText(0, 0, 64);

// Printed in black and white, every text of the page - the captions (in Chinese 能量频谱,
// 频率(Hz) and the input plot's), the tick labels and the information box - keeps exactly
// its glyphs of the colour page: each glyph pixel black, no other pixel black. The page
// draws its texts without anti-aliasing: no text has grey edge pixels, which the threshold
// of the 1-bit page would blacken and smear small Chinese characters into blobs.
TEST_F(CPowerSpectrumPanelTest, TheBlackAndWhitePageHoldsExactlyTheGlyphsOfTheColourPage) {
    InEachLanguage([](CPowerSpectrumPanelDlg& panel) {
        const QImage colour = panel.PageImage(false);
        const QImage mono = panel.PageImage(true);
        const auto [input, spectrum] = PrintedTextPlaces(panel);
        std::vector<DrawnText> texts = TextsOf(input);
        const std::vector<DrawnText> spectrumTexts = TextsOf(spectrum);
        texts.insert(texts.end(), spectrumTexts.begin(), spectrumTexts.end());
        for (const QRect& half : kInformationHalves) {
            texts.push_back({half, kInformationText});
        }
        for (const DrawnText& text : texts) {
            SCOPED_TRACE(testing::Message() << text.ink.x() << "," << text.ink.y());
            const GlyphCount count = CountGlyphs(colour, mono, text);
            EXPECT_GT(count.glyphs, 4);
            EXPECT_EQ(count.edges, 0);
            EXPECT_EQ(count.lost, 0);
            EXPECT_EQ(count.added, 0);
        }
    });
}

// The screen keeps its anti-aliased texts: the captions and tick labels around both plots
// have edge pixels between their colour and the panel's background.
TEST_F(CPowerSpectrumPanelTest, TheScreenDrawsItsTextsAntiAliased) {
    InEachLanguage([](CPowerSpectrumPanelDlg& panel) {
        const QImage screen = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor background = screen.pixelColor(2, 2);
        const CGraphView* plots[] = {&panel.InputPlot(), &panel.SpectrumPlot()};
        for (const CGraphView* plot : plots) {
            for (const DrawnText& text : TextsOf(ScreenTextPlaces(*plot))) {
                SCOPED_TRACE(testing::Message() << text.ink.x() << "," << text.ink.y());
                int edges = 0;
                for (int y = text.ink.top(); y <= text.ink.bottom(); ++y) {
                    for (int x = text.ink.left(); x <= text.ink.right(); ++x) {
                        const QColor pixel = screen.pixelColor(x, y);
                        edges += pixel != text.colour && pixel != background ? 1 : 0;
                    }
                }
                EXPECT_GT(edges, 0);
            }
        }
    });
}

TEST_F(CPowerSpectrumPanelTest, NoSamplesAndZeroDecibelsPerDivisionDrawWithoutFault) {
    {
        std::lock_guard lock(g_csLock);
        waveDataLen = 0;
        g_wfmParam.nFFTdBDiv = 0;
    }
    CPowerSpectrumPanelDlg panel(kLength, nullptr);
    panel.show();
    TakeRecord(panel);
    QApplication::processEvents();
    EXPECT_EQ(panel.SampleCount(), 0);
    EXPECT_EQ(CountOf(panel.InputPlot().Bitmap(), kRed), 0);
    EXPECT_FALSE(panel.PageImage(false).isNull());
}

// A curve as the input plot draws it.
QImage Drawn(const QPolygonF& curve) {
    QImage image(455, 100, QImage::Format_RGB32);
    DrawInputCurve(curve, image);
    return image;
}

// Whether two pictures of a curve are alike: the rasteriser may end a line one pixel apart
// where a run turns back, so at most one pixel in 5000 differs, and each such pixel has a
// neighbour of its colour in the other picture.
bool DrawnAlike(const QImage& a, const QImage& b) {
    int differ = 0;
    const auto near = [](const QImage& image, int x, int y, QRgb color) {
        for (const QPoint step : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)}) {
            const QPoint at = QPoint(x, y) + step;
            if (image.rect().contains(at) && image.pixel(at) == color) {
                return true;
            }
        }
        return false;
    };
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) {
                continue;
            }
            ++differ;
            if (!near(b, x, y, a.pixel(x, y)) || !near(a, x, y, b.pixel(x, y))) {
                return false;
            }
        }
    }
    return differ * 5000 <= a.width() * a.height();
}

TEST(InputCurve, DrawsAsTheLineThroughEverySample) {
    std::mt19937 random(18);
    for (const int n : {1, 777, 3200, 40000, 1 << 20}) {
        // A noisy sine of 130 counts: its peaks leave gaps beyond 100.
        std::normal_distribution<double> noise(0, 6);
        std::vector<std::int8_t> samples(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            samples[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(std::clamp(
                std::lround(120 * std::sin(2 * M_PI * i * 7.3 / n) + noise(random)), -128L, 127L));
        }
        const QPolygonF curve = CYTView::Curve(samples.data(), n, 0, 0);
        EXPECT_LE(curve.size(), 4 * 2500 + 1);
        EXPECT_TRUE(DrawnAlike(Drawn(curve), Drawn(EveryPointCurve(samples.data(), n)))) << n;
    }
}

TEST(InputCurve, ColumnsTakenAtOnceGiveThePointsOfEverySample) {
    std::mt19937 random(29);
    std::uniform_int_distribution<int> noise(-15, 15);
    struct Case {
        int n;
        int c;
        int d;
    };
    for (const Case k : {Case{1, 0, 0}, Case{777, 0, 0}, Case{3200, 0, 0}, Case{640000, 0, 0},
                         Case{640000, 300, 1000}, Case{1 << 20, 17, -5}, Case{99991, 0, 0}}) {
        std::vector<std::int8_t> samples(static_cast<std::size_t>(k.n));
        for (int i = 0; i < k.n; ++i) {
            const long s =
                i % 2003 < 30 ? 4 : std::lround(95 * std::sin(i * 0.0011)) + noise(random);
            samples[static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(std::clamp(s, -128L, 127L));
        }
        EXPECT_EQ(CYTView::Curve(samples.data(), k.n, k.c, k.d),
                  PointByPointCurve(samples.data(), k.n, k.c, k.d))
            << k.n << " samples at " << k.c << ", " << k.d;
    }
}

// The pixels of one picture of a curve, away from its top and bottom rows, that lie farther
// than a column across and two rows up or down from every pixel of the other's curve.
int StrayPixels(const QImage& a, const QImage& b) {
    const QRgb white = qRgb(255, 255, 255);
    const auto curveAt = [&](const QImage& image, int x, int y) {
        return image.rect().contains(x, y) &&
               reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] != white;
    };
    int stray = 0;
    for (int y = 1; y + 1 < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool near = !curveAt(a, x, y);
            for (int yy = y - 2; yy <= y + 2 && !near; ++yy) {
                for (int xx = x - 1; xx <= x + 1 && !near; ++xx) {
                    near = curveAt(b, xx, yy);
                }
            }
            stray += near ? 0 : 1;
        }
    }
    return stray;
}

// Random walks (running beyond plus and minus 100 now and then), noise over the whole range
// and noisy square waves of a hundred to 50,000 samples, each curve against the line
// through every sample: away from the plot's top and bottom rows, every pixel either line
// sets lies within a column and two rows of one the other sets, and the two pictures are
// not always the same.
TEST(InputCurve, DrawsWithinAColumnAndTwoRowsOfTheLineThroughEverySample) {
    std::mt19937 random(53);
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> any(-128, 127);
    std::uniform_int_distribution<int> noise(-5, 5);
    int differing = 0;
    for (int record = 0; record < 300; ++record) {
        const int kind = record % 3;
        const int n = std::uniform_int_distribution<int>(100, 50000)(random);
        std::vector<std::int8_t> samples(static_cast<std::size_t>(n));
        int walk = 0;
        for (int i = 0; i < n; ++i) {
            walk = std::clamp(walk + step(random), -110, 110);
            const int square = (i / 97) % 2 == 0 ? -60 : 60;
            samples[static_cast<std::size_t>(i)] =
                static_cast<std::int8_t>(kind == 0   ? walk
                                         : kind == 1 ? any(random)
                                                     : square + noise(random));
        }
        const QImage curve = Drawn(CYTView::Curve(samples.data(), n, 0, 0));
        const QImage everySample = Drawn(EveryPointCurve(samples.data(), n));
        differing += curve == everySample ? 0 : 1;
        ASSERT_EQ(StrayPixels(curve, everySample), 0) << "record " << record << ", " << n;
        ASSERT_EQ(StrayPixels(everySample, curve), 0) << "record " << record << ", " << n;
    }
    EXPECT_GT(differing, 0);
}

} // namespace
