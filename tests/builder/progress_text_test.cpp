// What the status bar shows during a long operation: what is being done beside the
// progress bar, a stop button big enough to hit that names itself in its tool tip, and all
// of it even where the user has hidden the status bar.
#include <QHelpEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolTip>
#include <functional>

#include "builder/panes/message_pane.h"
#include "builder/panes/stop_button.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

// What the user saw at each step of the progress bar.
struct Seen {
    bool statusBarVisible = true;
    QString text;
    int textStart = 0;  // where the text starts, in status bar coordinates
    QString stopTip;
};

class ProgressTextTest : public GuiAppTest {
  public:
    // Records what the status bar shows at every step of the next operation.
    std::shared_ptr<std::vector<Seen>> Watch() {
        auto seen = std::make_shared<std::vector<Seen>>();
        QProgressBar* bar = frame()->ProgressBar();
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(bar, &QProgressBar::valueChanged, bar, [=, this](int v) {
            if (v == 0) return;
            Seen s;
            CMessagePane* pane = static_cast<CMessagePane*>(frame()->IdleLabel());
            s.statusBarVisible = frame()->statusBar()->isVisible();
            s.text = pane->text();
            s.textStart = pane->x() + pane->indent();
            if (seen->empty()) {
                CStopButton* stop = frame()->StopButton();
                const QPoint at = stop->rect().center();
                QHelpEvent help(QEvent::ToolTip, at, stop->mapToGlobal(at));
                QCoreApplication::sendEvent(stop, &help);
                if (QToolTip::isVisible()) s.stopTip = QToolTip::text();
                QToolTip::hideText();
            }
            seen->push_back(s);
        });
        return seen;
    }
};

TEST_F(ProgressTextTest, TheStatusBarSaysWhatIsBeingDoneEvenWhenHidden) {
    ASSERT_TRUE(WriteLibrary(Path("twelve.icl"), 12));
    struct Case {
        const char* what;
        std::function<void(ProgressTextTest&)> run;
        const char* pattern;
    } cases[] = {
        {"load",
         [](ProgressTextTest& t) {
             t.dialogs.files.push_back({t.Path("twelve.icl")});
             ASSERT_TRUE(t.Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
         },
         "^Loading icon ([0-9]+) of 12\u2026$"},
        {"save",
         [](ProgressTextTest& t) {
             t.dialogs.files.push_back({t.Path("copy.icl")});
             ASSERT_TRUE(t.Trigger({"&File", "File &1", "Save &As..."}));
         },
         "^Saving\u2026$"},
        {"copy",
         [](ProgressTextTest& t) {
             ASSERT_TRUE(t.Trigger({"&Edit", "File &1", "Copy &All to 2"}));
         },
         "^Copying\u2026$"},
    };
    ASSERT_TRUE(Start());
    frame()->show();
    ASSERT_TRUE(Trigger({"&View", "&Status Bar"}));  // the user hides the status bar
    Settle();
    ASSERT_FALSE(frame()->statusBar()->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto seen = Watch();
        c.run(*this);
        ASSERT_FALSE(seen->empty());
        const QRegularExpression pattern(QString::fromUtf8(c.pattern));
        int last = 0;
        for (const Seen& s : *seen) {
            EXPECT_TRUE(s.statusBarVisible);
            const auto match = pattern.match(s.text);
            EXPECT_TRUE(match.hasMatch()) << s.text.toStdString();
            EXPECT_GT(s.textStart, frame()->StopButton()->geometry().right());
            if (match.lastCapturedIndex() == 1) {
                EXPECT_GE(match.captured(1).toInt(), last);  // the count only goes up
                last = match.captured(1).toInt();
            }
        }
        if (QString(c.what) == "load") {
            EXPECT_GE(last, 6);
        }
        EXPECT_EQ(seen->front().stopTip, "Stop");
        // Afterwards the status bar is hidden again, as the user left it.
        EXPECT_FALSE(frame()->statusBar()->isVisible());
        EXPECT_FALSE(frame()->ProgressBar()->isVisible());
        EXPECT_FALSE(frame()->StatusBarShown());
    }
    // Shown again, the bar has its idle text back.
    ASSERT_TRUE(Trigger({"&View", "&Status Bar"}));
    EXPECT_EQ(frame()->IdleLabel()->text(), "For Help, press F1");
    EXPECT_GE(frame()->StopButton()->width(), 24);
    EXPECT_GE(frame()->StopButton()->height(), 20);
}

}  // namespace
}  // namespace glyph::test
