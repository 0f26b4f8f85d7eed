/*
 * Prints or previews a pane's icons page by page on a printer kept between commands. The print and
 * preview commands check that the page can hold a cell, clear the last page range and open a
 * dialog; PrintPages then measures the page again, works out the page order and has DrawPage put
 * down each page. The grid comes from PrintLayout in page units, scaled to the device only when
 * drawing. Pictures are fetched one by one through PrintedPane while a page is painted.
 */
#include "pane_printer.h"

#include <QFileInfo>
#include <QFont>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "builder/common/path_text.h"
#include "builder/panes/icl_view.h"
#include "builder/res/strings.h"
#include "core/messages.h"
#include "platform/icon_qimage.h"
#include "platform/standard_colours.h"

namespace glyph {
namespace {

constexpr int kWhite = 15;
constexpr double kHeadingPoints = 10.0;

QRectF ToDevice(const PageRect& r, double sx, double sy) {
    return QRectF(r.left * sx, r.top * sy, r.width() * sx, r.height() * sy);
}

// A colour over white by its alpha, as the icon's mask and colours draw on a blank page.
std::uint32_t OverWhite(QRgb pixel) {
    const int a = qAlpha(pixel);
    // Adding 127 before the division rounds to the nearest value. Black at alpha 128 gives (0 +
    // 255 * 127 + 127) / 255 = 127, full alpha gives the colour itself and alpha 0 gives 255.
    auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return (static_cast<std::uint32_t>(blend(qRed(pixel))) << 16) |
           (static_cast<std::uint32_t>(blend(qGreen(pixel))) << 8) |
           static_cast<std::uint32_t>(blend(qBlue(pixel)));
}

void DrawIconInto(QImage& page, const QImage& picture, const PageRect& at) {
    QImage icon = picture;
    if (icon.size() != QSize(at.width(), at.height()))
        icon = icon.scaled(at.width(), at.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // ARGB32 keeps colour and alpha unmultiplied, four bytes a pixel, as the QRgb reads below and
    // OverWhite need. A scaling or conversion that fails leaves a null image.
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) return;
    for (int y = 0; y < icon.height(); ++y) {
        const int py = at.top + y;
        if (py < 0 || py >= page.height()) continue;
        const auto* src = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        uchar* dst = page.scanLine(py);
        for (int x = 0; x < icon.width(); ++x) {
            const int px = at.left + x;
            if (px < 0 || px >= page.width() || qAlpha(src[x]) == 0) continue;
            // The byte stored is a colour index, so page must be an 8-bit indexed image whose
            // colour table follows the order of the standard colours.
            dst[px] = static_cast<uchar>(platform::NearestStandardColour(OverWhite(src[x])));
        }
    }
}

QString DocumentName(const QString& title) {
    // Only the first colon splits the title, so a drive's colon stays in the name: "File 1:
    // C:/x/a.ico" is cut to "C:/x/a.ico" and then to "a.ico". A title without a colon is taken
    // whole.
    const int colon = title.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? title : title.mid(colon + 1).trimmed();
    // Whichever separator the name uses, the last part names the output.
    return name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
}

// The pages to send, in order, copies included.
std::vector<int> PageSequence(const QPrinter& printer, int pages, bool preview) {
    int from = 1;
    int to = pages;
    // A bound of 0 counts as not set, and the end is capped: 2 to 9 of 5 pages gives 2, 3, 4, 5. A
    // start past the end, such as 7 of 5, gives an empty sequence.
    if (!preview && printer.printRange() == QPrinter::PageRange) {
        if (printer.fromPage() > 0) from = printer.fromPage();
        if (printer.toPage() > 0) to = std::min(printer.toPage(), pages);
    }
    std::vector<int> once;
    for (int p = from; p <= to; ++p) once.push_back(p);
    if (!preview && printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(once.begin(), once.end());
    // A printer that makes copies itself gets one pass, or the copies would multiply: 3 asked for
    // would come out as 9.
    const int copies =
        preview || printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
    if (copies == 1) return once;
    std::vector<int> out;
    // Two copies of pages 1 and 2 go out as 1, 2, 1, 2 when collated and as 1, 1, 2, 2 when not.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c) out.insert(out.end(), once.begin(), once.end());
    } else {
        for (int p : once) out.insert(out.end(), static_cast<std::size_t>(copies), p);
    }
    return out;
}

// Over the main window, and large enough to read a page however small the window is.
QRect PreviewGeometry(const QMainWindow& frame) {
    const QRect window = frame.geometry();
    const QScreen* screen = frame.screen();
    if (!screen) return window;
    const QRect area = screen->availableGeometry();
    // At least three fifths of the free screen width and nine tenths of its height, but no larger
    // than that area: on 1920 x 1040 a window of 800 x 600 gives 1152 x 936.
    const QSize size = window.size()
                           .expandedTo(QSize(area.width() * 3 / 5, area.height() * 9 / 10))
                           .boundedTo(area.size());
    QRect out(QPoint(0, 0), size);
    out.moveCenter(window.center());
    if (out.right() > area.right()) out.moveRight(area.right());
    if (out.bottom() > area.bottom()) out.moveBottom(area.bottom());
    if (out.left() < area.left()) out.moveLeft(area.left());
    if (out.top() < area.top()) out.moveTop(area.top());
    return out;
}

}  // namespace

// The lambda keeps a plain pointer to the view, so the result must not be used once the view is
// gone. The count is fixed here, while the records are looked up later, each time with a range
// check.
PrintedPane PrintedPaneOf(const CIclView& view) {
    PrintedPane pane;
    pane.title = view.GetPaneTitle();
    pane.count = static_cast<int>(view.m_records.size());
    const CIclView* source = &view;
    pane.picture = [source](int i) -> QImage {
        if (i < 0 || static_cast<std::size_t>(i) >= source->m_records.size()) return {};
        const auto& record = source->m_records[static_cast<std::size_t>(i)];
        // The picture the pane shows, decoded now if the pane has not shown it yet.
        return record ? platform::DisplayImage(record->GetIcon()) : QImage();
    };
    return pane;
}

QString PageHeading(const QString& title, int page, int pages) {
    const int colon = title.indexOf(QLatin1Char(':'));
    const QString from = colon < 0 ? QString() : title.mid(colon);
    return QStringLiteral("File%1, Page %2 of %3").arg(from).arg(page).arg(pages);
}

// Each side is converted by its own resolution: 4800 dots at 600 dpi are 4800 * 85 / 600 = 680
// units. A side of less than one unit counts as unmeasurable.
std::optional<PrintLayout> MeasurePage(const QPaintDevice& device) {
    const int w = PageUnitsFromDevice(device.width(), device.logicalDpiX());
    const int h = PageUnitsFromDevice(device.height(), device.logicalDpiY());
    if (w <= 0 || h <= 0) return std::nullopt;
    return PrintLayout(w, h, platform::kLargeIconSize, platform::kLargeIconSize);
}

QImage PaintPageImage(const PrintLayout& layout, int page, const PrintedPane& pane) {
    QImage image(layout.PageWidth(), layout.PageHeight(), QImage::Format_Indexed8);
    if (image.isNull()) return image;
    QList<QRgb> table;
    for (const platform::RgbColour& c : platform::kStandardColours) table << qRgb(c.r, c.g, c.b);
    image.setColorTable(table);
    image.fill(kWhite);
    const long long first = layout.FirstOnPage(page);
    const long long end = layout.EndOfPage(page, pane.count);
    for (long long j = first; j < end; ++j) {
        if (!pane.picture) break;
        const QImage picture = pane.picture(static_cast<int>(j));
        if (!picture.isNull())
            DrawIconInto(image, picture, layout.IconRect(static_cast<int>(j - first)));
    }
    return image;
}

void DrawPage(QPainter& painter, const PrintLayout& layout, int page, int pages,
              const PrintedPane& pane) {
    const QPaintDevice* device = painter.device();
    // Device dots to a page unit: at 600 dpi 600 / 85, about 7.06. Kept fractional, since a
    // rounded factor would shift the cells further with each column and row.
    const double sx = device->logicalDpiX() / double(PrintLayout::kUnitsPerInch);
    const double sy = device->logicalDpiY() / double(PrintLayout::kUnitsPerInch);

    const QImage image = PaintPageImage(layout, page, pane);
    // A page whose image cannot be had goes out blank; the job goes on.
    if (image.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Icons are few flat colours: JPEG would smear them on a PDF page.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // The image is opaque white between its icons, so it has to go down before the heading and the
    // numbers or it would cover them.
    painter.drawImage(ToDevice({0, 0, layout.PageWidth(), layout.PageHeight()}, sx, sy), image);
    painter.restore();

    // The texts at the device's own resolution, so that 10 points are 10 points on paper.
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kHeadingPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(ToDevice(layout.HeadingBox(), sx, sy),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     PageHeading(pane.title, page, pages));
    const long long first = layout.FirstOnPage(page);
    const long long end = layout.EndOfPage(page, pane.count);
    for (long long j = first; j < end; ++j)
        painter.drawText(ToDevice(layout.NumberBox(static_cast<int>(j - first)), sx, sy),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QString::number(j + 1));
    painter.restore();
}

PrintOutcome PrintPages(QPrinter& printer, const PrintedPane& pane) {
    // Counted for the page as chosen now, whatever the count offered in the dialog.
    const std::optional<PrintLayout> layout = MeasurePage(printer);
    if (!layout || !layout->HoldsIcons()) return PrintOutcome::PageTooSmall;
    const int pages = layout->PageCount(pane.count);
    // An empty range is turned away before begin, which would open a job or an output file for no
    // pages.
    if (pages <= 0 || PageSequence(printer, pages, false).empty())
        return PrintOutcome::NothingInRange;

    QPainter painter;
    if (!painter.begin(&printer)) return PrintOutcome::DeviceFailed;
    // The preview shows every page once, whatever range and copies were last printed.
    const bool preview =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    // Built a second time because the kind of paint engine is known only after begin.
    const std::vector<int> sequence = PageSequence(printer, pages, preview);
    bool firstPage = true;
    for (int page : sequence) {
        // begin has already opened the first page, so newPage comes only between pages; called
        // after the last it would add an empty sheet.
        if (!firstPage && !printer.newPage()) break;
        firstPage = false;
        DrawPage(painter, *layout, page, pages, pane);
    }
    painter.end();
    return printer.printerState() == QPrinter::Error ? PrintOutcome::DeviceFailed
                                                     : PrintOutcome::Printed;
}

CPanePrinter::CPanePrinter(MessageSink& messages) : m_messages(messages) {}
// Defined here because the header only declares QPrinter, and unique_ptr needs the whole type to
// delete it.
CPanePrinter::~CPanePrinter() = default;

CIclView* CPanePrinter::PrintedView() const { return m_pPrinted; }

QPrinter& CPanePrinter::Printer() {
    // Made at the first call. The commands share this one object, so what a dialog sets on it
    // holds for the next command.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A PDF file has no unprintable edge of its own: give it a printer's quarter inch.
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            m_printer->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    }
    return *m_printer;
}

// Catches a page with no room for a cell before a print or preview dialog opens. PrintPages checks
// again, since the dialog can change the paper.
bool CPanePrinter::CheckPage() {
    const std::optional<PrintLayout> layout = MeasurePage(Printer());
    if (layout && layout->HoldsIcons()) return true;
    Report(PrintOutcome::PageTooSmall);
    return false;
}

void CPanePrinter::Report(PrintOutcome outcome) {
    switch (outcome) {
        case PrintOutcome::PageTooSmall:
            m_messages.ReportMessage(kMsgPageTooSmall);
            break;
        case PrintOutcome::DeviceFailed: {
            QPrinter& printer = Printer();
            m_messages.ReportFileError(kMsgPrintFailed, ToPath(printer.outputFileName().isEmpty()
                                                                   ? printer.printerName()
                                                                   : printer.outputFileName()));
            break;
        }
        case PrintOutcome::Printed:
        case PrintOutcome::NothingInRange:
            break;
    }
}

void CPanePrinter::PrintPane(CIclView* view, QWidget* owner) {
    if (!view || view->m_records.empty()) return;
    m_pPrinted = view;
    QPrinter& printer = Printer();
    const PrintedPane pane = PrintedPaneOf(*view);
    if (!CheckPage()) return;
    // MeasurePage has a value here because CheckPage has just passed on the same printer.
    const int pages = MeasurePage(printer)->PageCount(pane.count);

    printer.setDocName(DocumentName(pane.title));
    // The printer outlives the command, so the range chosen last time is cleared; PageSequence
    // reads a bound of 0 as not set.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, std::max(pages, 1));
    if (dialog.exec() != QDialog::Accepted) return;
    Report(PrintPages(printer, pane));
}

void CPanePrinter::PreviewPane(CIclView* view, QMainWindow* frame) {
    if (!view || view->m_records.empty()) return;
    m_pPrinted = view;
    QPrinter& printer = Printer();
    if (!CheckPage()) return;
    printer.setDocName(DocumentName(view->GetPaneTitle()));
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    {
        QPrintPreviewDialog preview(&printer, frame);
        preview.setWindowTitle(QStringLiteral("Print Preview"));
        if (frame) preview.setGeometry(PreviewGeometry(*frame));
        // Every page the preview draws, and its own Print button, print the pane being
        // printed, whichever pane is active meanwhile.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [this](QPrinter* target) {
                             // The QPointer is null if the view was destroyed while the preview is
                             // open, and then nothing is drawn.
                             if (!m_pPrinted || !target) return;
                             // The pane is built anew for each request, so records changed
                             // meanwhile show at the next redraw. A page made too small while the
                             // preview is open is reported from here, as CheckPage ran only before
                             // it.
                             Report(PrintPages(*target, PrintedPaneOf(*m_pPrinted)));
                         });
        preview.exec();
    }
    if (frame) frame->setWindowTitle(LoadString(kIdsAppTitle));
}

void CPanePrinter::PrintSetup(QWidget* owner) {
    // The dialog writes into the kept printer when accepted, so its result needs no handling.
    QPageSetupDialog dialog(&Printer(), owner);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}

}  // namespace glyph
