/*
 * Keeps one drawn background and copies its pixels into each paint, calling draw again when the
 * image's size, format or settings differ from the kept ones.
 */
#include "display/CSceneBackground.h"

#include <cstddef>
#include <cstring>

void CSceneBackground::Paint(QImage& image, const Settings& settings,
                             const std::function<void(QImage&)>& draw) {
    if (image.isNull()) {
        return;
    }
    if (m_picture.size() != image.size() || m_picture.format() != image.format() ||
        !(m_settings == settings)) {
        // QImage leaves new pixels uninitialised, so draw must cover the whole picture.
        m_picture = QImage(image.size(), image.format());
        draw(m_picture);
        m_settings = settings;
    }
    // Same size and format: the same bytes per line.
    std::memcpy(image.bits(), m_picture.constBits(),
                static_cast<std::size_t>(m_picture.sizeInBytes()));
}
