// Icons are pictures of pixels: enlarged by whole multiples each pixel stays a square of its
// own colour; only a ratio that is not whole, or a picture that shrinks, is smoothed.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/icon_qimage.h"

namespace {

// A checkerboard of black and white pixels: any smoothing makes greys.
QImage Checkerboard(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

// Whether every device pixel of the square at origin holds its source pixel's colour.
bool KeepsEveryPixel(const QImage& drawn, QPoint origin, const QImage& source, int factor) {
    for (int y = 0; y < source.height() * factor; ++y)
        for (int x = 0; x < source.width() * factor; ++x)
            if (drawn.pixel(origin.x() + x, origin.y() + y) != source.pixel(x / factor, y / factor))
                return false;
    return true;
}

bool HasGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int g = qGray(image.pixel(x, y)); g > 16 && g < 240) return true;
    return false;
}

TEST(IconEnlargingTest, WholeMultiplesKeepPixelsOnEveryScreen) {
    struct Case {
        int side;     // of the picture
        int target;   // logical side it is drawn at
        qreal ratio;  // device pixels per logical pixel
        bool sharp;
    };
    const Case cases[] = {
        {32, 32, 1.0, true}, {32, 32, 2.0, true},  {32, 32, 3.0, true},  {16, 32, 1.0, true},
        {16, 32, 2.0, true}, {32, 32, 1.5, false}, {48, 32, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " at " << c.target << " x" << c.ratio);
        const QImage source = Checkerboard(c.side);
        const int device = static_cast<int>(40 * c.ratio);
        QImage drawn(device, device, QImage::Format_ARGB32);
        drawn.fill(Qt::red);
        drawn.setDevicePixelRatio(c.ratio);
        {
            QPainter painter(&drawn);
            // Widgets may paint with smoothing on; the icon decides for itself.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            platform::DrawIconPicture(painter, QRect(4, 4, c.target, c.target), source);
        }
        const int origin = static_cast<int>(4 * c.ratio);
        const QImage square = drawn.copy(origin, origin, static_cast<int>(c.target * c.ratio),
                                         static_cast<int>(c.target * c.ratio));
        if (c.sharp) {
            const int factor = static_cast<int>(c.target * c.ratio) / c.side;
            EXPECT_TRUE(KeepsEveryPixel(drawn, {origin, origin}, source, factor));
        } else {
            EXPECT_TRUE(HasGrey(square)) << "a ratio that is not whole is smoothed";
        }
    }
}

TEST(IconEnlargingTest, OnlyEqualWholeEnlargementsKeepPixels) {
    EXPECT_TRUE(platform::KeepsPixels({16, 16}, {32, 32}));
    EXPECT_TRUE(platform::KeepsPixels({32, 32}, {32, 32}));
    EXPECT_FALSE(platform::KeepsPixels({32, 32}, {16, 16})) << "shrinking";
    EXPECT_FALSE(platform::KeepsPixels({24, 24}, {32, 32}));
    EXPECT_FALSE(platform::KeepsPixels({16, 16}, {32, 48})) << "unequal factors";
    EXPECT_FALSE(platform::KeepsPixels({0, 0}, {32, 32}));
}

}  // namespace
