// The print commands through the real menus and Qt's own dialogs: the Print dialog, the
// preview with its page buttons and its Print button, Print Setup; output to PDF files read
// back by pdftotext.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/pane_printer.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/pdf_pages.h"

namespace glyph::test {
namespace {

// Runs act on the next modal dialog of type D once it shows; a dialog of another type, or
// none within ten seconds, is closed and recorded as a failure.
template <typename D>
void WhenShown(std::function<void(D*)> act, bool* seen = nullptr) {
    // Has no parent and outlives this call on purpose: the caller arms it first, then triggers a
    // command that blocks in a modal dialog, and the dialog's own event loop fires the timer.
    // Arming it after the command would be too late. Both ways out of the lambda stop and delete
    // it.
    auto* timer = new QTimer;
    // Shared because the lambda captures by value and is not mutable; the count has to survive
    // from one tick to the next.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<D*>(modal)) {
            // Stopped before act runs, since act may open a further dialog with an event loop of
            // its own; a live timer would tick there and could run act a second time. deleteLater,
            // because the timer is still emitting this signal.
            timer->stop();
            timer->deleteLater();
            // Set before act, so a failed assertion inside act, which returns early, still counts
            // as the dialog having been seen.
            if (seen) *seen = true;
            act(dialog);
            return;
        }
        // One tick is 20 ms, so 500 misses are ten seconds. A modal dialog of another type is a
        // miss like no dialog at all: it stays open until the tries run out.
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            // Not fatal, so the lambda goes on to close whatever modal is open; otherwise the
            // command waiting on it would never return and the test would hang.
            ADD_FAILURE() << "the expected dialog did not show";
            if (modal) modal->close();
        }
    });
    timer->start(20);
}

// Clicks the real button, so the dialog's own handling of OK runs before it closes.
void PressOk(QDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    buttons->button(QDialogButtonBox::Ok)->click();
}

// The first action anywhere below w whose text matches exactly, or null; callers assert on it
// before they trigger it.
QAction* ActionNamed(QWidget* w, const QString& text) {
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

class PrintCommandsTest : public GuiAppTest {
  protected:
    void SetUp() override {
        GuiAppTest::SetUp();
        // The skip covers the whole fixture, including tests that read no PDF.
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) missing";
    }

    // The session's printer writes a Letter PDF with quarter-inch margins, never paper.
    QPrinter& PdfPrinter(const QString& file) {
        // A reference to the printer the commands themselves use, so changes a test makes through
        // it later, such as another paper size, reach the next print as well.
        QPrinter& printer = app->Printing().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        return printer;
    }

    void Open(int pane, const QString& path) {
        // Queued before the command runs, as the answer to the file dialog it asks for.
        dialogs.files.push_back({path});
        ASSERT_TRUE(Trigger({"&File", pane == 1 ? "File &1" : "File &2",
                             pane == 1 ? "&Open...\tCtrl+O" : "&Open...\tCtrl+Alt+O"}));
        Settle();
    }

    // Returns false when the entry is disabled. Otherwise it comes back only after the Print
    // dialog has closed, so WhenShown must be armed before it.
    bool PrintMenu(int pane) {
        return Trigger({"&File", pane == 1 ? "File &1" : "File &2",
                        pane == 1 ? "&Print...\tCtrl+P" : "&Print...\tCtrl+Alt+P"});
    }
    // Both submenus use the same text for this entry; only the submenu tells the panes apart.
    bool PreviewMenu(int pane) {
        return Trigger({"&File", pane == 1 ? "File &1" : "File &2", "Print Pre&view"});
    }
};

