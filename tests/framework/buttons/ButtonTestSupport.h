// Helpers of the button tests: rendering a widget into an image, reading its pixels and
// sending it synthetic mouse events. User-interface thread only.
#pragma once

#include "tests/platform/WaitLimit.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <ostream>

// Readable colours in test failures.
inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

namespace button_test {

// The widget as it draws itself now, on a white background.
inline QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

inline QColor PixelAt(QWidget& widget, int x, int y) {
    return Render(widget).pixelColor(x, y);
}

// colour as a drawing shows it: eight bits a channel.
inline QColor Rgb(const QColor& colour) {
    return QColor(colour.rgb());
}

inline int CountPixels(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

// The smallest rectangle holding every pixel of colour; empty when there is none.
inline QRect BoundsOf(const QImage& image, const QColor& colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The same, looking only inside area (image coordinates in and out).
inline QRect BoundsOf(const QImage& image, const QColor& colour, const QRect& area) {
    return BoundsOf(image.copy(area), colour).translated(area.topLeft());
}

// Shows the top-level window and waits until it is the active window.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(
        &window, static_cast<int>(std::chrono::milliseconds(kWaitLimit).count()));
}

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void MoveTo(QWidget& widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    SendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

inline void SendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

inline void Click(QWidget& widget, QPoint pos) {
    SendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

} // namespace button_test
