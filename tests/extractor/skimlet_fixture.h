// A whole Skimlet for a GUI test: its own settings file and folders in a temporary
// directory, dialogs answered from a script, messages recorded. Files of known icons are
// made in code.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "extractor/draw_grid.h"
#include "extractor/file_list_box.h"
#include "extractor/form_dialogs.h"
#include "extractor/main_form.h"
#include "extractor/tab_control.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/test_files.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace skimlet::test {

using glyph::test::BuildDib;
using glyph::test::Dib;
using glyph::test::IcoFile;

// Answers the form's dialogs in order; an unscripted dialog is cancelled.
class ScriptedDialogs : public TFormDialogs {
  public:
    QString SaveFileName(QWidget*, const SaveRequest& request) override {
        requests.push_back(request);
        if (files.empty()) return {};
        QString answer = files.front();
        files.pop_front();
        return answer;
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor& initial) override {
        colourRequests.push_back(initial);
        if (colours.empty()) return std::nullopt;
        const auto answer = colours.front();
        colours.pop_front();
        return answer;
    }
    void Message(QWidget*, const QString& text) override { messages.push_back(text); }

    std::deque<QString> files;
    std::deque<std::optional<QColor>> colours;
    std::vector<SaveRequest> requests;
    std::vector<QColor> colourRequests;
    std::vector<QString> messages;
};

// A 32 x 32 icon image of the given bits per pixel, pixels from value(x, y) (top row
// first), transparent where transparent(x, y).
template <typename Value, typename Clear>
std::vector<std::uint8_t> IconImage(int bits, std::vector<std::uint32_t> palette, Value value,
                                    Clear transparent) {
    Dib image(32, 32, bits);
    image.palette = std::move(palette);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.pixels.push_back(value(x, y));
            image.transparent.push_back(transparent(x, y));
        }
    }
    return BuildDib(image);
}

// A 16-bit icon library of n icons, 32 x 32 at 4 bits each.
inline std::vector<std::uint8_t> IconLibrary(int n) {
    std::vector<std::vector<glyph::test::NeIconImageDef>> groups(
        static_cast<std::size_t>(n), {glyph::test::NeIconImageDef{32, 32, 4}});
    return glyph::test::BuildNeModule(glyph::test::NeIconTypes(groups)).bytes;
}

class SkimletTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("files"));
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg-config")).toLocal8Bit());
    }
    void TearDown() override { Stop(); }

    // Starts Skimlet on its settings file, browsing the files folder.
    void Start() {
        form = std::make_unique<TForm1>(SettingsPath());
        form->SetDialogs(&dialogs);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(form->OpenPath(FilesDir()));
        QCoreApplication::processEvents();
    }
    void Stop() { form.reset(); }
    void Restart() {
        Stop();
        Start();
    }

    QString SettingsPath() const { return m_dir.filePath(QStringLiteral("skimlet.ini")); }
    QString FilesDir() const { return m_dir.filePath(QStringLiteral("files")); }
    QString File(const QString& name) const { return QDir(FilesDir()).filePath(name); }
    QString Out(const QString& name) const { return m_dir.filePath(name); }

    bool WriteFile(const QString& name, const std::vector<std::uint8_t>& bytes) const {
        return glyph::test::WriteBytes(File(name), bytes);
    }
    bool CopyFixture(const QString& fixture, const QString& name) const {
        return QFile::copy(QStringLiteral(GLYPH_FIXTURES "/") + fixture, File(name));
    }

    // Chooses the filter by its text, as the user does.
    void ChooseFilter(const QString& text) {
        const int i = form->FilterComboBox1->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        form->FilterComboBox1->setCurrentIndex(i);
        emit form->FilterComboBox1->activated(i);
    }

    // Clicks a tab of the tab control.
    void TabControl1Click(int tab) {
        QTabBar* bar = form->TabControl1->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    // Clicks a file of the list with the mouse.
    void ClickFile(const QString& name) {
        form->FileListBox1->Refresh();
        const auto found = form->FileListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect r = form->FileListBox1->visualItemRect(found.front());
        QTest::mouseClick(form->FileListBox1->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();  // the grid's scroll bar shows or hides
    }

    // The colour the grid shows in the middle of a cell's margin.
    QColor GridColourAt(int col) {
        const QImage shot = form->DrawGrid1->viewport()->grab().toImage();
        const QRect cell = form->DrawGrid1->CellRect(col);
        return shot.pixelColor(cell.left() + 1, cell.top() + 1);
    }

    QTemporaryDir m_dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

}  // namespace skimlet::test
