// Start-up: the command line, the first load into File 1, the options read, the About box,
// the .icl file type in the desktop and the help.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QWhatsThis>

#include "builder/panes/pane_header.h"
#include "builder/panes/stop_button.h"
#include "builder/shell/command_line.h"
#include "builder/shell/file_type.h"
#include "core/messages.h"
#include "support/child_process.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

// DataFile names paths under the xdg-data folder of the test's own directory, where the tests look
// for the desktop entry and the MIME package. ReadText gives an empty string for a file it cannot
// open, so a missing entry fails the contains checks that follow.
class StartupTest : public GuiAppTest {
  public:
    QString ReadText(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString DataFile(const QString& name) const { return Path("xdg-data/" + name); }
};

TEST(CommandLine, TheWholeLineIsOneFileName) {
    struct Case {
        QStringList arguments;
        const char* name;
    } cases[] = {
        {{}, ""},
        {{"   "}, ""},
        {{"plain.icl"}, "plain.icl"},
        {{"my", "icons.icl"}, "my icons.icl"},       // split by the shell
        {{"\"my icons.icl\""}, "my icons.icl"},      // quotes kept by the caller
        {{"\"/a b/c.icl\"", "rest"}, "/a b/c.icl"},  // cut at the last quote
        {{"/a/\"odd\"name.icl"}, "/a/\"odd"},        // no leading quote, still cut
    };
    // The arguments are rejoined with blanks before quotes are looked at. The quoted "/a b/c.icl"
    // followed by rest becomes one line, loses its leading quote and is cut at the last one, which
    // drops rest and leaves /a b/c.icl.
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineFileName(c.arguments), QString::fromUtf8(c.name))
            << c.arguments.join('|').toStdString();
}

TEST_F(StartupTest, AFileNamedOnTheCommandLineFillsFileOneAtTheFirstShow) {
    ASSERT_TRUE(WriteLibrary(Path("my icons.icl"), 2));
    // The name is given relative to the current directory, while the pane name, the header and the
    // recent list are expected to hold the absolute path.
    QDir::setCurrent(Dir());
    ASSERT_TRUE(Start({"my", "icons.icl"}));  // relative, with a blank
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("my icons.icl"));
    EXPECT_EQ(view(1).GetItemCount(), 2);
    EXPECT_EQ(view(1).Header().Text(), "File 1: " + QDir::toNativeSeparators(Path("my icons.icl")));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
    EXPECT_EQ(view(2).Header().Text(), "File 2: Untitled");
    EXPECT_EQ(app->RecentFileList().value(0), Path("my icons.icl"));
    // 2 icons are 4 steps: no progress shown, no sound.
    EXPECT_EQ(beeps, 0);
}

TEST_F(StartupTest, ASymbolicLinkOpensItsTarget) {
    ASSERT_TRUE(WriteLibrary(Path("real.icl"), 1));
    ASSERT_TRUE(QFile::link(Path("real.icl"), Path("link.icl")));
    ASSERT_TRUE(Start({"\"" + Path("link.icl") + "\""}));
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("real.icl"));
    EXPECT_EQ(view(1).GetItemCount(), 1);
}

// The stop button empties the pane whenever it is pressed: while a library is read, while
// its icons are listed, and while a program's icon groups are read (which is not stopped).
TEST_F(StartupTest, MoreThanTwoIconsShowTheProgressAndStopEmptiesThePane) {
    ASSERT_TRUE(WriteLibrary(Path("three.icl"), 3));
    struct Case {
        const char* name;
        QString file;
        int stopAt, maximum;
    };
    const Case cases[] = {
        {"library, reading", Path("three.icl"), 20, 60},
        {"library, listing", Path("three.icl"), 40, 60},
        {"program", QStringLiteral(GLYPH_FIXTURES "/pe/icons32.dll"), 20, 100},
    };
    for (const Case& c : cases) {
        // The app is built by hand rather than with Start because the bar has to be connected
        // after InitInstance has made the frame and before Settle processes the events that load
        // the file.
        app = std::make_unique<CGlyphApp>(&messages);
        bool seen = false;
        ASSERT_TRUE(app->InitInstance({c.file})) << c.name;
        QProgressBar* bar = frame()->ProgressBar();
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
            // Values below stopAt are passed over, so with 40 of 60 the click falls in the listing
            // stage. The seen flag keeps it to one click, since the bar may change again
            // afterwards.
            if (seen || v < c.stopAt) return;
            seen = true;
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(frame()->StopButton()->isVisible());
            EXPECT_EQ(bar->maximum(), c.maximum);
            QTest::mouseClick(frame()->StopButton(), Qt::LeftButton);
        });
        Settle();
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(view(1).GetItemCount(), 0) << c.name;
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(frame()->StopButton()->isVisible());
        app.reset();
    }
    EXPECT_EQ(beeps, 3);  // "Sound on" defaults to 1
}

