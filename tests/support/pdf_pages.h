// Reading a PDF back through poppler-utils, independent of Qt: each page rasterised by
// pdftoppm, each page's text and the boxes of its words by pdftotext. Tests skip when the
// tools are missing; the project's scripts install them.
#pragma once

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

#include "support/tools.h"

namespace glyph::test {

inline bool HavePoppler() { return HaveTool("pdftoppm") && HaveTool("pdftotext"); }

// Every page as an RGB image at dpi dots per inch, in page order; empty when the tool fails.
inline std::vector<QImage> RasterisePdf(const QString& pdf, int dpi, const QString& workDir) {
    QDir(workDir).mkpath(QStringLiteral("."));
    const QString prefix = QDir(workDir).filePath(QStringLiteral("page"));
    if (RunTool(FindTool("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix})
            .exitCode != 0)
        return {};
    QStringList names = QDir(workDir).entryList({QStringLiteral("page-*.png")}, QDir::Files);
    // page-1 ... page-9, or page-01 ... : the numbers all have the same width.
    names.sort();
    std::vector<QImage> pages;
    for (const QString& name : names)
        pages.push_back(QImage(QDir(workDir).filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// The text of every page in reading order (pdftotext's layout mode).
inline QStringList PdfPageTexts(const QString& pdf) {
    const ToolResult r =
        RunTool(FindTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (r.exitCode != 0) return {};
    QStringList pages = QString::fromUtf8(r.out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A word and its box in points from the page's top-left corner.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double centreX() const { return (xMin + xMax) / 2; }
};

// The words of every page, in page order.
inline std::vector<std::vector<PdfWord>> PdfWords(const QString& pdf) {
    const ToolResult r =
        RunTool(FindTool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<PdfWord>> pages;
    if (r.exitCode != 0) return pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = tag.globalMatch(QString::fromUtf8(r.out));
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) continue;
        PdfWord w;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        w.text = m.captured(5)
                     .replace(QLatin1String("&amp;"), QLatin1String("&"))
                     .replace(QLatin1String("&lt;"), QLatin1String("<"))
                     .replace(QLatin1String("&gt;"), QLatin1String(">"));
        pages.back().push_back(w);
    }
    return pages;
}

}  // namespace glyph::test
