// How two pictures of the same size differ, for a failing picture test's message: the count
// of differing pixels and the first few, each marked missing (black in the drawn picture)
// or extra.
#pragma once

#include <QColor>
#include <QImage>

#include <string>

inline std::string PixelDifferences(const QImage& drawn, const QImage& reference) {
    constexpr int kListed = 8;
    std::string text;
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != reference.pixel(x, y) && count++ < kListed) {
                text += " (" + std::to_string(x) + "," + std::to_string(y) +
                        (drawn.pixel(x, y) == qRgb(0, 0, 0) ? " missing)" : " extra)");
            }
        }
    }
    return std::to_string(count) + " pixels differ:" + text;
}
