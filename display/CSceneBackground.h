// CSceneBackground: the part of the sheet's on-screen picture that changes only with the
// view's settings: the background colour, the screen's grid and frame and the area around
// the screen (CDSOGraticule). It is drawn once for a picture size, zoom step, scroll
// position and graticule and copied into each paint after that, so a new record costs no
// grid drawing. User-interface thread only.
#pragma once

#include "libs/graph/CDSOGraticule.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

class CSceneBackground {
public:
    // What the background depends on besides the picture's size and format.
    struct Settings {
        CDSOGraticule graticule;
        float zoom = 0.0f;
        QPoint scroll; // the scene's point at the picture's top-left corner, device pixels
        bool operator==(const Settings&) const = default;
    };

    // Makes image (any size and format) the background of settings: a copy of the kept
    // one when image's size and format and settings are those it was drawn for, else
    // drawn through draw (given an image of image's size and format) and kept.
    void Paint(QImage& image, const Settings& settings, const std::function<void(QImage&)>& draw);

private:
    Settings m_settings;
    QImage m_picture; // the background of m_settings; null before the first paint
};
