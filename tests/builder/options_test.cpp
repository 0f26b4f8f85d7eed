// The Options dialog as the user meets it: File > Options..., its controls, OK and Cancel,
// the folder browser, and the values across a restart.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "builder/document/options_dlg.h"
#include "support/gui_app_fixture.h"

namespace glyph::test {
namespace {

// Works the modal Options dialog from the menu and compares the three places its values appear in:
// the dialog's controls, the document's members and the stored settings. Every test goes through
// RunOptions(), which queues a callback, opens the dialog, lets the test change controls from
// inside it and closes it with the named button. Answers for the folder browser have to be in
// dialogs.folders before that call. One test also restarts the program to see the stored values
// come back.
class OptionsTest : public GuiAppTest {
  public:
    // What the dialog showed when it opened.
    struct Shown {
        QString title;
        QString dir;
        bool sound = false;
        bool copy = false;
        bool move = false;
        // Starts as the opposite of what the test expects, so that a callback that never ran
        // cannot pass for a hidden check box.
        bool numbersVisible = true;
    };

    // Opens File > Options... and lets `use` work the dialog's controls; then the button
    // named `finish` ("okButton" or "cancelButton") ends it.
    Shown RunOptions(const std::function<void(QDialog*)>& use, const char* finish) {
        Shown shown;
        bool ran = false;
        // Queued before the menu item is triggered, because Trigger() comes back only after the
        // modal dialog has closed. The callback runs in the dialog's own event loop, while the
        // locals it refers to are still alive.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no dialog open, ran stays false and the check after Trigger() reports it.
            if (!dialog) return;
            ran = true;
            // The controls are read before use() touches them, so the result holds the opening
            // values even when the test changes them.
            shown.title = dialog->windowTitle();
            shown.dir = Edit(dialog)->text();
            shown.sound = Check(dialog, "sound1004")->isChecked();
            shown.copy = Radio(dialog, "copy1005")->isChecked();
            shown.move = Radio(dialog, "move1006")->isChecked();
            shown.numbersVisible = Check(dialog, "numbers1007")->isVisible();
            // An empty function, passed as {}, opens and closes the dialog without changing
            // anything.
            if (use) use(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(finish), Qt::LeftButton);
        });
        EXPECT_TRUE(Trigger({"&File", "&Options..."}));
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return shown;
    }
    static QLineEdit* Edit(QDialog* d) { return d->findChild<QLineEdit*>("iconDirectory1012"); }
    static QCheckBox* Check(QDialog* d, const char* name) { return d->findChild<QCheckBox*>(name); }
    static QRadioButton* Radio(QDialog* d, const char* name) {
        return d->findChild<QRadioButton*>(name);
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Every stored option, "-" for one that is absent.
    static QStringList StoredOptions() {
        // The order is copy, sound, numbers, folder, and the expected lists in the tests rely on
        // it. A folder stored as empty gives "", which differs from the "-" of an absent key.
        QStringList out;
        for (Setting s :
             {Setting::MouseCopy, Setting::SoundOn, Setting::NumbersOn, Setting::IconDirectory})
            out << (AppSettings().Contains(s) ? AppSettings().Read(s).toString() : "-");
        return out;
    }
};

TEST_F(OptionsTest, OpensWithTheDocumentsValuesAndEmptyPanes) {
    AppSettings().Write(Setting::IconDirectory, "/icons/here");
    // Sound is on when nothing is stored, so a 0 proves that the value is read. Copy is left
    // unstored and has to come up as the default.
    AppSettings().Write(Setting::SoundOn, 0);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Command(ID_FILE_OPTIONS)->isEnabled());
    EXPECT_EQ(Command(ID_FILE_OPTIONS)->statusTip(), "Set program options");
    const Shown shown = RunOptions({}, "cancelButton");
    EXPECT_EQ(shown.title, "Options");
    EXPECT_EQ(shown.dir, "/icons/here");
    EXPECT_FALSE(shown.sound);
    EXPECT_TRUE(shown.copy);
    EXPECT_FALSE(shown.move);
    // The numbers box exists but stays hidden, though OK stores its value with the others.
    EXPECT_FALSE(shown.numbersVisible);
}

TEST_F(OptionsTest, CancelAfterChangingEveryControlChangesNothing) {
    ASSERT_TRUE(Start());
    // The answer for the browse button, so that Cancel has a picked folder to discard as well as
    // the typed one.
    dialogs.folders = {"/picked/Folder"};
    RunOptions(
        [](QDialog* d) {
            Edit(d)->setText("/typed");
            Click(Check(d, "sound1004"));
            Click(Radio(d, "move1006"));
            Click(d->findChild<QPushButton*>("browse1013"));
        },
        "cancelButton");
    EXPECT_TRUE(doc()->m_bMouseCopy);
    EXPECT_TRUE(doc()->m_bSoundOn);
    EXPECT_TRUE(doc()->m_strIconDir.isEmpty());
    // Four dashes: Cancel does not even write the defaults.
    EXPECT_EQ(StoredOptions(), QStringList({"-", "-", "-", "-"}));
    // The dialog opens again with the document's values.
    const Shown again = RunOptions({}, "cancelButton");
    EXPECT_TRUE(again.copy);
    EXPECT_TRUE(again.sound);
    EXPECT_EQ(again.dir, "");
}

