// Black and white pictures that show any smoothing: a scaled copy that keeps its pixels has
// no grey in it.
#pragma once

#include <QImage>

inline QImage Checkerboard(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

inline bool HasGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int g = qGray(image.pixel(x, y)); g > 16 && g < 240) return true;
    return false;
}
