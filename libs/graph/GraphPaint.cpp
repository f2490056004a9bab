/*
 * Converts what the drawing objects hold into what Qt draws with: colours, device points and
 * rectangles, and fonts. Sizes and positions are limited before they are narrowed to int.
 * Rectangle drawing has two routes, a direct one that fills and then strokes the outline itself,
 * and the painter's own for brushes or painters the direct one does not take. The functions keep
 * no state between calls; what they need comes from their arguments, including the painter's
 * current pen and brush.
 */
#include "libs/graph/GraphPaint.h"

#include "libs/graph/CCosmeticStroke.h"
#include "libs/graph/CPixelRuns.h"
#include "platform/qt/CDC.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace graph {

namespace {

// Logical coordinates are clamped to this magnitude before mapping, so that any long
// value maps to a device pixel that fits an int.
constexpr long kMaxLogical = 100'000'000;
// The font height that LOGFONT height 0 stands for, and how many height units make one
// pixel at one zoom step.
constexpr long kDefaultFontHeight = 65;
// Ties height to zoom: the default 65 at step 5 gives 65 * 5 / 25 = 13 pixels.
constexpr double kFontUnitsPerPixelStep = 25.0;
constexpr int kLabelPixels = 11;

int ClampLogical(long value) {
    return static_cast<int>(std::clamp(value, -kMaxLogical, kMaxLogical));
}

} // namespace

COLORREF DefaultChannelColour(int channel) {
    switch (channel) {
    case 0:
        return RGB(255, 255, 0);
    case 1:
        return RGB(0, 255, 255);
    case 2:
        return RGB(128, 128, 255);
    default:
        return kWhite;
    }
}

QColor ToQColor(COLORREF colour) {
    // Red sits in the lowest byte of a COLORREF, the reverse of Qt's packed colours, so the
    // channels are passed one by one.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF InkColour(COLORREF colour, COLOR_MODE mode) {
    return mode == COLOR_MODE_BW ? kBlack : colour;
}

COLORREF PaperColour(COLORREF colour, COLOR_MODE mode) {
    return mode == COLOR_MODE_BW ? kWhite : colour;
}

QPoint ToDevice(const CDC& dc, CPoint logical) {
    return dc.LPtoDP(QPoint(ClampLogical(logical.x), ClampLogical(logical.y)));
}

QRect ToDevice(const CDC& dc, const CRect& logical) {
    // Opposite corners are mapped and then sorted, because logical y runs upward and the mapping
    // may swap top and bottom. Built from two points, a QRect contains both: columns 0 and 500
    // give a width of 501.
    const QPoint a = dc.LPtoDP(QPoint(logical.left, logical.top));
    const QPoint b = dc.LPtoDP(QPoint(logical.right, logical.bottom));
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

int FontPixelHeight(const LOGFONT& font, float zoom) {
    const double height =
        font.lfHeight == 0 ? kDefaultFontHeight : std::abs(static_cast<double>(font.lfHeight));
    const double pixels = height * static_cast<double>(zoom) / kFontUnitsPerPixelStep;
    // The cap comes before the rounding so that a huge height or zoom still fits an int.
    return std::max(1, static_cast<int>(std::lround(std::min(pixels, 10000.0))));
}

QFont MakeFont(const LOGFONT& font, int pixelHeight) {
    QFont result(QString::fromUtf8(font.lfFaceName.GetString()));
    result.setPixelSize(std::max(1, pixelHeight));
    // Weight 0 means no preference and leaves Qt's default. Others are held to 100..900, Qt's
    // range from thin to black, as a record may carry up to 1000.
    if (font.lfWeight > 0) {
        result.setWeight(static_cast<QFont::Weight>(std::clamp<long>(font.lfWeight, 100, 900)));
    }
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

bool ShiftsByWholePixels(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& transform = painter.deviceTransform();
    const auto whole = [](double value) {
        return std::isfinite(value) && std::floor(value) == value;
    };
    // The device transform includes window, viewport and redirection offsets, which the world
    // transform alone would miss. A shift of (10, 20) passes; (0.5, 0) fails, since pixels would
    // no longer coincide.
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           transform.type() <= QTransform::TxTranslate && whole(transform.dx()) &&
           whole(transform.dy());
}

void DrawRectangle(QPainter& painter, const QRect& rect) {
    const Qt::BrushStyle fill = painter.brush().style();
    const std::optional<CPixelRuns> runs =
        fill == Qt::NoBrush || fill == Qt::SolidPattern ? CPixelRuns::For(painter) : std::nullopt;
    if (!runs) {
        painter.drawRect(rect);
        return;
    }
    if (fill == Qt::SolidPattern) {
        // The fill goes first because the outline's left and top edges lie on filled pixels and
        // must stay visible.
        painter.fillRect(rect.normalized(), painter.brush().color());
    }
    const int left = rect.x();
    const int top = rect.y();
    // QRect::right() would be one less. With x 10 and width 5 the fill covers columns 10 to 14 and
    // the outline's right edge stands at 15.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    const std::array<QPoint, 5> outline{
        {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}};
    CCosmeticStroke(*runs).Polyline(outline, false);
}

QFont LabelFont() {
    QFont font;
    font.setPixelSize(kLabelPixels);
    font.setBold(true);
    return font;
}

QString ChannelLabel(unsigned id) {
    return id == 3 ? QStringLiteral("M") : QString::number(id);
}

} // namespace graph
