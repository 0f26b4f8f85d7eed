// The pane header as the user sees it: across the whole pane however wide the window, a
// long name shortened in the middle of its folders with the file name kept, and the whole
// name in the tool tip.
#include "builder/panes/pane_header.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include "builder/shell/pane_splitter.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

class PaneHeaderTest : public GuiAppTest {
  public:
    void OpenInPane1(const QString& path) {
        dialogs.files.push_back({path});
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        Settle();
    }
    // The tool tip the header shows where the pointer rests, as plain text.
    QString ToolTipAt(CPaneHeader& header, const QPoint& at) {
        QHelpEvent help(QEvent::ToolTip, at, header.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(header.viewport(), &help);
        if (!QToolTip::isVisible()) return {};
        QTextDocument doc;
        doc.setHtml(QToolTip::text());
        return doc.toPlainText();
    }
};

TEST_F(PaneHeaderTest, TheHeaderSpansThePaneInAWideWindow) {
    ASSERT_TRUE(Start());
    frame()->show();
    for (int width : {603, 1400, 2600}) {
        SCOPED_TRACE(width);
        frame()->resize(width, 500);
        Settle();
        for (int pane : {1, 2}) {
            CPaneHeader& header = view(pane).Header();
            EXPECT_EQ(header.width(), view(pane).width());
            EXPECT_EQ(header.sectionSize(0), header.width());
            // The far end of the row looks like its start, not like an empty header.
            const QImage shot = header.grab().toImage();
            const int y = shot.height() / 2;
            EXPECT_EQ(shot.pixel(shot.width() - 8, y), shot.pixel(shot.width() / 2, y));
        }
    }
}

TEST_F(PaneHeaderTest, ALongNameIsShortenedInItsFoldersAndShownWholeInTheToolTip) {
    const QString deep =
        "a folder with a rather long name/and another one below it/"
        "deeper still/";
    struct Case {
        QString relative;  // below the test folder
        bool shortened;
    } cases[] = {
        {"short.icl", false},
        {deep + "icons.icl", true},
        {deep + "pct%1%2&amp;<b>bold<i>.icl", true},
        {deep + QString(60, QLatin1Char('n')) + ".icl", true},  // wider than the pane
    };
    ASSERT_TRUE(Start());
    frame()->show();
    frame()->resize(1000, 500);
    frame()->Splitter()->setSizes({550, 450});
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative.toStdString());
        const QString path = Path(c.relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteLibrary(path, 1));
        OpenInPane1(path);
        CPaneHeader& header = view(1).Header();
        const QString whole = "File 1: " + QDir::toNativeSeparators(path);
        ASSERT_EQ(header.Text(), whole);
        const QString shown = header.ShownText();
        EXPECT_LE(QFontMetrics(header.font()).horizontalAdvance(shown), header.width());
        EXPECT_TRUE(shown.startsWith("File 1: ")) << shown.toStdString();
        if (c.shortened) {
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, whole);
        }
        const QString name = QFileInfo(path).fileName();
        const bool nameFits =
            QFontMetrics(header.font()).horizontalAdvance(name) < header.width() / 2;
        if (nameFits) {
            EXPECT_TRUE(shown.endsWith(QDir::separator() + name)) << shown.toStdString();
        }
        EXPECT_EQ(ToolTipAt(header, QPoint(header.width() / 2, 5)), whole);
        EXPECT_TRUE(QToolTip::text().contains(frame()->font().family()));
        QToolTip::hideText();
    }
}

TEST(PaneHeaderElide, KeepsTheStartAndTheFileName) {
    const QFont font(QStringLiteral("Arial"), 10);
    const QFontMetrics metrics(font);
    const QString text = "File 2: /home/someone/icons/from/an/old/machine/tools.icl";
    struct Case {
        int width;
        const char* starts;
        const char* ends;
    } cases[] = {
        {metrics.horizontalAdvance(text), "File 2: /home/someone/icons", "machine/tools.icl"},
        {metrics.horizontalAdvance(text) * 2 / 3, "File 2: /", "/tools.icl"},
        {metrics.horizontalAdvance("File 2: /…/tools.icl") + 1, "File 2: /", "…/tools.icl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const QString shown = CPaneHeader::ElidePath(text, metrics, c.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.starts))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.ends))) << shown.toStdString();
        EXPECT_EQ(shown == text, c.width >= metrics.horizontalAdvance(text));
    }
    // Narrower than the start and the file name: the path is cut, the label stays whole.
    const int label = metrics.horizontalAdvance("File 2: ");
    for (int width = label + metrics.horizontalAdvance("…");
         width < metrics.horizontalAdvance("File 2: /…/tools.icl"); width += 3) {
        SCOPED_TRACE(width);
        const QString shown = CPaneHeader::ElidePath(text, metrics, width);
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        EXPECT_TRUE(shown.startsWith("File 2: ")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("…")) << shown.toStdString();
    }
    // Narrower than the label itself: shortened still, never wider.
    const QString tiny = CPaneHeader::ElidePath(text, metrics, label / 2);
    EXPECT_LE(metrics.horizontalAdvance(tiny), label / 2);
}

}  // namespace
}  // namespace glyph::test