TEST_F(StartupTest, AFileThatCannotBeOpenedEndsTheProgram) {
    EXPECT_FALSE(Start({Path("missing.icl")}));
    // The whole list is compared, so a second message would fail too. The app object outlives the
    // failed start, but it has no frame.
    EXPECT_EQ(messages.entries,
              decltype(messages.entries)(
                  {{kMsgCannotOpen,
                    ("Unable to open file " + Path("missing.icl") + ".").toStdString()}}));
    EXPECT_EQ(app->Frame(), nullptr);
}

// In the frame under its title, where the user and the tests click them, never moved to a
// desktop's global menu.
TEST_F(StartupTest, TheMenusStayInTheWindow) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(frame()->menuBar()->isNativeMenuBar());
    EXPECT_TRUE(frame()->menuBar()->isVisible());
}

TEST_F(StartupTest, TheOptionsAreReadOnceAndNumbersAlwaysShow) {
    SettingsStore& s = AppSettings();
    // These must be written before Start, which is when the document takes its options. NumbersOn
    // is stored as 0, yet m_bShowNumbers is expected to be true: the stored value has no say.
    s.Write(Setting::SoundOn, 0);
    s.Write(Setting::MouseCopy, 0);
    s.Write(Setting::NumbersOn, 0);
    s.Write(Setting::IconDirectory, "/some/where");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(doc()->m_bSoundOn);
    EXPECT_FALSE(doc()->m_bMouseCopy);
    EXPECT_TRUE(doc()->m_bShowNumbers);
    EXPECT_EQ(doc()->m_strIconDir, "/some/where");
    EXPECT_EQ(QCoreApplication::organizationName(), "Tallowmere");
    EXPECT_EQ(QCoreApplication::applicationName(), "Glyphary");
}

TEST_F(StartupTest, FirstStartWithEmptySettingsUsesTheDefaults) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(doc()->m_bSoundOn);
    EXPECT_TRUE(doc()->m_bMouseCopy);
    EXPECT_TRUE(doc()->m_strIconDir.isEmpty());
    EXPECT_EQ(doc()->PaneName(Pane::One), "Untitled");
    EXPECT_EQ(doc()->PaneName(Pane::Two), "Untitled");
}

TEST_F(StartupTest, TheAboutBoxShowsTheVersionAndCloses) {
    ASSERT_TRUE(Start());
    QString title, version;
    bool hasIcon = false;
    // The About box is modal, so Trigger does not return until it closes. The timer is therefore
    // queued first and fires inside the box's own event loop. It copies what it finds into locals,
    // because the expectations run after the box has closed, and clicks OK to let Trigger return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        if (auto* label = box->findChild<QLabel*>("versionText")) version = label->text();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->pixmap().isNull()) hasIcon = true;
        QTest::mouseClick(box->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    ASSERT_TRUE(Trigger({"&Help", "&About Glyphary..."}));
    EXPECT_EQ(title, "About Glyphary");
    EXPECT_EQ(version, "Glyphary Version 2.0");
    EXPECT_TRUE(hasIcon);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The program's path is quoted as desktop files want it, whatever characters it holds.
TEST_F(StartupTest, TheDesktopEntryQuotesTheProgramsPath) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the freedesktop databases exist only outside Windows";
#endif
    // Two layers of escaping apply. Quoting in Exec turns $ into \$, and the escaping of strings
    // in a desktop file doubles that backslash, giving \\$; a single backslash thus ends up as
    // four. A percent sign becomes %% so that it is not read as a field code like the closing %f.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/my apps/glyphary", "Exec=\"/opt/my apps/glyphary\" %f"},
        {"/opt/100%/gly\\phary", "Exec=\"/opt/100%%/gly\\\\\\\\phary\" %f"},
        {"/opt/$HOME/`x`/\"q\"", "Exec=\"/opt/\\\\$HOME/\\\\`x\\\\`/\\\\\"q\\\\\"\" %f"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RegisterIclFileType(QString::fromUtf8(c.program))) << c.program;
        const QString desktop = ReadText(DataFile("applications/glyphary.desktop"));
        EXPECT_TRUE(desktop.contains(QString::fromUtf8(c.exec) + "\n")) << desktop.toStdString();
    }
    // A path with a line break is refused, since the rest of it would stand in the entry as a key
    // of its own.
    EXPECT_FALSE(RegisterIclFileType(QStringLiteral("/opt/a\nExec=evil")));
}

