// CPixelRuns: writes vertical runs one pixel wide straight into the image a painter draws
// on, exactly the pixels the painter's raster engine gives the stroke of a vertical line
// with its pen, at a fraction of the cost. It exists only while the painter draws on a
// 32-bit image (premultiplied or without alpha) through a whole-pixel shift, with an opaque solid
// cosmetic pen one pixel wide, without antialiasing or blending, clipped by one rectangle
// at most: For gives nothing otherwise (widgets, printers, previews, scaled drawing).
// Coordinates are the painter's, in pixels. User-interface thread only, while the painter
// is active and its state unchanged.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

class QPainter;

class CPixelRuns {
public:
    static std::optional<CPixelRuns> For(QPainter& painter);

    // The point is a pixel of the image: a line between two such points is stroked whole,
    // without being cut at the image's edges.
    bool InImage(QPoint point) const {
        return point.x() >= m_rcImage.left() && point.x() <= m_rcImage.right() &&
               point.y() >= m_rcImage.top() && point.y() <= m_rcImage.bottom();
    }
    // The image's pixels, and the shift from the painter's coordinates to them.
    QRect Image() const { return m_rcImage; }
    QPoint Shift() const { return m_ptShift; }
    // Sets the pixels of column x from row top to row bottom, both included, where the
    // painter's clip lets it draw.
    void Write(int x, int top, int bottom) const;
    // Sets pixel (x, y) where the painter's clip lets it draw. Inline: the line strokes call
    // it for every pixel.
    void Set(int x, int y) const {
        if (x < m_rcDrawn.left() || x > m_rcDrawn.right() || y < m_rcDrawn.top() ||
            y > m_rcDrawn.bottom()) {
            return;
        }
        unsigned char* pixel = m_pBits +
                               static_cast<std::ptrdiff_t>(y + m_ptShift.y()) * m_nBytesPerLine +
                               static_cast<std::ptrdiff_t>(x + m_ptShift.x()) * 4;
        std::memcpy(pixel, &m_nInk, sizeof m_nInk);
    }

private:
    CPixelRuns() = default;

    unsigned char* m_pBits = nullptr;
    std::ptrdiff_t m_nBytesPerLine = 0;
    QPoint m_ptShift; // painter's coordinates to the image's pixels
    QRect m_rcImage;  // the image's pixels in the painter's coordinates
    QRect m_rcDrawn;  // the pixels the clip lets the painter draw, the painter's coordinates
    std::uint32_t m_nInk = 0; // the pen's colour as the image stores it
};
