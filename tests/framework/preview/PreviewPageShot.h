// A print preview's first page as the preview shows it: a picture of the preview's view and
// where each pixel of the printed page lands on it, to compare what the preview shows with
// what the page prints.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

class QPrintPreviewWidget;

class CPreviewPageShot {
public:
    // Takes the picture of preview's view now. The preview draws for a printer as a QPrinter
    // is made (its resolution and page layout).
    explicit CPreviewPageShot(QPrintPreviewWidget& preview);

    const QImage& Image() const { return m_image; }
    // Preview pixels per printed pixel.
    double Scale() const { return m_toView.m11(); }
    // Whether printed pixel (device pixels of the printer, as the page's OnPrint draws)
    // lies in the view.
    bool InView(QPoint printed) const;
    // The darkest grey (0 black to 255 white) of the preview's pixels on and around printed
    // pixel.
    int DarkestAround(QPoint printed) const;

    // The grey of the preview's pixel where printed pixel lands.
    int GreyAt(QPoint printed) const;
    // The ink (255 less the grey, summed over the pixels) of the preview's pixels where the
    // printed area lands, and of printed's pixels inside area.
    double InkIn(const QRect& area) const;
    static double InkIn(const QImage& printed, const QRect& area);

    // The black pixels of printed (a page as the printer's device pixels hold it) inside
    // area that lie in the view: those the preview shows in ink (something darker than the
    // paper on or around them), and those it shows as bare paper.
    struct Ink {
        int shown = 0;
        int missing = 0;
    };
    Ink InkOf(const QImage& printed, const QRect& area) const;

private:
    QImage m_image;
    QTransform m_toView; // printed device pixels to the view's pixels
};
