// Export Icon and View File Info as the user meets them: the File submenus and the context
// menu, one dialog per selected icon, the exported files as other programs read them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "builder/document/doc_dialogs.h"
#include "builder/document/export_icon.h"
#include "builder/panes/icon_list_ctrl.h"
#include "core/messages.h"
#include "platform/icon_qimage.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/ico_builder.h"
#include "support/tools.h"
#include "support/writer_support.h"

namespace glyph::test {
namespace {

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* FileMenu(int pane) { return pane == 1 ? "File &1" : "File &2"; }

// The image of library icon i (0-based) as WriteLibrary below makes it: colour i + 1, the top
// rows transparent so that a bitmap shows the mask merged into the last colour.
Dib LibraryDib(int i) { return VgaDib(i + 1, 6, i + 1); }
QByteArray LibraryImage(int i) { return ToQByteArray(BuildDib(LibraryDib(i))); }
QByteArray LibraryIco(int i) { return ToQByteArray(IcoFile({LibraryDib(i)})); }

// What the bitmap writer makes of a 32 x 32 16-colour image: the file header, the image's
// header with the height of one bitmap, its colour table, and its pixels with the masked ones
// in the last colour.
QByteArray ExpectedBitmap(const QByteArray& image) {
    QByteArray out("BM", 2);
    platform::PutU32(out, 630);
    platform::PutU32(out, 0);
    platform::PutU32(out, 118);
    QByteArray header = image.left(40);
    header[8] = 32;
    out += header;
    out += image.mid(40, 64);
    for (int r = 0; r < 32; ++r) {
        for (int b = 0; b < 16; ++b) {
            const char maskByte = image[40 + 64 + 512 + r * 4 + b / 4];
            const int bits = (static_cast<unsigned char>(maskByte) >> (6 - (b % 4) * 2)) & 3;
            char pixels = image[40 + 64 + r * 16 + b];
            if (bits & 2) pixels = static_cast<char>((pixels & 0x0F) | 0xF0);
            if (bits & 1) pixels = static_cast<char>((pixels & 0xF0) | 0x0F);
            out += pixels;
        }
    }
    return out;
}

class IconCommandsTest : public GuiAppTest {
  public:
    // Pane 1 holds lib.icl's n icons; the given rows are selected.
    void Fill(int n, std::initializer_list<int> rows) {
        IconVectorPane pane;
        for (int i = 0; i < n; ++i) pane.m_records.push_back(MakeRecord(BuildDib(LibraryDib(i))));
        ASSERT_TRUE(WriteIconLibrary(messages, pane, Path("lib.icl").toStdString()));
        dialogs.files.push_back({Path("lib.icl")});
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        ASSERT_EQ(view(1).GetItemCount(), n);
        for (int row : rows) view(1).List().SelectItem(row, true);
        dialogs.requests.clear();
    }
    bool Export(int pane) { return Trigger({"&File", FileMenu(pane), "&Export Icon..."}); }
    // View File Info from the pane's context menu.
    bool ViewInfo(int pane) {
        std::unique_ptr<QMenu> menu(frame()->Commands().BuildContextMenu(PaneNo(pane), frame()));
        for (QAction* a : menu->actions()) {
            if (a->text() == "View File Info" && a->isEnabled()) {
                a->trigger();
                // The entry's command runs once the menu is done with; the dialogs it opens
                // are answered from inside it.
                QTimer::singleShot(0, [this] { AnswerNextInfo(); });
                Settle();
                return true;
            }
        }
        return false;
    }
    // Answers each information dialog as it opens: true OK, false Cancel; records the texts.
    void AnswerInfo(std::deque<bool> answers) { m_infoAnswers = std::move(answers); }
    void AnswerNextInfo() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_infoAnswers.empty()) return;
        infoTitles << dialog->windowTitle();
        infoTexts << dialog->findChild<QLabel*>("text1018")->text();
        infoPictures.push_back(dialog->findChild<QLabel*>("icon1017")->pixmap().toImage());
        const bool ok = m_infoAnswers.front();
        m_infoAnswers.pop_front();
        if (!m_infoAnswers.empty()) QTimer::singleShot(0, [this] { AnswerNextInfo(); });
        QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? "okButton" : "cancelButton"),
                          Qt::LeftButton);
    }

    QStringList infoTitles, infoTexts;
    std::vector<QImage> infoPictures;

  private:
    std::deque<bool> m_infoAnswers;
};

