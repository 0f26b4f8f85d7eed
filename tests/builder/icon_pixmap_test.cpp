// The pixmaps of icons in labels and drags are made for the screen's pixel ratio: enlarged
// by whole multiples with square pixels, smoothly otherwise.
#include <gtest/gtest.h>

#include <QPixmap>

#include "builder/res/resources.h"
#include "platform/icon_qimage.h"
#include "support/checkerboard.h"

namespace {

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

// The pictures, read only when first drawn, look as Qt's own icons of the same files do: in
// every mode, at each density, drawn smaller or asked for larger.
TEST(IconPixmapTest, PicturesLookAsQtsOwnIconsOfTheSameFiles) {
    const QString stem = QStringLiteral(":/glyphary/icons/tb_32777");
    QIcon qts(stem + QStringLiteral(".png"));
    qts.addFile(stem + QStringLiteral("@2x.png"));
    const QIcon lazy = glyph::CommandPicture(32777);
    ASSERT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), qts.availableSizes());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (qreal ratio : {1.0, 1.5, 2.0})
            for (QSize size : {QSize(28, 27), QSize(16, 16), QSize(64, 64)}) {
                SCOPED_TRACE(testing::Message() << mode << " " << ratio << " " << size.width());
                const QPixmap want = qts.pixmap(size, ratio, mode);
                const QPixmap got = lazy.pixmap(size, ratio, mode);
                EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
                EXPECT_EQ(got.toImage(), want.toImage());
                EXPECT_EQ(lazy.actualSize(size, mode), qts.actualSize(size, mode));
            }
}

}  // namespace
