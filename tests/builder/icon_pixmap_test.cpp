// The pixmaps of icons in labels and drags are made for the screen's pixel ratio: enlarged
// by whole multiples with square pixels, smoothly otherwise.
#include <gtest/gtest.h>

#include <QPixmap>

#include "builder/res/resources.h"
#include "platform/icon_qimage.h"

namespace {

QImage Checkerboard(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return image;
}

bool HasGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int g = qGray(image.pixel(x, y)); g > 16 && g < 240) return true;
    return false;
}

TEST(IconPixmapTest, DenseScreensGetWholeMultiplesWithSquarePixels) {
    const QImage source = Checkerboard(32);
    const QPixmap twice = platform::IconPixmap(source, 2.0);
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(32, 32));
    const QImage drawn = twice.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(64, 64));
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) wrong += drawn.pixel(x, y) != source.pixel(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(platform::IconPixmap(source, 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
              source);
    EXPECT_TRUE(HasGrey(platform::IconPixmap(source, 1.25).toImage())) << "not a whole ratio";
    EXPECT_TRUE(platform::IconPixmap(QImage(), 2.0).isNull());
}

// Toolbar and program pictures have drawings of twice the size, which Qt takes at 2x
// instead of enlarging the small ones.
TEST(IconPixmapTest, PicturesHaveDrawingsForTwiceTheDensity) {
    int pictures = 0;
    for (int id = 32768; id < 32900; ++id) {
        const QIcon icon = glyph::CommandPicture(id);
        if (icon.isNull()) continue;
        ++pictures;
        SCOPED_TRACE(id);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(28, 27)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(56, 54)));
        EXPECT_EQ(icon.pixmap(QSize(28, 27), 2.0).size(), QSize(56, 54));
    }
    EXPECT_GT(pictures, 0);
    for (int id : {glyph::kIdiStop, glyph::kIdiSeveralIcons})
        EXPECT_TRUE(glyph::ResourceIcon(id).availableSizes().contains(QSize(64, 64))) << id;
    for (int side : {32, 64, 96, 256})
        EXPECT_TRUE(glyph::ProgramIcon().availableSizes().contains(QSize(side, side))) << side;
}

}  // namespace