TEST_F(IconCommandsTest, WithoutASelectionBothCommandsAreDisabled) {
    ASSERT_TRUE(Start());
    Fill(2, {});
    for (int id : {ID_FILE_EXPORT1, ID_FILE_EXPORT2, ID_VIEW_FILEINFO1, ID_VIEW_FILEINFO2})
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
    EXPECT_FALSE(Export(1));
    EXPECT_FALSE(ViewInfo(1));
    view(1).List().SelectItem(1, true);
    EXPECT_TRUE(MenuItem({"&File", "File &1", "&Export Icon..."})->isEnabled());
    EXPECT_FALSE(MenuItem({"&File", "File &2", "&Export Icon..."})->isEnabled());
    EXPECT_TRUE(Command(ID_VIEW_FILEINFO1)->isEnabled());
    EXPECT_FALSE(Command(ID_VIEW_FILEINFO2)->isEnabled());
}

// Each selected icon, in list order, by the name chosen for it; the files as the writers
// make them.
TEST_F(IconCommandsTest, ExportWritesEachSelectedIconAsItsNameAsks) {
    AppSettings().Write(Setting::IconDirectory, Dir());
    ASSERT_TRUE(Start());
    Fill(8, {7, 6, 0, 1, 2, 3, 4, 5});
    struct Case {
        const char* chosen;
        const char* written;
        enum { Ico, Bmp, Png } kind;
    } cases[] = {
        {"a.ico", "a.ico", Case::Ico},
        {"b.BMP", "b.BMP", Case::Bmp},
        {"c.bmpx", "c.bmpx", Case::Ico},
        {"d.txt", "d.txt", Case::Ico},
        {"e", "e.ico", Case::Ico},
        {"f.bmp", "f.bmp", Case::Bmp},
        {"g.Png", "g.Png", Case::Png},
        {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5.ico", Case::Ico},
    };
    for (const Case& c : cases) dialogs.files.push_back({Path(c.chosen)});
    ASSERT_TRUE(Export(1));
    ASSERT_EQ(dialogs.requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.chosen);
        const QByteArray image = LibraryImage(static_cast<int>(i));
        const FileDialogRequest& r = dialogs.requests[i];
        EXPECT_EQ(r.kind, FileDialogRequest::Kind::Save);
        EXPECT_EQ(r.title, "Export Icon");
        EXPECT_EQ(r.filter, kExportFilter);
        EXPECT_EQ(r.defaultSuffix, "ico");
        EXPECT_TRUE(r.confirmOverwrite);
        EXPECT_EQ(r.directory, Dir());
        // From the second icon on the dialog opens with the name chosen last.
        EXPECT_EQ(r.fileName, i == 0 ? QString() : QString(cases[i - 1].written));
        // The picture shown is the icon being exported.
        EXPECT_EQ(r.selectedIcon.convertToFormat(QImage::Format_ARGB32),
                  platform::DisplayImage(view(1).m_records[i]->GetIcon())
                      .convertToFormat(QImage::Format_ARGB32));
        const QByteArray bytes = ReadFileBytes(Path(c.written));
        switch (c.kind) {
            case Case::Ico:
                EXPECT_EQ(bytes, LibraryIco(static_cast<int>(i)));
                break;
            case Case::Bmp:
                EXPECT_EQ(bytes, ExpectedBitmap(image));
                break;
            case Case::Png: {
                EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
                QImage png;
                ASSERT_TRUE(png.loadFromData(bytes, "PNG"));
                EXPECT_EQ(png.size(), QSize(32, 32));
                EXPECT_EQ(png.pixelColor(0, 0).alpha(), 0);  // a masked row
                EXPECT_EQ(png.pixel(5, 20), 0xFF000000u | VgaColour(static_cast<int>(i) + 1));
                break;
            }
        }
    }
    EXPECT_FALSE(QFile::exists(Path("e")));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
}

// Independent readers: icotool lists the icon files, PIL decodes all three kinds to the
// icon's colours.
TEST_F(IconCommandsTest, OtherProgramsReadTheExportedFiles) {
    ASSERT_TRUE(Start());
    Fill(3, {0, 1, 2});
    dialogs.files = {{Path("one.ico")}, {Path("two.bmp")}, {Path("three.png")}};
    ASSERT_TRUE(Export(1));
    const QString icotool = FindTool("icotool");
    if (!icotool.isEmpty()) {
        const auto listed = ToolOutput(icotool, {"-l", Path("one.ico")});
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->contains("--width=32 --height=32 --bit-depth=4 --palette-size=16"))
            << listed->toStdString();
    }
    const QString python = PythonWithPil();
    if (python.isEmpty()) GTEST_SKIP() << "Python with PIL is not installed";
    const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "for p in sys.argv[1:]:\n"
        "    im = Image.open(p).convert('RGBA')\n"
        "    print(im.size[0], im.size[1], '%02x%02x%02x%02x' % im.getpixel((5, 20)),\n"
        "          '%02x%02x%02x%02x' % im.getpixel((5, 2)))\n";
    const auto out =
        ToolOutput(python, {"-c", script, Path("one.ico"), Path("two.bmp"), Path("three.png")});
    ASSERT_TRUE(out);
    auto rgba = [](std::uint32_t rgb, int alpha) {
        return QString::asprintf("%06x%02x", rgb, alpha);
    };
    // The masked top rows: transparent in an icon and a PNG, the last colour in a bitmap.
    const QStringList expected = {
        "32 32 " + rgba(VgaColour(1), 255) + " " + rgba(0, 0),
        "32 32 " + rgba(VgaColour(2), 255) + " " + rgba(VgaColour(15), 255),
        "32 32 " + rgba(VgaColour(3), 255) + " " + rgba(0, 0),
    };
    EXPECT_EQ(QString::fromUtf8(*out).trimmed().split('\n'), expected);
}

