// A whole Glyphary for a GUI test: its own settings file and desktop data directories in a
// temporary folder, file dialogs and save questions answered from a script, messages and
// completion sounds recorded. Commands are reached through the real menu bar.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "builder/common/settings_store.h"
#include "builder/document/commands.h"
#include "builder/document/doc_dialogs.h"
#include "builder/document/icl_doc.h"
#include "builder/panes/completion_sound.h"
#include "builder/panes/icl_view.h"
#include "builder/shell/glyph_app.h"
#include "builder/shell/main_frame.h"
#include "support/recording_messages.h"

// Readable failures for strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace glyph::test {

// The pane the tests number 1 or 2, as the menus do.
constexpr Pane PaneNo(int number) { return number == 1 ? Pane::One : Pane::Two; }

// Answers the document's dialogs in order; an unscripted dialog is cancelled.
class ScriptedDialogs : public CDocDialogs {
  public:
    QStringList RunFileDialog(QWidget*, const FileDialogRequest& request) override {
        if (whenShown) whenShown();
        requests.push_back(request);
        m_nChosenFilter = request.selectedFilter;
        if (!filterChoices.empty()) {
            m_nChosenFilter = filterChoices.front();
            filterChoices.pop_front();
        }
        if (files.empty()) return {};
        QStringList answer = files.front();
        files.pop_front();
        return answer;
    }
    QMessageBox::StandardButton Ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override {
        questions.push_back(text);
        if (answers.empty()) return QMessageBox::Cancel;
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QString BrowseForFolder(QWidget*, const QString& title, const QString& start) override {
        browses.push_back({title, start});
        if (folders.empty()) return {};
        QString answer = folders.front();
        folders.pop_front();
        return answer;
    }

    std::function<void()> whenShown;  // called as each file dialog would open
    std::deque<QStringList> files;
    // The filter each file dialog closes with; by default the one it opened with.
    std::deque<int> filterChoices;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> folders;
    std::vector<std::pair<QString, QString>> browses;  // title, start
    std::vector<FileDialogRequest> requests;
    std::vector<QString> questions;
};

class GuiAppTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
        for (const char* name : {"xdg-data", "xdg-config", "xdg-dirs"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(name));
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg-config")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("xdg-dirs")).toLocal8Bit());
        SetCompletionSound([this](const std::string& event) {
            soundEvents.push_back(event);
            ++beeps;
            return true;
        });
    }

    void TearDown() override {
        Stop();
        SetCompletionSound({});
    }

    // Starts Glyphary with the given command line (after the program's name).
    bool Start(const QStringList& arguments = {}) {
        app = std::make_unique<CGlyphApp>(showBoxes ? nullptr : &messages);
        if (!app->InitInstance(arguments)) return false;
        app->Doc()->SetDialogs(&dialogs);
        QApplication::setActiveWindow(frame());
        Settle();
        return true;
    }

    // Ends the program as the user does: File > Exit, then the application's exit.
    void Exit() {
        if (!app) return;
        if (app->Frame()) Trigger({"&File", "E&xit"});
        app->ExitInstance();
        app.reset();
    }

    void Stop() {
        if (!app) return;
        app.reset();
    }

    // Lets posted work (the start-up load, dropped files) run.
    // Starts the program with its window at a size that shows both panes' rows whole.
    bool StartShown() {
        if (!Start()) return false;
        frame()->resize(900, 700);
        Settle();
        return true;
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    CMainFrame* frame() const { return app->Frame(); }
    CIclDoc* doc() const { return app->Doc(); }
    CIclView& view(int pane) const { return *frame()->View(PaneNo(pane)); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Dir() const { return m_dir.path(); }

    // The action of a menu item, found by its texts from the menu bar down; every menu on
    // the way is opened (its aboutToShow runs the enabling rules). Null when not found.
    QAction* MenuItem(std::initializer_list<const char*> texts) const {
        QList<QAction*> actions = frame()->menuBar()->actions();
        QAction* found = nullptr;
        for (const char* text : texts) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text() == QString::fromUtf8(text)) found = a;
            if (!found) return nullptr;
            if (QMenu* menu = found->menu()) {
                emit menu->aboutToShow();
                actions = menu->actions();
            }
        }
        return found;
    }

    // Chooses a menu item as the user does; false when it is missing or disabled.
    bool Trigger(std::initializer_list<const char*> texts) const {
        QAction* action = MenuItem(texts);
        if (!action || !action->isEnabled() || action->menu()) return false;
        action->trigger();
        return true;
    }

    QAction* Command(int id) const { return frame()->Commands().Action(id); }

    // The origin files of a pane's records, in list order.
    QStringList Origins(int pane) const {
        QStringList out;
        for (const auto& r : view(pane).m_records)
            out << QFileInfo(QString::fromStdString(r->m_strFile)).fileName();
        return out;
    }

    QTemporaryDir m_dir;
    RecordingMessages messages;
    // Start gives the program its own message boxes instead of the recording.
    bool showBoxes = false;
    ScriptedDialogs dialogs;
    int beeps = 0;                         // sounds played
    std::vector<std::string> soundEvents;  // the desktop events they asked for
    std::unique_ptr<CGlyphApp> app;
};

}  // namespace glyph::test
