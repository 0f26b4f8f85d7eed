// The transfer commands of both panes through the menus and keys: copy, copy all, move,
// delete and eliminate duplicates, their progress, sounds and stops, and the duplicate count
// on the status bar.
#include <QElapsedTimer>
#include <QStatusBar>

#include "builder/panes/message_pane.h"
#include "support/pane_fixture.h"

namespace glyph::test {
namespace {

class TransferTest : public PaneTest {
  public:
    bool CopyTo(int target) {
        return target == 2 ? Trigger({"&Edit", "File &1", "&Copy to 2\tCtrl+C"})
                           : Trigger({"&Edit", "File &2", "&Copy to 1\tCtrl+Alt+C"});
    }
    bool MoveTo(int target) {
        return target == 2 ? Trigger({"&Edit", "File &1", "&Move to 2\tCtrl+V"})
                           : Trigger({"&Edit", "File &2", "&Move to 1\tCtrl+Alt+V"});
    }
    bool CopyAllTo(int target) {
        return target == 2 ? Trigger({"&Edit", "File &1", "Copy &All to 2"})
                           : Trigger({"&Edit", "File &2", "Copy &All to 1"});
    }
    bool Eliminate(int pane) {
        return Trigger({"&Edit", pane == 1 ? "File &1" : "File &2", "&Eliminate Duplicates"});
    }
    QString Message() const { return frame()->IdleLabel()->text(); }
};

TEST_F(TransferTest, CopiesAppendInPositionOrderWithoutOrigin) {
    ASSERT_TRUE(Start());
    Fill(1, 6, 1);
    Fill(2, 4, 9);
    const std::vector<QByteArray> source = Images(1), before = Images(2);
    ClickItems(1, {4, 0, 2});  // items 5, 1 and 3, in that order
    ASSERT_EQ(view(1).SelectedPositions(), (std::vector<std::size_t>{0, 2, 4}));
    ASSERT_TRUE(CopyTo(2));
    const std::vector<QByteArray> after = Images(2);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(std::vector<QByteArray>(after.begin(), after.begin() + 4), before);
    EXPECT_EQ(after[4], source[0]);
    EXPECT_EQ(after[5], source[2]);
    EXPECT_EQ(after[6], source[4]);
    EXPECT_EQ(Labels(2), Numbers(7));
    EXPECT_EQ(Images(1), source);
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    EXPECT_TRUE(doc()->PaneModified(Pane::Two));
    ExpectOwnPictures(2);
    for (int i = 4; i < 7; ++i) {
        EXPECT_TRUE(view(2).m_records[i]->m_strFile.empty());
        EXPECT_EQ(view(2).m_records[i]->m_nIndex, -1);
        EXPECT_FALSE(List(2).IsItemSelected(i));
    }
    // Copied back, still without origin.
    ClickItems(2, {5});
    ASSERT_TRUE(CopyTo(1));
    ASSERT_EQ(view(1).GetItemCount(), 7);
    EXPECT_TRUE(view(1).m_records[6]->m_strFile.empty());
    EXPECT_EQ(view(1).m_records[6]->m_nIndex, -1);
    EXPECT_EQ(Images(1)[6], source[2]);
    // The copies are the target's own.
    EXPECT_NE(view(1).m_records[6]->Bits().data(), view(2).m_records[5]->Bits().data());
}

TEST_F(TransferTest, MovingEverythingEmptiesThePaneAndMarksBoth) {
    ASSERT_TRUE(Start());
    Fill(2, 5);
    const std::vector<QByteArray> moved = Images(2);
    SelectAll(2);
    ASSERT_TRUE(MoveTo(1));
    EXPECT_EQ(view(2).GetItemCount(), 0);
    EXPECT_EQ(Images(1), moved);
    EXPECT_EQ(Labels(1), Numbers(5));
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
    EXPECT_TRUE(doc()->PaneModified(Pane::Two));
    // An empty pane is not asked about.
    dialogs.answers.push_back(QMessageBox::No);
    Exit();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].contains("Untitled"));
}