TEST_F(IconCommandsTest, ACancelledIconIsSkippedAndTheNextOneFollows) {
    ASSERT_TRUE(Start());
    Fill(3, {0, 1, 2});
    dialogs.files = {{Path("first.ico")}, {}, {Path("third.ico")}};
    ASSERT_TRUE(Export(1));
    EXPECT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(ReadFileBytes(Path("first.ico")), LibraryIco(0));
    EXPECT_EQ(ReadFileBytes(Path("third.ico")), LibraryIco(2));
    EXPECT_EQ(DirEntries(Dir()).filter(".ico"), QStringList({"first.ico", "third.ico"}));
}

TEST_F(IconCommandsTest, AFailedExportSaysSoAndTheNextIconFollows) {
    ASSERT_TRUE(Start());
    Fill(2, {0, 1});
    const QString nowhere = Path("no/such/dir/x.ico");
    dialogs.files = {{nowhere}, {Path("y.bmp")}};
    ASSERT_TRUE(Export(1));
    EXPECT_EQ(messages.entries,
              decltype(messages.entries)(
                  {{kMsgCannotOpen, ("Unable to open file " + nowhere + ".").toStdString()}}));
    EXPECT_EQ(ReadFileBytes(Path("y.bmp")), ExpectedBitmap(LibraryImage(1)));
}

TEST_F(IconCommandsTest, InformationShowsEachSelectedIconsOriginUntilCancel) {
    ASSERT_TRUE(Start());
    Fill(5, {1, 3, 4});
    // OK each time: one dialog per selected icon.
    AnswerInfo({true, true, true});
    ASSERT_TRUE(ViewInfo(1));
    const QString lib = QDir::toNativeSeparators(Path("lib.icl"));
    EXPECT_EQ(infoTitles, QStringList(3, "Icon File Information"));
    EXPECT_EQ(infoTexts, QStringList({"Icon 2 in file " + lib, "Icon 4 in file " + lib,
                                      "Icon 5 in file " + lib}));
    ASSERT_EQ(infoPictures.size(), 3u);
    EXPECT_EQ(infoPictures[1].convertToFormat(QImage::Format_ARGB32),
              platform::DisplayImage(view(1).m_records[3]->GetIcon())
                  .convertToFormat(QImage::Format_ARGB32));
    // Cancel on the first: only one.
    infoTexts.clear();
    AnswerInfo({false, true, true});
    ASSERT_TRUE(ViewInfo(1));
    EXPECT_EQ(infoTexts, QStringList({"Icon 2 in file " + lib}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
}

TEST_F(IconCommandsTest, AnIconCopiedFromTheOtherPaneHasNoFileInformation) {
    ASSERT_TRUE(Start());
    Fill(2, {0});
    ASSERT_TRUE(Trigger({"&Edit", "File &1", "&Copy to 2\tCtrl+C"}));
    ASSERT_EQ(view(2).GetItemCount(), 1);
    view(2).List().SelectItem(0, true);
    AnswerInfo({true});
    ASSERT_TRUE(ViewInfo(2));
    EXPECT_EQ(infoTexts, QStringList({"There is no file information for this icon."}));
}

// The real dialogs: Qt's file dialog with the picture beside the list.
TEST_F(IconCommandsTest, TheExportDialogShowsTheSelectedIcon) {
    ASSERT_TRUE(Start());
    Fill(2, {1});
    CQtDocDialogs qtDialogs;
    doc()->SetDialogs(&qtDialogs);
    QString caption;
    QImage shown;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QWidget* panel = dialog->findChild<QWidget*>("selectedIconPanel");
        ASSERT_NE(panel, nullptr);
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->pixmap().isNull()) caption = label->text();
        shown = dialog->findChild<QLabel*>("selectedIcon")->pixmap().toImage();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(Path("picked"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(Export(1));
    doc()->SetDialogs(&dialogs);
    EXPECT_EQ(caption, "Selected icon:");
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              platform::DisplayImage(view(1).m_records[1]->GetIcon())
                  .convertToFormat(QImage::Format_ARGB32));
    // The dialog completed the name with .ico.
    EXPECT_EQ(ReadFileBytes(Path("picked.ico")), LibraryIco(1));
}

}  // namespace
}  // namespace glyph::test
