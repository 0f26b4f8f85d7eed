// Printing a pane: its icons as a grid of numbered cells, as many pages as they take, each
// page headed with the pane's file name and the page number. A page is painted into one
// 16-colour image of the standard colours and sent to the device in a single copy; only
// the heading and the numbers are drawn as text on the device. The same drawing serves the
// printer, a PDF file and the preview.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "builder/panes/print_layout.h"
#include "core/messages.h"

class QMainWindow;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace glyph {

class CIclView;

// What a printout takes from a pane.
struct PrintedPane {
    QString title;  // the pane's header text, "File 1: name"
    int count = 0;
    // Icon i's picture; a null image leaves its cell empty (its number still prints).
    std::function<QImage(int)> picture;
};

// The pane's header and its records' pictures, in list order.
PrintedPane PrintedPaneOf(const CIclView& view);

// "File: name, Page i of n": the title from its first colon on.
QString PageHeading(const QString& title, int page, int pages);

// The layout of the device's printable area; none when it cannot be measured.
std::optional<PrintLayout> MeasurePage(const QPaintDevice& device);

// Page `page` (1-based) as a 16-colour image of W x H pixels, one pixel a page unit: white,
// with the page's icons over it reduced to the standard colours. Null when it cannot be
// allocated.
QImage PaintPageImage(const PrintLayout& layout, int page, const PrintedPane& pane);

// Draws one page on a painter whose origin is the printable area's top-left corner.
void DrawPage(QPainter& painter, const PrintLayout& layout, int page, int pages,
              const PrintedPane& pane);

enum class PrintOutcome {
    Printed,
    PageTooSmall,    // not one cell fits, or the page cannot be measured
    NothingInRange,  // the chosen range starts beyond the last page
    DeviceFailed,    // the printer or the output file refused
};

// Prints the pages of the printer's range (all unless a range was chosen), counted for the
// page as the printer has it now, with the copies the printer leaves to the program.
PrintOutcome PrintPages(QPrinter& printer, const PrintedPane& pane);

// The program's current printer, kept for the session, and the printing commands. The
// printer is chosen by Print Setup and by the last Print dialog; at first it is the
// system's default printer, or a PDF file when there is none. Failures are shown on messages.
class CPanePrinter {
  public:
    explicit CPanePrinter(MessageSink& messages);
    ~CPanePrinter();

    QPrinter& Printer();

    // The Print dialog for the pane, then its pages.
    void PrintPane(CIclView* view, QWidget* owner);
    // The preview of the pane over the main window; its Print button prints the pane.
    void PreviewPane(CIclView* view, QMainWindow* frame);
    // Paper, orientation and margins of the current printer.
    void PrintSetup(QWidget* owner);

    // The pane being printed: set by the print and preview commands, never cleared.
    CIclView* PrintedView() const;

  private:
    bool CheckPage();
    void Report(PrintOutcome outcome);

    MessageSink& m_messages;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<CIclView> m_pPrinted;
};

}  // namespace glyph