TEST_F(PrintCommandsTest, PrintAndPreviewNeedIconsPrintSetupDoesNot) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(MenuItem({"&File", "File &1", "&Print...\tCtrl+P"})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &1", "Print Pre&view"})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &2", "&Print...\tCtrl+Alt+P"})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &2", "Print Pre&view"})->isEnabled());
    EXPECT_TRUE(MenuItem({"&File", "&Print Setup..."})->isEnabled());
    // No WhenShown is armed here: the disabled commands must be refused without opening a dialog.
    EXPECT_FALSE(PrintMenu(1));
    EXPECT_FALSE(PreviewMenu(2));

    ASSERT_TRUE(WriteLibrary(Path("two.icl"), 2));
    Open(1, Path("two.icl"));
    EXPECT_TRUE(MenuItem({"&File", "File &1", "&Print...\tCtrl+P"})->isEnabled());
    EXPECT_TRUE(MenuItem({"&File", "File &1", "Print Pre&view"})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &2", "&Print...\tCtrl+Alt+P"})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &2", "Print Pre&view"})->isEnabled());
    // Compared by pointer: the tool bar must hold the very action Command() returns, not another
    // with the same text.
    EXPECT_TRUE(frame()->ToolBar(Pane::One)->actions().contains(Command(ID_FILE_PRINT1)));
}

TEST_F(PrintCommandsTest, PrintDialogOffersThePagesAndPrintsThePaneToPdf) {
    ASSERT_TRUE(Start());
    // At 110 icons to a Letter page, 230 fill two pages and leave 10 for a third.
    ASSERT_TRUE(WriteLibrary(Path("many.icl"), 230));
    Open(2, Path("many.icl"));
    const QString pdf = Path("printed.pdf");
    PdfPrinter(pdf);

    bool shown = false;
    WhenShown<QPrintDialog>(
        [&](QPrintDialog* dialog) {
            // The same object, not an equal one: the PDF settings made above live in the session's
            // printer.
            EXPECT_EQ(dialog->printer(), &app->Printing().Printer());
            EXPECT_EQ(dialog->minPage(), 1);
            EXPECT_EQ(dialog->maxPage(), 3);
            PressOk(dialog);
        },
        &shown);
    ASSERT_TRUE(PrintMenu(2));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages.entries.empty());

    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    // Declared outside the loop so that it ends up holding the third page's text. The heading is
    // removed because its page numbers, and any digits in the path, would mix with the icon
    // numbers.
    QString last;
    for (int p = 1; p <= 3; ++p) {
        last = pages[p - 1];
        const QString heading =
            QStringLiteral("File: %1, Page %2 of 3").arg(Path("many.icl")).arg(p);
        EXPECT_TRUE(last.contains(heading)) << last.toStdString();
        last.remove(heading);
    }
    // On Letter the third page holds 221 to 230 alone.
    QStringList numbers =
        last.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(numbers,
              QStringList({"221", "222", "223", "224", "225", "226", "227", "228", "229", "230"}));
}

TEST_F(PrintCommandsTest, CancelPrintsNothing) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteLibrary(Path("few.icl"), 3));
    Open(1, Path("few.icl"));
    const QString pdf = Path("cancelled.pdf");
    PdfPrinter(pdf);
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    ASSERT_TRUE(PrintMenu(1));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommandsTest, PreviewPagesThroughThePaneAndRestoresTheCaption) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteLibrary(Path("many.icl"), 230));
    Open(1, Path("many.icl"));
    PdfPrinter(Path("unused.pdf"));
    // A caption the program would not set itself, so the check after the preview shows that it was
    // written again and not merely left alone.
    frame()->setWindowTitle(QStringLiteral("something else"));

    // Filled inside the dialog and checked after it closes; had the lambda not run, 0 pages and an
    // empty list would fail.
    int pages = 0;
    QList<int> visited;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(widget);
        pages = widget->pageCount();
        visited << widget->currentPage();
        QAction* next = ActionNamed(preview, QStringLiteral("Next page"));
        ASSERT_TRUE(next);
        next->trigger();
        visited << widget->currentPage();
        next->trigger();
        visited << widget->currentPage();
        // The third page is the last, so there is nowhere further to go.
        EXPECT_FALSE(next->isEnabled());
        preview->reject();
    });
    ASSERT_TRUE(PreviewMenu(1));
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(visited, QList<int>({1, 2, 3}));
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Glyphary"));
    EXPECT_FALSE(QFile::exists(Path("unused.pdf")));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(PrintCommandsTest, PreviewsPrintButtonPrintsThePreviewedPane) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteLibrary(Path("many.icl"), 230));
    // Five icons make one page against three for the other pane, so the page count below tells
    // which pane was printed.
    ASSERT_TRUE(WriteLibrary(Path("five.icl"), 5));
    Open(1, Path("many.icl"));
    Open(2, Path("five.icl"));
    const QString pdf = Path("from-preview.pdf");
    PdfPrinter(pdf);

    bool printDialogShown = false;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        // The other pane has the focus meanwhile; the previewed pane still prints.
        view(1).List().clearFocus();
        // Armed from within the preview's own callback, just before the click that opens the Print
        // dialog on top of it. Nothing here closes the preview: Qt's dialog closes itself once
        // printing is accepted, and PreviewMenu then returns.
        WhenShown<QPrintDialog>([](QPrintDialog* dialog) { PressOk(dialog); }, &printDialogShown);
        QAction* print = ActionNamed(preview, QStringLiteral("Print"));
        ASSERT_TRUE(print);
        print->trigger();
    });
    ASSERT_TRUE(PreviewMenu(1));
    EXPECT_TRUE(printDialogShown);
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("File: %1, Page 1 of 3").arg(Path("many.icl"))));
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Glyphary"));
}