TEST_F(OptionsTest, OkWritesAllFourValuesEvenWhenNothingChanged) {
    ASSERT_TRUE(Start());
    RunOptions({}, "okButton");
    EXPECT_EQ(StoredOptions(), QStringList({"1", "1", "1", ""}));
    // Exactly four keys, so OK stores no option beyond those StoredOptions() lists.
    EXPECT_EQ(AppSettings().qsettings().allKeys().filter("Options/").size(), 4);
}

TEST_F(OptionsTest, OkKeepsWhatWasSetAndTheNextStartReadsIt) {
    ASSERT_TRUE(Start());
    // Each case works the dialog from the document's current values and checks the result.
    struct Case {
        const char* what;
        std::function<void(QDialog*)> use;
        bool copy, sound;
        QString dir;
    } cases[] = {
        {"Move and a typed folder",
         [](QDialog* d) {
             Click(Radio(d, "move1006"));
             Edit(d)->setText("/my icons");
         },
         false, true, "/my icons"},
        {"sound off, Copy again",
         [](QDialog* d) {
             Click(Check(d, "sound1004"));
             Click(Radio(d, "copy1005"));
         },
         true, false, "/my icons"},
        {"the field emptied", [](QDialog* d) { Edit(d)->clear(); }, true, false, ""},
    };
    // The cases build on each other and their order matters. Sound starts on, so the click in the
    // second case turns it off, and it is still off in the third, which touches only the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions(c.use, "okButton");
        EXPECT_EQ(doc()->m_bMouseCopy, c.copy);
        EXPECT_EQ(doc()->m_bSoundOn, c.sound);
        EXPECT_EQ(doc()->m_strIconDir, c.dir);
        // The third value stays "1" throughout, as no case works the hidden numbers box.
        EXPECT_EQ(StoredOptions(),
                  QStringList({c.copy ? "1" : "0", c.sound ? "1" : "0", "1", c.dir}));
    }
    // Move, sound on, a folder: kept across a restart.
    RunOptions(
        [this](QDialog* d) {
            Click(Radio(d, "move1006"));
            // The last case left sound off, so this click turns it on again.
            Click(Check(d, "sound1004"));
            Edit(d)->setText(Dir());
        },
        "okButton");
    Exit();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(doc()->m_bMouseCopy);
    EXPECT_TRUE(doc()->m_bSoundOn);
    EXPECT_EQ(doc()->m_strIconDir, Dir());
    const Shown shown = RunOptions({}, "cancelButton");
    EXPECT_TRUE(shown.move);
    EXPECT_FALSE(shown.copy);
    EXPECT_EQ(shown.dir, Dir());
    // The next file dialog starts there.
    ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests.back().directory, Dir());
}

TEST_F(OptionsTest, TheFolderBrowserFillsTheFieldAsChosen) {
    ASSERT_TRUE(Start());
    // Chosen, then cancelled: the second leaves the field as the first filled it.
    dialogs.folders = {"/Data/My Icons", ""};
    QString afterFirst, afterSecond;
    RunOptions(
        [&](QDialog* d) {
            Edit(d)->setText("/start");
            Click(d->findChild<QPushButton*>("browse1013"));
            afterFirst = Edit(d)->text();
            Click(d->findChild<QPushButton*>("browse1013"));
            afterSecond = Edit(d)->text();
        },
        "okButton");
#ifdef Q_OS_WIN
    // On Windows the chosen folder arrives in lower case and with backslashes.
    EXPECT_EQ(afterFirst, QDir::toNativeSeparators("/data/my icons"));
#else
    EXPECT_EQ(afterFirst, "/Data/My Icons");  // names differing in case are different folders
#endif
    // The empty answer of a cancelled browse must not clear the field.
    EXPECT_EQ(afterSecond, afterFirst);
    ASSERT_EQ(dialogs.browses.size(), 2u);
    EXPECT_EQ(dialogs.browses[0].first, "Select an icon directory.");
    // The browser is asked to open at the folder in the field at that moment, here the typed one
    // that was never confirmed with OK.
    EXPECT_EQ(dialogs.browses[0].second, "/start");
    EXPECT_EQ(doc()->m_strIconDir, afterFirst);
}

}  // namespace
}  // namespace glyph::test
