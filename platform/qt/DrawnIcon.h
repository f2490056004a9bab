// Icons drawn in code for the windows and buttons that have no picture file: a square
// pixmap on a transparent ground, antialiased, painted by the caller. User-interface
// thread only (a QGuiApplication must exist).
#pragma once

#include <QIcon>

#include <functional>

class QPainter;

// An icon of size x size pixels whose picture draw paints.
QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw);