TEST_F(TransferTest, DeleteByKeyLeavesTheRestNumberedInOrder) {
    ASSERT_TRUE(Start());
    Fill(1, 5);
    Fill(2, 5);
    const std::vector<QByteArray> before = Images(1);
    struct Case {
        int pane;
        Qt::KeyboardModifiers keys;
    } cases[] = {{1, Qt::ControlModifier}, {2, Qt::AltModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        ClickItems(c.pane, {1, 3});
        QTest::keyClick(&List(c.pane), Qt::Key_Delete, c.keys);
        EXPECT_EQ(Images(c.pane), (std::vector<QByteArray>{before[0], before[2], before[4]}));
        EXPECT_EQ(Labels(c.pane), Numbers(3));
        EXPECT_EQ(doc()->PaneModified(PaneNo(c.pane)), true);
        EXPECT_FALSE(view(c.pane).HasSelection());
        ExpectOwnPictures(c.pane);
    }
}

TEST_F(TransferTest, EliminateKeepsTheFirstOfEachAndCountsOnTheStatusBar) {
    const QByteArray a = VgaImage(1), b = VgaImage(2), c = VgaImage(3);
    QByteArray palette = a, mask = a;
    palette[40 + 4 * 5] = '\x01';    // one palette entry differs
    mask[mask.size() - 1] = '\x01';  // one mask bit differs
    ASSERT_TRUE(Start());
    FillWith(1, {a, b, a, c, b, a});
    const std::vector<QByteArray> loaded = Images(1);
    // The same image from another file is a duplicate too.
    IconVectorPane other;
    other.m_records.push_back(MakeRecord(ToBytes(a)));
    ASSERT_TRUE(WriteIconLibrary(messages, other, Path("other.icl").toStdString()));
    dialogs.files.push_back({Path("other.icl")});
    ASSERT_TRUE(Trigger({"&File", "File &1", "A&dd File..."}));
    ASSERT_EQ(view(1).GetItemCount(), 7);
    ASSERT_NE(view(1).m_records[6]->m_strFile, view(1).m_records[0]->m_strFile);
    doc()->SetPaneModified(Pane::One, false);
    ClickItems(1, {1});
    beeps = 0;
    ASSERT_TRUE(Eliminate(1));
    EXPECT_EQ(Images(1), (std::vector<QByteArray>{loaded[0], loaded[1], loaded[3]}));
    EXPECT_EQ(Labels(1), Numbers(3));
    EXPECT_FALSE(view(1).HasSelection());
    EXPECT_TRUE(doc()->PaneModified(Pane::One));
    EXPECT_EQ(Message(), "4 duplicate icons deleted");
    EXPECT_EQ(beeps, 1);  // seven steps
    ExpectOwnPictures(1);

    // Alike is not equal: nothing to delete, nothing said, nothing marked.
    FillWith(2, {a, palette, mask, b});
    frame()->IdleLabel()->ShowIdleText();
    ClickItems(2, {0, 1});
    ASSERT_TRUE(Eliminate(2));
    EXPECT_EQ(view(2).GetItemCount(), 4);
    EXPECT_FALSE(view(2).HasSelection());
    EXPECT_FALSE(doc()->PaneModified(Pane::Two));
    EXPECT_EQ(Message(), "For Help, press F1");
}

TEST_F(TransferTest, TheCountStaysFiveSecondsAndASecondCountRestartsTheTime) {
    const QByteArray a = VgaImage(1), b = VgaImage(2);
    ASSERT_TRUE(Start());
    FillWith(1, {a, b, a, b, a, a});
    // "since" starts before the count shows, "clock" after it: the count must last at least
    // 5 seconds by the first, and still show at the times the second says.
    QElapsedTimer since, clock;
    since.start();
    ASSERT_TRUE(Eliminate(1));
    clock.start();
    EXPECT_EQ(Message(), "4 duplicate icons deleted");
    // A long operation meanwhile covers the message and gives it back.
    Fill(2, 8);
    EXPECT_EQ(Message(), "4 duplicate icons deleted");
    QTest::qWait(3000);
    EXPECT_EQ(Message(), "4 duplicate icons deleted");

    // Pane 2's own count, 3 seconds in: it stands for a full 5 seconds from now.
    FillWith(2, {b, b, b});
    ASSERT_TRUE(Eliminate(2));
    QElapsedTimer second;
    second.start();
    EXPECT_EQ(Message(), "2 duplicate icons deleted");
    // Pane 1's timer still runs: the first to fire restores the idle text.
    while (Message() != "For Help, press F1" && clock.elapsed() < 20000) QTest::qWait(20);
    EXPECT_GE(since.elapsed(), 5000);
    EXPECT_LT(second.elapsed(), 5000);

    // Pane 2 again within its time (its timer has not fired yet): the time starts over.
    FillWith(2, {a, a});
    ASSERT_TRUE(Eliminate(2));
    QTest::qWait(3000);
    FillWith(2, {b, b, b, b});
    since.restart();
    ASSERT_TRUE(Eliminate(2));
    clock.restart();
    EXPECT_EQ(Message(), "3 duplicate icons deleted");
    QTest::qWait(3500);
    EXPECT_EQ(Message(), "3 duplicate icons deleted");  // 6.5 seconds after the one before
    while (Message() != "For Help, press F1" && clock.elapsed() < 20000) QTest::qWait(20);
    EXPECT_GE(since.elapsed(), 5000);
}

TEST_F(TransferTest, OnlyLongTransfersSoundAtTheEnd) {
    struct Case {
        const char* name;
        int icons;
        std::function<bool(TransferTest&)> run;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"copy of 5", 5,
         [](TransferTest& t) {
             t.SelectAll(1);
             return t.CopyTo(2);
         },
         0},
        {"copy of 6", 6,
         [](TransferTest& t) {
             t.SelectAll(1);
             return t.CopyTo(2);
         },
         1},
        {"move of 3", 3,
         [](TransferTest& t) {
             t.SelectAll(1);
             return t.MoveTo(2);
         },
         1},
        {"delete of 5", 5,
         [](TransferTest& t) {
             return t.Trigger({"&Edit", "File &1", "&Delete\tCtrl+Del"});
         },
         0},
        {"copy all of 6", 6, [](TransferTest& t) { return t.CopyAllTo(2); }, 1},
        {"copy all of 5", 5, [](TransferTest& t) { return t.CopyAllTo(2); }, 0},
        {"elimination over 6", 6, [](TransferTest& t) { return t.Eliminate(1); }, 1},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool soundOn : {true, false}) {
            doc()->m_bSoundOn = soundOn;
            Fill(1, c.icons);
            SelectAll(1);
            beeps = 0;
            soundEvents.clear();
            ASSERT_TRUE(c.run(*this));
            EXPECT_EQ(beeps, soundOn ? c.beeps : 0);
            EXPECT_EQ(soundEvents, std::vector<std::string>(soundOn ? c.beeps : 0, "complete"));
            EXPECT_FALSE(frame()->ProgressBar()->isVisible());
            doc()->SetPaneModified(Pane::One, false);
            doc()->SetPaneModified(Pane::Two, false);
        }
    }
}

