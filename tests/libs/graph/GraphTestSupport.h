// A picture of the waveform sheet for the drawing objects' tests: an image with the
// sheet's mapping (the 3200 x 1600 logical screen on 100 x 80 pixels per zoom step, 30
// pixels from the top-left corner, y upward), filled with one colour, and helpers to read
// its pixels at logical points.
#pragma once

#include "platform/CPoint.h"
#include "platform/qt/CDC.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

class SheetPicture {
public:
    explicit SheetPicture(float zoom = 5.0f, QColor fill = Qt::black)
        : m_zoom(zoom), m_image(static_cast<int>(125 * zoom), static_cast<int>(100 * zoom),
                                QImage::Format_RGB32) {
        m_image.fill(fill);
    }

    // Runs draw with a context in the sheet's mapping on the picture.
    void Draw(const std::function<void(CDC&)>& draw) {
        QPainter painter(&m_image);
        CDC dc = CDC::ForImage(painter, m_image);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(3200, 1600);
        dc.SetViewportExt(static_cast<int>(100 * m_zoom), -static_cast<int>(80 * m_zoom));
        dc.SetViewportOrg(30, 30);
        draw(dc);
    }

    // The pixel of a logical point.
    QPoint Device(CPoint logical) const {
        return {30 + static_cast<int>(std::lround(logical.x * 100.0 * m_zoom / 3200.0)),
                30 - static_cast<int>(std::lround(logical.y * 80.0 * m_zoom / 1600.0))};
    }
    QColor At(CPoint logical) const { return m_image.pixelColor(Device(logical)); }
    QColor AtPixel(int x, int y) const { return m_image.pixelColor(x, y); }

    // How many pixels of the rectangle have the colour.
    int Count(const QRect& area, QColor colour) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += m_image.pixelColor(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    const QImage& Image() const { return m_image; }

private:
    float m_zoom;
    QImage m_image;
};