TEST_F(StartupTest, TheIclTypeAndDesktopEntryAreWrittenForTheUser) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the freedesktop databases exist only outside Windows";
#endif
    ASSERT_TRUE(Start());
    const QString mime = ReadText(DataFile("mime/packages/glyphary.xml"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.icl\"/>"));
    EXPECT_TRUE(mime.contains(kIclMimeType));
    const QString desktop = ReadText(DataFile("applications/glyphary.desktop"));
    EXPECT_TRUE(desktop.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\" %f"));
    EXPECT_TRUE(desktop.contains(QStringLiteral("MimeType=%1;").arg(kIclMimeType)));
    EXPECT_EQ(IclAssociation(), kIclMimeType);
    // Starting again keeps it: .icl names our own type now.
    Exit();
    // The entry is deleted between the two runs, so finding it again proves that the second start
    // wrote it.
    QFile::remove(DataFile("applications/glyphary.desktop"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFile::exists(DataFile("applications/glyphary.desktop")));
}

#ifdef GLYPH_TEST_HAS_FORK
// Under a file-size limit the registration's program icon cannot be written whole: the write
// fails and Glyphary runs on, where the limit's signal used to end it. The program itself
// runs in the child, so that its start-up is the one tested.
TEST_F(StartupTest, AFileSizeLimitFailsTheRegistrationWithoutEndingTheProgram) {
    const QByteArray program = QByteArrayLiteral(GLYPH_BINARY_DIR "/builder/glyphary");
    ASSERT_TRUE(QFileInfo(QString::fromLocal8Bit(program)).isExecutable());
    const QString icon = DataFile("icons/hicolor/128x128/apps/glyphary.png");
    // Built before the fork, so that the child has nothing to allocate between fork and execv.
    char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // An ignored signal stays ignored across execv, so the child restores the default action,
    // under which exceeding the limit ends the process. It leaves through _exit, which skips the
    // exit handlers and stream buffers copied from the test; 121 and 127 tell a failed setrlimit
    // from a failed execv.
    if (pid == 0) {
        // As a program started by a shell under `prlimit --fsize=1000`.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
        execv(program.constData(), argv);
        _exit(127);
    }
    // Wait for the icon's write, then give a signal time to arrive.
    int status = 0;
    pid_t ended = 0;
    QElapsedTimer clock;
    clock.start();
    // The loop ends when the icon appears, after 60 seconds, or when the child ends. The waitpid
    // call comes last, so ended stays 0 in the first two cases; once it holds the pid, the child
    // has been reaped and must not be waited for again.
    while (!QFile::exists(icon) && clock.elapsed() < 60000 &&
           (ended = waitpid(pid, &status, WNOHANG)) == 0)
        QTest::qSleep(20);
    if (ended == 0) {
        QTest::qSleep(2000);
        ended = waitpid(pid, &status, WNOHANG);
    }
    // Still running is the good outcome, so the child is ended and reaped here. The icon check
    // catches 60 seconds passing without the registration being reached, and the file may hold no
    // more than the 1000 bytes the limit allows.
    if (ended == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        EXPECT_TRUE(QFile::exists(icon)) << "the registration was reached";
        EXPECT_LE(QFileInfo(icon).size(), 1000);
    } else {
        ADD_FAILURE() << "ended " << (WIFSIGNALED(status) ? "by signal " : "with code ")
                      << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
}
#endif

TEST_F(StartupTest, AnInstalledProgramLeavesTheRegistrationToItsInstallation) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the freedesktop databases exist only outside Windows";
#endif
    const QString prefix = Path("prefix");
    const QString program = prefix + "/bin/glyphary";
    // The files hold only "x": a program counts as installed by where the files lie, bin beside
    // share under one prefix, not by what they contain.
    for (const QString& file : {program, prefix + "/share/applications/glyphary.desktop",
                                prefix + "/share/mime/packages/glyphary.xml"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(test::WriteBytes(file, QByteArray("x")));
    }
    EXPECT_TRUE(IsInstalledProgram(program));
    // True here does not mean that files were written for the user, as the next two checks show.
    EXPECT_TRUE(RegisterIclFileType(program));
    EXPECT_FALSE(QFile::exists(DataFile("applications/glyphary.desktop")));
    EXPECT_FALSE(QFile::exists(DataFile("mime/packages/glyphary.xml")));

    // Without the installed MIME package (or outside a bin folder) it registers for the user.
    QFile::remove(prefix + "/share/mime/packages/glyphary.xml");
    EXPECT_FALSE(IsInstalledProgram(program));
    EXPECT_FALSE(IsInstalledProgram(prefix + "/share/applications/glyphary"));
    EXPECT_TRUE(RegisterIclFileType(program));
    EXPECT_TRUE(QFile::exists(DataFile("applications/glyphary.desktop")));
}

TEST_F(StartupTest, AForeignIclAssociationIsLeftAlone) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the freedesktop databases exist only outside Windows";
#endif
    struct Case {
        const char* what;
        QString file;
        QByteArray text;
    } cases[] = {
        {"a user's package", DataFile("mime/packages/other.xml"),
         "<mime-info><mime-type type=\"application/x-other\"><glob pattern=\"*.icl\"/>"
         "</mime-type></mime-info>"},
        {"the shared database", Path("xdg-dirs/mime/globs2"), "50:application/x-other:*.icl\n"},
    };
    // Each case supplies one source of the foreign type: an XML package in the user's data folder,
    // or a globs2 line of the form weight:type:pattern. Stop and the removal at the end keep the
    // first source from answering for the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.file).absolutePath()));
        ASSERT_TRUE(WriteBytes(c.file, c.text));
        ASSERT_TRUE(Start());
        EXPECT_EQ(IclAssociation(), "application/x-other");
        EXPECT_FALSE(QFile::exists(DataFile("applications/glyphary.desktop")));
        EXPECT_FALSE(QFile::exists(DataFile("mime/packages/glyphary.xml")));
        Stop();
        QFile::remove(c.file);
    }
}

