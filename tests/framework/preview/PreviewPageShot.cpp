/*
 * Grabs the viewport of a print preview and builds one transform from printed device pixels to
 * grabbed pixels. Lookups in the picture go through that transform to read greys, sum ink, or
 * count the black printed pixels that show or vanish. Without a view, scene or page the
 * constructor returns early with a null image and an identity transform, so Image() has to be
 * checked before measuring.
 */
#include "tests/framework/preview/PreviewPageShot.h"

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Lighter than this is the paper.
constexpr int kPaper = 250;

} // namespace

CPreviewPageShot::CPreviewPageShot(QPrintPreviewWidget& preview) {
    const auto* view = preview.findChild<QGraphicsView*>();
    if (view == nullptr || view->scene() == nullptr) {
        return;
    }
    const QGraphicsItem* first = nullptr;
    for (const QGraphicsItem* page : view->scene()->items()) {
        if (first == nullptr || page->pos().y() < first->pos().y() ||
            (page->pos().y() == first->pos().y() && page->pos().x() < first->pos().x())) {
            first = page;
        }
    }
    if (first == nullptr) {
        return;
    }
    const QPrinter printer;
    const QPoint printable = printer.pageLayout().paintRectPixels(printer.resolution()).topLeft();
    // Applied left to right: printed pixels count from the printable area's corner, so they are
    // first shifted by the margins onto the paper, then placed in the scene, then scrolled and
    // zoomed into the viewport.
    m_toView = QTransform::fromTranslate(printable.x(), printable.y()) * first->sceneTransform() *
               view->viewportTransform();
    m_image = view->viewport()->grab().toImage();
}

namespace {

QPoint ViewPixel(const QTransform& toView, QPoint printed) {
    // Maps the pixel's centre: at scale 0.3 with no offset, printed x 10 gives 10.5 * 0.3 = 3.15,
    // so view pixel 3. floor keeps positions just outside the view negative, where a plain cast
    // would turn -0.4 into 0.
    const QPointF at = toView.map(QPointF(printed) + QPointF(0.5, 0.5));
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

} // namespace

bool CPreviewPageShot::InView(QPoint printed) const {
    // The one-pixel border is left out so that the 3 by 3 block read by DarkestAround lies wholly
    // inside the picture.
    return m_image.rect().adjusted(1, 1, -1, -1).contains(ViewPixel(m_toView, printed));
}

int CPreviewPageShot::DarkestAround(QPoint printed) const {
    const QPoint at = ViewPixel(m_toView, printed);
    const int cx = at.x();
    const int cy = at.y();
    int darkest = 255;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (m_image.rect().contains(x, y)) {
                darkest = std::min(darkest, qGray(m_image.pixel(x, y)));
            }
        }
    }
    return darkest;
}

int CPreviewPageShot::GreyAt(QPoint printed) const {
    return qGray(m_image.pixel(ViewPixel(m_toView, printed)));
}

double CPreviewPageShot::InkIn(const QRect& area) const {
    const QRect shown =
        m_toView.mapRect(QRectF(area.topLeft(), QSizeF(area.size()))).toAlignedRect() &
        m_image.rect();
    return InkIn(m_image, shown);
}

double CPreviewPageShot::InkIn(const QImage& printed, const QRect& area) {
    double ink = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ink += 255 - qGray(printed.pixel(x, y));
        }
    }
    return ink;
}

CPreviewPageShot::Ink CPreviewPageShot::InkOf(const QImage& printed, const QRect& area) const {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at(x, y);
            // Black pixels outside the view count as neither shown nor missing.
            if (qGray(printed.pixel(at)) == 0 && InView(at)) {
                (DarkestAround(at) < kPaper ? ink.shown : ink.missing) += 1;
            }
        }
    }
    return ink;
}
