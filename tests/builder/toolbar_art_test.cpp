// The transfer pictures of the toolbars, as the buttons show them at 28 x 27: each stands
// out from the toolbar, and no two of them look alike.
#include <QPainter>
#include <QToolBar>

#include "builder/document/commands.h"
#include "support/gui_app_fixture.h"

namespace glyph::test {
namespace {

double Luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The picture of a command's button over the toolbar's own background.
QImage ButtonPicture(QToolBar* bar, QAction* action) {
    QImage out(28, 27, QImage::Format_RGB32);
    out.fill(bar->palette().color(bar->backgroundRole()));
    QPainter p(&out);
    p.drawPixmap(0, 0, action->icon().pixmap(QSize(28, 27)));
    return out;
}

// The share of pixels that differ from the background by a strong step of luminance.
double Contrast(const QImage& picture, QRgb background) {
    int strong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strong += std::abs(Luminance(picture.pixel(x, y)) - Luminance(background)) > 100;
    return double(strong) / (picture.width() * picture.height());
}

// The share of pixels where two pictures differ markedly.
double Difference(const QImage& a, const QImage& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += std::abs(Luminance(a.pixel(x, y)) - Luminance(b.pixel(x, y))) > 60;
    return double(differ) / (a.width() * a.height());
}

class ToolbarArtTest : public GuiAppTest {};

TEST_F(ToolbarArtTest, TransferPicturesStandOutAndDifferFromEachOther) {
    ASSERT_TRUE(Start());
    struct Bar {
        int pane;
        int ids[4];  // copy, copy all, move, delete
    } bars[] = {
        {1, {ID_EDIT_COPYTO2, ID_EDIT_COPYALLTO2, ID_EDIT_MOVETO2, ID_EDIT_DELETE1}},
        {2, {ID_EDIT_COPYTO1, ID_EDIT_COPYALLTO1, ID_EDIT_MOVETO1, ID_EDIT_DELETE2}},
    };
    const char* names[] = {"copy", "copy all", "move", "delete"};
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.pane);
        QToolBar* bar = frame()->ToolBar(PaneNo(b.pane));
        const QRgb background = bar->palette().color(bar->backgroundRole()).rgb();
        std::vector<QImage> pictures;
        for (int i = 0; i < 4; ++i) {
            QAction* action = Command(b.ids[i]);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(bar->actions().contains(action)) << names[i];
            pictures.push_back(ButtonPicture(bar, action));
            EXPECT_GE(Contrast(pictures.back(), background), 0.2) << names[i];
        }
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_GE(Difference(pictures[i], pictures[j]), 0.15)
                    << names[i] << " and " << names[j];
    }
}

}  // namespace
}  // namespace glyph::test