TEST_F(StartupTest, HelpOpensTheBundledPages) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Trigger({"&Help", "&Contents"}));
    ASSERT_NE(frame()->HelpWindow(), nullptr);
    EXPECT_TRUE(frame()->HelpWindow()->isVisible());
    EXPECT_TRUE(frame()->HelpWindow()->CurrentPage().endsWith("glyphary.html#contents"));
    auto* browser = frame()->HelpWindow()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("Open All"));
    ASSERT_TRUE(Trigger({"&Help", "&Using Help"}));
    EXPECT_TRUE(frame()->HelpWindow()->CurrentPage().endsWith("using_help.html"));
    EXPECT_TRUE(browser->toPlainText().contains("Context Help"));
    frame()->HelpWindow()->close();

    // The help window may have taken the activation, so the frame is made active again before the
    // key goes to it. F1 must bring back the window closed just above.
    QApplication::setActiveWindow(frame());
    QTest::keyClick(frame(), Qt::Key_F1);
    EXPECT_TRUE(frame()->HelpWindow()->isVisible());
    frame()->HelpWindow()->close();

    QApplication::setActiveWindow(frame());
    QTest::keyClick(frame(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the application, not to the frame, so it is left here to keep it
    // out of later tests.
    QWhatsThis::leaveWhatsThisMode();
}

}  // namespace
}  // namespace glyph::test
