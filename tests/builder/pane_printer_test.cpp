// The printed page: the 16-colour page image, and real PDF output of the same drawing read
// back by poppler-utils (pixels by pdftoppm, text and its place by pdftotext).
#include "builder/panes/pane_printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/standard_colours.h"
#include "support/pdf_pages.h"

using namespace glyph;
using namespace glyph::test;

namespace {

constexpr QRgb kWhiteRgb = 0xFFFFFFFF;

QRgb Standard(int i) {
    const platform::RgbColour c = platform::kStandardColours[static_cast<std::size_t>(i)];
    return qRgb(c.r, c.g, c.b);
}

// Icon i of the test pane: a solid standard colour (never white), except that icon 5 has no
// picture, every 7th from 3 is a true colour that prints as red, every 7th from 4 has its
// top 8 rows transparent and every 7th from 6 is black at half alpha, which prints grey.
QImage TestPicture(int i) {
    if (i == 5) return {};
    QImage image(32, 32, QImage::Format_ARGB32);
    if (i % 7 == 3) {
        image.fill(qRgb(200, 30, 30));
    } else if (i % 7 == 6) {
        image.fill(qRgba(0, 0, 0, 128));
    } else {
        image.fill(Standard(i % 15));
        if (i % 7 == 4)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    return image;
}

// The colour icon i prints in at its centre, and 4 units below its top.
QRgb CentreColour(int i) {
    if (i == 5) return kWhiteRgb;
    if (i % 7 == 3) return qRgb(255, 0, 0);
    if (i % 7 == 6) return qRgb(128, 128, 128);
    return Standard(i % 15);
}
QRgb TopColour(int i) { return i % 7 == 4 ? kWhiteRgb : CentreColour(i); }

PrintedPane TestPane(int n, const QString& title = QStringLiteral("File 1: /icons/tools.icl")) {
    PrintedPane pane;
    pane.title = title;
    pane.count = n;
    pane.picture = TestPicture;
    return pane;
}

// A PDF printer on US Letter with quarter-inch margins: 680 x 892 page units.
void SetUpPdf(QPrinter& printer, const QString& path,
              QPageSize size = QPageSize(QPageSize::Letter)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(size);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

QList<int> NumbersIn(const QString& text) {
    QList<int> out;
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
    auto it = number.globalMatch(text);
    while (it.hasNext()) out << it.next().captured(0).toInt();
    return out;
}

QList<int> Range(int from, int to) {
    QList<int> out;
    for (int i = from; i <= to; ++i) out << i;
    return out;
}

TEST(PaneImage, IsSixteenStandardColoursWithTheIconsOverWhite) {
    const PrintLayout layout(680, 892);
    const PrintedPane pane = TestPane(230);
    const QImage page = PaintPageImage(layout, 3, pane);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(680, 892));
    ASSERT_EQ(page.colorCount(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(page.color(i), Standard(i)) << i;

    // Page 3 holds icons 220..229 (numbers 221..230) on its first row and nothing else.
    long long coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) coloured += page.pixelIndex(x, y) != 15;
    long long expected = 0;
    for (int j = 220; j < 230; ++j) {
        const PageRect r = layout.IconRect(j - 220);
        EXPECT_EQ(page.pixel(r.left + 16, r.top + 16), CentreColour(j)) << j;
        EXPECT_EQ(page.pixel(r.left + 16, r.top + 4), TopColour(j)) << j;
        expected += j == 5 ? 0 : (j % 7 == 4 ? 24 * 32 : 32 * 32);
    }
    EXPECT_EQ(coloured, expected);
}

TEST(PaneImage, CellWithoutAPictureStaysWhite) {
    const PrintLayout layout(680, 892);
    const QImage page = PaintPageImage(layout, 1, TestPane(8));
    const PageRect empty = layout.IconRect(5);
    for (int y = empty.top; y < empty.bottom; ++y)
        for (int x = empty.left; x < empty.right; ++x) ASSERT_EQ(page.pixelIndex(x, y), 15);
    EXPECT_EQ(page.pixel(layout.IconRect(4).left + 16, layout.IconRect(4).top + 16),
              CentreColour(4));
}

class PanePdfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftoppm, pdftotext) missing";
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(PanePdfTest, PagesCarryTheIconsInPlaceTheirNumbersAndTheHeading) {
    const QString pdf = Path("pane.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    const PrintedPane pane = TestPane(230);
    ASSERT_EQ(PrintPages(printer, pane), PrintOutcome::Printed);

    // At 340 dpi a page unit is 4 pixels and the quarter-inch margin 85.
    const std::vector<QImage> pages = RasterisePdf(pdf, 340, Path("raster"));
    ASSERT_EQ(pages.size(), 3u);
    const PrintLayout layout(680, 892);
    for (int p = 1; p <= 3; ++p) {
        const QImage& image = pages[static_cast<std::size_t>(p - 1)];
        ASSERT_EQ(image.size(), QSize(2890, 3740)) << p;
        auto at = [&](int ux, int uy) { return image.pixel(85 + ux * 4 + 2, 85 + uy * 4 + 2); };
        const long long first = layout.FirstOnPage(p);
        for (int k = 0; k < layout.IconsPerPage(); ++k) {
            const PageRect r = layout.IconRect(k);
            const long long j = first + k;
            if (j < 230) {
                EXPECT_EQ(at(r.left + 16, r.top + 16), CentreColour(int(j))) << p << " " << j;
                EXPECT_EQ(at(r.left + 16, r.top + 4), TopColour(int(j))) << p << " " << j;
            } else {
                // The last page's later cells are empty.
                EXPECT_EQ(at(r.left + 16, r.top + 16), kWhiteRgb) << p << " " << k;
            }
        }
        // Nothing left of the grid, where only the heading's first letters could be.
        EXPECT_EQ(at(10, 500), kWhiteRgb);
    }

    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 3);
    for (int p = 1; p <= 3; ++p) {
        QString text = texts[p - 1];
        const QString heading = QStringLiteral("File: /icons/tools.icl, Page %1 of 3").arg(p);
        ASSERT_TRUE(text.contains(heading)) << text.toStdString();
        text.remove(heading);
        const int from = int(layout.FirstOnPage(p)) + 1;
        const int to = int(layout.EndOfPage(p, 230));
        EXPECT_EQ(NumbersIn(text), Range(from, to)) << p;
    }

    // Each number centred under its icon, in its number box; the heading in its box at
    // 10 points. Points are 72 to the inch, page units 85, the margin 18 points.
    const auto words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 3u);
    const double unit = 72.0 / 85.0;
    for (int p = 1; p <= 3; ++p) {
        const long long first = layout.FirstOnPage(p);
        int numbers = 0;
        bool headingSeen = false;
        for (const PdfWord& w : words[static_cast<std::size_t>(p - 1)]) {
            if (w.text == QLatin1String("File:")) {
                headingSeen = true;
                EXPECT_NEAR(w.xMin, 18 + 25 * unit, 1.0);
                EXPECT_GE(w.yMin, 18 + 40 * unit - 1.0);
                EXPECT_LE(w.yMax, 18 + 80 * unit);
                EXPECT_GT(w.yMax - w.yMin, 8.0);
                EXPECT_LT(w.yMax - w.yMin, 14.0);
                continue;
            }
            bool isNumber = false;
            const int n = w.text.toInt(&isNumber);
            if (!isNumber || w.yMin < 18 + 80 * unit) continue;
            ++numbers;
            const PageRect box = layout.NumberBox(int(n - 1 - first));
            EXPECT_NEAR(w.centreX(), 18 + (box.left + box.right) / 2.0 * unit, 1.0) << n;
            EXPECT_GE(w.yMin, 18 + box.top * unit - 0.5) << n;
            EXPECT_LE(w.yMax, 18 + box.bottom * unit + 0.5) << n;
        }
        EXPECT_TRUE(headingSeen) << p;
        EXPECT_EQ(numbers, int(layout.EndOfPage(p, 230) - first)) << p;
    }
}

TEST_F(PanePdfTest, PagesAreCountedForThePaperChosenLast) {
    // The dialog may have offered three Letter pages; on A5 the same icons take six.
    const QString pdf = Path("a5.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf, QPageSize(QPageSize::A5));
    ASSERT_EQ(PrintPages(printer, TestPane(230)), PrintOutcome::Printed);
    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 6);
    QList<int> all;
    for (int p = 1; p <= 6; ++p) {
        QString text = texts[p - 1];
        const QString heading = QStringLiteral("File: /icons/tools.icl, Page %1 of 6").arg(p);
        ASSERT_TRUE(text.contains(heading)) << p;
        all << NumbersIn(text.remove(heading));
    }
    EXPECT_EQ(all, Range(1, 230));
}

TEST_F(PanePdfTest, ARangePrintsOnlyItsPages) {
    const QString pdf = Path("range.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 5);  // past the end: up to the last page
    ASSERT_EQ(PrintPages(printer, TestPane(230)), PrintOutcome::Printed);
    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Page 3 of 3")));

    // A range wholly beyond the pages prints nothing and leaves no file.
    const QString none = Path("none.pdf");
    printer.setOutputFileName(none);
    printer.setFromTo(4, 4);
    EXPECT_EQ(PrintPages(printer, TestPane(230)), PrintOutcome::NothingInRange);
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(PanePdfTest, APageTooSmallForOneCellPrintsNothing) {
    const QString pdf = Path("small.pdf");
    QPrinter printer(QPrinter::HighResolution);
    // One inch square without margins: 85 x 85 units, narrower than 40 + 62.
    SetUpPdf(printer, pdf, QPageSize(QSizeF(1, 1), QPageSize::Inch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    EXPECT_EQ(PrintPages(printer, TestPane(3)), PrintOutcome::PageTooSmall);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PanePdfTest, ALongHeadingIsClippedAtThePrintableArea) {
    const QString pdf = Path("long.pdf");
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    const QString title = QStringLiteral("File 1: /") + QString(300, QLatin1Char('W'));
    ASSERT_EQ(PrintPages(printer, TestPane(1, title)), PrintOutcome::Printed);
    const std::vector<QImage> pages = RasterisePdf(pdf, 85, Path("long-raster"));
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    // At 85 dpi a pixel is a page unit and the margin 21.25. The heading runs to the right
    // edge of the printable area and not into the margin beyond it.
    auto darkIn = [&](int x0, int x1) {
        int dark = 0;
        for (int y = 21 + 40; y < 21 + 80; ++y)
            for (int x = x0; x < x1; ++x) dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(21 + 600, 21 + 680), 0);
    EXPECT_EQ(darkIn(21 + 682, page.width()), 0);
    // One line: nothing under the heading band but the grid's first row.
    int below = 0;
    for (int y = 21 + 60; y < 21 + 80; ++y)
        for (int x = 21 + 100; x < 21 + 680; ++x) below += qGray(page.pixel(x, y)) < 128;
    EXPECT_EQ(below, 0);
}

// A device that reports no size and no resolution, as a printer without a driver may.
class BlankDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return nullptr; }

  protected:
    int metric(PaintDeviceMetric) const override { return 0; }
};

TEST(PanePrinter, APageThatCannotBeMeasuredHasNoLayout) {
    EXPECT_FALSE(MeasurePage(BlankDevice()).has_value());
    QImage sheet(850, 1100, QImage::Format_RGB32);  // 10 x 13 inches at 85 dpi
    sheet.setDotsPerMeterX(3346);
    sheet.setDotsPerMeterY(3346);
    const auto layout = MeasurePage(sheet);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->PageWidth(), 850);
    EXPECT_EQ(layout->PageHeight(), 1100);
}

TEST_F(PanePdfTest, AnUnwritableFileIsAFailure) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, Path("missing-dir/out.pdf"));
    EXPECT_EQ(PrintPages(printer, TestPane(3)), PrintOutcome::DeviceFailed);
}

}  // namespace