TEST_F(TransferTest, AMoveFillsTheBarInTwoHalves) {
    ASSERT_TRUE(Start());
    Fill(1, 8);
    SelectAll(1);
    std::vector<int> values;
    QObject::connect(frame()->ProgressBar(), &QProgressBar::valueChanged, frame(),
                     [&values](int v) {
                         if (v > 0) values.push_back(v);
                     });
    ASSERT_TRUE(MoveTo(2));
    // Range 0 ... 160: eight steps copying, eight deleting, never starting over.
    std::vector<int> expected;
    for (int i = 1; i <= 16; ++i) expected.push_back(10 * i);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(view(2).GetItemCount(), 8);
    EXPECT_EQ(view(1).GetItemCount(), 0);
}

TEST_F(TransferTest, AStoppedTransferKeepsWhatWasDoneAndLosesNothing) {
    ASSERT_TRUE(Start());
    enum class Command { Copy, Move, Delete };
    struct Case {
        const char* name;
        Command command;
        int stopAt;            // step of the bar
        int leftFrom, leftTo;  // the icons of pane 1 that stay there, by their first place
        int copied;
    };
    const std::vector<Case> cases = {
        // Stopped while copying: only the icons that reached pane 2 leave pane 1.
        {"move stopped after 3 copies", Command::Move, 3, 3, 10, 3},
        // Stopped while deleting (from the last down): the copies stay, so does the rest.
        {"move stopped after 2 deletions", Command::Move, 12, 0, 8, 10},
        {"copy stopped after 4", Command::Copy, 4, 0, 10, 4},
        {"delete stopped after 3", Command::Delete, 3, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, 10);
        doc()->OnNewDocument();
        view(2).RemoveAllIcons();
        const std::vector<QByteArray> source = Images(1);
        SelectAll(1);
        StopAtStep(c.stopAt);
        switch (c.command) {
            case Command::Copy:
                ASSERT_TRUE(CopyTo(2));
                break;
            case Command::Move:
                ASSERT_TRUE(MoveTo(2));
                break;
            case Command::Delete:
                ASSERT_TRUE(Trigger({"&Edit", "File &1", "&Delete\tCtrl+Del"}));
                break;
        }
        NoMoreStops();
        const int left = c.leftTo - c.leftFrom;
        EXPECT_EQ(view(1).GetItemCount(), left);
        EXPECT_EQ(view(2).GetItemCount(), c.copied);
        EXPECT_EQ(std::vector<QByteArray>(source.begin() + c.leftFrom, source.begin() + c.leftTo),
                  Images(1));
        EXPECT_EQ(std::vector<QByteArray>(source.begin(), source.begin() + c.copied), Images(2));
        if (c.command != Command::Delete) {
            // Every icon is still somewhere, in its order.
            std::vector<QByteArray> all = Images(2);
            for (const QByteArray& image : Images(1))
                if (std::find(all.begin(), all.end(), image) == all.end()) all.push_back(image);
            EXPECT_EQ(all, source);
        }
        // What stayed behind of the selection is still selected.
        EXPECT_EQ(view(1).GetSelectedCount(), left);
        EXPECT_EQ(doc()->PaneModified(Pane::Two), c.command != Command::Delete);
        EXPECT_EQ(doc()->PaneModified(Pane::One), c.command != Command::Copy);
        EXPECT_FALSE(frame()->ProgressBar()->isVisible());
        ExpectOwnPictures(1);
        ExpectOwnPictures(2);
    }
}

TEST_F(TransferTest, AStoppedEliminationDeletesNothingAndShowsWhatItFound) {
    const QByteArray a = VgaImage(1), b = VgaImage(2), c = VgaImage(3);
    ASSERT_TRUE(Start());
    FillWith(1, {a, b, a, c, b, a, c, a});
    doc()->SetPaneModified(Pane::One, false);
    frame()->IdleLabel()->ShowIdleText();
    StopAtStep(1);  // after the first icon was compared with the rest
    EXPECT_TRUE(Eliminate(1));
    NoMoreStops();
    EXPECT_EQ(view(1).GetItemCount(), 8);
    EXPECT_EQ(view(1).SelectedPositions(), (std::vector<std::size_t>{2, 5, 7}));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    EXPECT_EQ(Message(), "For Help, press F1");
}

}  // namespace
}  // namespace glyph::test