TEST_F(PrintCommandsTest, PageTooSmallIsToldAndNothingPrints) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteLibrary(Path("few.icl"), 3));
    Open(1, Path("few.icl"));
    const QString pdf = Path("small.pdf");
    QPrinter& printer = PdfPrinter(pdf);
    // Replaces the Letter page set by PdfPrinter: one inch is 85 units, less than the 40 + 62 that
    // a single cell needs across.
    printer.setPageSize(QPageSize(QSizeF(1, 1), QPageSize::Inch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);

    // No dialog opens: the message comes first, for printing and for the preview alike.
    ASSERT_TRUE(PrintMenu(1));
    ASSERT_TRUE(PreviewMenu(1));
    // One message for each of the two commands.
    EXPECT_EQ(messages.ids(), (std::vector<int>{kMsgPageTooSmall, kMsgPageTooSmall}));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommandsTest, PaperChosenInPrintSetupServesTheNextPrint) {
    ASSERT_TRUE(Start());
    QPrinter& printer = PdfPrinter(Path("setup.pdf"));
    // Starts from A5, after PdfPrinter has set Letter, so that Letter at the end can only come
    // from the dialog.
    printer.setPageSize(QPageSize(QPageSize::A5));
    bool shown = false;
    WhenShown<QPageSetupDialog>(
        [&](QPageSetupDialog* dialog) {
            EXPECT_EQ(dialog->printer(), &app->Printing().Printer());
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Setup"));
            // The user picks Letter from the paper list.
            QComboBox* paper = nullptr;
            // The dialog has no fixed name for the paper list, so it is found by its content;
            // should several lists offer Letter, the last one is used.
            for (QComboBox* combo : dialog->findChildren<QComboBox*>())
                if (combo->findText(QStringLiteral("Letter"), Qt::MatchContains) >= 0)
                    paper = combo;
            ASSERT_TRUE(paper);
            paper->setCurrentIndex(paper->findText(QStringLiteral("Letter"), Qt::MatchContains));
            PressOk(dialog);
        },
        &shown);
    ASSERT_TRUE(Trigger({"&File", "&Print Setup..."}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);

    // Letter holds 110 icons a page: 111 icons take two, the Print dialog offers two.
    ASSERT_TRUE(WriteLibrary(Path("lib.icl"), 111));
    // One icon more than a Letter page holds. On A5, where 230 icons take six pages, 111 would
    // take three, so two pages show that the chosen paper is in use.
    Open(1, Path("lib.icl"));
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) {
        EXPECT_EQ(dialog->maxPage(), 2);
        PressOk(dialog);
    });
    ASSERT_TRUE(PrintMenu(1));
    // The file name set before Print Setup still holds, so the output lands there.
    EXPECT_EQ(PdfPageTexts(Path("setup.pdf")).size(), 2);
}

}  // namespace
}  // namespace glyph::test
