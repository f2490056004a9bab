// CPreviewPageEffect: how a print preview shows a page smaller than its printed size. The
// preview widget would draw the page's picture through its zoom, keeping one printed pixel
// of each group it shrinks and dropping the others, so one-pixel lines and dots of a
// printed picture (a graticule's grid, a table's rules) vanish from the preview although
// the page prints them. This effect instead draws the page at its own size and shrinks the
// whole page as a picture, each preview pixel the mean of the printed pixels it covers:
// every line the page prints shows, lighter where it is thinner than a preview pixel. At a
// zoom of 100 % or more the page is drawn as before.
//
// User-interface thread only.
#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QSize>

class CPreviewPageEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit CPreviewPageEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

protected:
    void draw(QPainter* painter) override;

private:
    // The page shrunk to size device pixels of ratio device pixels per view pixel, kept
    // while the page, the size and the ratio stay.
    const QImage& Shrunk(const QPixmap& page, QSize size, qreal ratio);

    QImage m_shrunk;
    qint64 m_nShrunkFrom = 0;
};
