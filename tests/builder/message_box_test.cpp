// Message boxes show their text as plain text: a file name appears exactly as it is, markup,
// entities, "%1" and all, and the blank line of the save question stays.
#include "builder/common/message_box.h"

#include <QProgressBar>
#include <QPushButton>

#include "core/messages.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/modal_waiter.h"

namespace glyph::test {
namespace {

const char* const kHostileNames[] = {
    "pct%1%2&amp;<b>bold<i>.ico",
    "<p style='color:red'>red<br>line.ico",
    "a &lt; b & c.ico",
};

class MessageBoxTest : public GuiAppTest {
  public:
    // What the next box shows: its text, and whether that text is taken as plain text.
    void ExpectNextBox(QString* text, QMessageBox::StandardButton press) {
        WhenModal<QMessageBox>([=](QMessageBox* box) {
            QLabel* label = BoxLabel(box);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            *text = label->text();
            box->button(press)->click();
        });
    }
};

TEST_F(MessageBoxTest, AReaderMessageShowsTheFileNameExactly) {
    showBoxes = true;
    ASSERT_TRUE(Start());
    for (const char* name : kHostileNames) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromUtf8(name));
        static const char kTruncated[] = "\0\0\1\0\1\0 not an icon";  // a directory, cut short
        ASSERT_TRUE(WriteBytes(path, QByteArray(kTruncated, sizeof kTruncated - 1)));
        QString shown;
        ExpectNextBox(&shown, QMessageBox::Ok);
        dialogs.files.push_back({path});
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    }
}

// A file that fails in the middle of a long load: its box opens over the running operation,
// and the progress bar shows with the stop button beside it, painted, not the button alone.
TEST_F(MessageBoxTest, ABoxDuringALoadShowsTheProgressBarWithTheStopButton) {
    showBoxes = true;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteLibrary(Path("a.icl"), 40));
    static const char kTruncated[] = "\0\0\1\0\1\0 not an icon";
    ASSERT_TRUE(WriteBytes(Path("b.ico"), QByteArray(kTruncated, sizeof kTruncated - 1)));
    ASSERT_TRUE(WriteLibrary(Path("c.icl"), 3));
    struct Seen {
        bool bar = false, painted = false, stop = false;
    };
    std::vector<Seen> seen;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        QProgressBar* bar = frame()->ProgressBar();
        seen.push_back(
            {bar->isVisible(), bar->updatesEnabled(), frame()->StopButton()->isVisible()});
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.files.push_back({Path("a.icl"), Path("b.ico"), Path("c.icl")});
    ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].stop);
    EXPECT_TRUE(seen[0].bar);
    EXPECT_TRUE(seen[0].painted);
    EXPECT_EQ(view(1).GetItemCount(), 43);
}

TEST_F(MessageBoxTest, TheSaveQuestionKeepsItsBlankLineAndTheNameAsItIs) {
    ASSERT_TRUE(Start());
    for (const char* name : kHostileNames) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromUtf8(name).chopped(4) + ".icl");
        ASSERT_TRUE(WriteLibrary(path, 2));
        ASSERT_TRUE(WriteLibrary(Path("more.icl"), 1));
        doc()->SetDialogs(&dialogs);
        dialogs.answers = {QMessageBox::No};
        dialogs.files = {{path}, {Path("more.icl")}};
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        ASSERT_TRUE(Trigger({"&File", "File &1", "A&dd File..."}));
        ASSERT_TRUE(doc()->PaneModified(Pane::One));
        doc()->SetDialogs(nullptr);
        QString shown;
        ExpectNextBox(&shown, QMessageBox::Cancel);
        ASSERT_TRUE(Trigger({"&File", "File &1", "&New\tCtrl+N"}));
        EXPECT_EQ(shown, "The icons in the " + QDir::toNativeSeparators(path) +
                             " file have changed.\n\nDo you wish to save the changes?");
        EXPECT_EQ(view(1).GetItemCount(), 3);  // Cancel kept the pane
    }
}

}  // namespace
}  // namespace glyph::test
