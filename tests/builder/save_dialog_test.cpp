// Save As through Qt's real file dialog: the name and folder it offers for each kind of
// pane, and the names it refuses.
#include <QFileDialog>
#include <QLineEdit>

#include "core/loader.h"
#include "support/bmp_builder.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"
#include "support/ico_builder.h"
#include "support/modal_waiter.h"

namespace glyph::test {
namespace {

class SaveDialogTest : public GuiAppTest {
  public:
    void SetUp() override {
        GuiAppTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("X")));
        ASSERT_TRUE(QDir().mkpath(Path("icondir")));
        AppSettings().Write(Setting::IconDirectory, Path("icondir"));
    }
    // Opens the file into pane 1 through the scripted dialog, then hands the document Qt's
    // own dialogs.
    void OpenThenUseQtDialogs(const QString& path) {
        dialogs.files.push_back({path});
        ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
        ASSERT_GT(view(1).GetItemCount(), 0);
        doc()->SetDialogs(nullptr);
    }
    static QLineEdit* NameEdit(QFileDialog* d) {
        return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    // Puts a name in place of the offered one, in the focused name field as the user types
    // it (the dialog drops the list's selection only then), and presses Enter.
    static void TypeName(QLineEdit* edit, const QString& name) {
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(SaveDialogTest, SaveAsOffersALibraryNameThatSparesThePanesOwnFile) {
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* folder;  // relative to the test folder
        const char* offered;
        const char* filter;
        LibraryForm form = LibraryForm::Ne16;  // of the library made, and of the one saved
    } cases[] = {
        // A pane read from an icon or a bitmap would be written over its own file.
        {"X/pic.ico", ToQByteArray(IcoFile({VgaDib(3)})), "X", "pic.icl", "Icon Library (*.icl)"},
        {"X/Pic.Old.ICO", ToQByteArray(IcoFile({VgaDib(4)})), "X", "Pic.Old.icl",
         "Icon Library (*.icl)"},
        {"X/one.bmp", ToQByteArray(BmpFile(VgaDib(5))), "X", "one.icl", "Icon Library (*.icl)"},
        // A library keeps its name, and a .dll stays a choice.
        {"X/lib.icl", QByteArray(), "icondir", "lib.icl", "Icon Library (*.icl)"},
        {"X/SHELL.DLL", QByteArray(), "icondir", "SHELL.DLL", "DLL (*.dll)"},
        // A 32-bit library is offered in its own form.
        {"X/wide.icl", QByteArray(), "icondir", "wide.icl", "Icon Library, 32-bit (*.icl)",
         LibraryForm::Pe32},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Path(c.file);
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteLibrary(path, 2, 1, c.form));
        } else {
            ASSERT_TRUE(WriteBytes(path, c.bytes));
        }
        const std::vector<std::uint8_t> before = ReadBytes(path);
        OpenThenUseQtDialogs(path);
        bool seen = false;
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            seen = true;
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(Path(c.folder)).canonicalPath());
            ASSERT_NE(NameEdit(d), nullptr);
            EXPECT_EQ(NameEdit(d)->text(), c.offered);
            EXPECT_EQ(d->selectedNameFilter(), c.filter);
            QTest::keyClick(NameEdit(d), Qt::Key_Return);
        });
        ASSERT_TRUE(Trigger({"&File", "File &1", "Save &As..."}));
        EXPECT_TRUE(seen);
        const QString written = Path(QString(c.folder) + "/" + c.offered);
        EXPECT_EQ(doc()->PaneName(Pane::One), QDir(written).absolutePath());
        EXPECT_EQ(CountIcons(messages, written.toStdString()), view(1).GetItemCount());
        EXPECT_EQ(FormOfLibrary(written.toStdString()), c.form);
        EXPECT_EQ(ReadBytes(path), before);  // the pane's own file is untouched
        doc()->SetDialogs(&dialogs);
    }
}

// The type the user picks in the dialog is the form written.
TEST_F(SaveDialogTest, TheChosenTypeIsTheFormWritten) {
    ASSERT_TRUE(WriteBytes(Path("X/pic.ico"), IcoFile({VgaDib(3)})));
    ASSERT_TRUE(Start());
    const struct {
        const char* filter;
        const char* name;
        LibraryForm form;
    } cases[] = {
        {"Icon Library, 32-bit (*.icl)", "wide.icl", LibraryForm::Pe32},
        {"Icon Library (*.icl)", "narrow.icl", LibraryForm::Ne16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        OpenThenUseQtDialogs(Path("X/pic.ico"));
        WhenModal<QFileDialog>([&](QFileDialog* d) {
            d->selectNameFilter(c.filter);
            EXPECT_EQ(d->selectedNameFilter(), c.filter);
            TypeName(NameEdit(d), c.name);
        });
        ASSERT_TRUE(Trigger({"&File", "File &1", "Save &As..."}));
        EXPECT_EQ(FormOfLibrary(Path(QString("X/") + c.name).toStdString()), c.form);
        EXPECT_EQ(doc()->PaneForm(Pane::One), c.form);
        doc()->SetDialogs(&dialogs);
    }
}

TEST_F(SaveDialogTest, SaveAsRefusesANameWhoseFolderDoesNotExist) {
    ASSERT_TRUE(WriteLibrary(Path("X/lib.icl"), 2));
    ASSERT_TRUE(WriteBytes(Path("X/plain.txt"), QByteArray("not a folder")));
    const QString refused[] = {
        "missing/x.icl",            // typed relative to the dialog's folder
        Path("no/such/dir/x.icl"),  // a full path
        "plain.txt/x.icl",          // a file where the folder should be
    };
    ASSERT_TRUE(Start());
    OpenThenUseQtDialogs(Path("X/lib.icl"));
    AppSettings().Write(Setting::IconDirectory, Path("X"));
    doc()->m_strIconDir = Path("X");
    std::vector<QString> shown;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        QLineEdit* edit = NameEdit(d);
        ASSERT_NE(edit, nullptr);
        // Each refusal is a plain box over the dialog, which stays open afterwards.
        for (const QString& name : refused) {
            bool boxSeen = false;
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                boxSeen = true;
                EXPECT_EQ(BoxLabel(box)->textFormat(), Qt::PlainText);
                shown.push_back(BoxLabel(box)->text());
                QTest::keyClick(box, Qt::Key_Return);
            });
            TypeName(edit, name);
            EXPECT_TRUE(boxSeen) << name.toStdString();
            EXPECT_TRUE(d->isVisible()) << name.toStdString();
        }
        TypeName(edit, "kept.icl");
    });
    ASSERT_TRUE(Trigger({"&File", "File &1", "Save &As..."}));
    ASSERT_EQ(shown.size(), std::size(refused));
    EXPECT_TRUE(shown[0].startsWith(QDir::toNativeSeparators(Path("X/missing/x.icl")) + "\n"));
    EXPECT_TRUE(shown[1].startsWith(QDir::toNativeSeparators(Path("no/such/dir/x.icl")) + "\n"));
    EXPECT_EQ(CountIcons(messages, Path("X/kept.icl").toStdString()), 2);
    EXPECT_EQ(doc()->PaneName(Pane::One), Path("X/kept.icl"));
    EXPECT_FALSE(doc()->PaneModified(Pane::One));
}

TEST_F(SaveDialogTest, ReplacingAFileIsAskedInPlainTextAndNoKeepsTheDialogOpen) {
    const QString hostile = "pct%1%2&amp;<b>bold<i>.icl";
    ASSERT_TRUE(WriteLibrary(Path("X/" + hostile), 2));
    ASSERT_TRUE(WriteLibrary(Path("X/more.icl"), 1));
    ASSERT_TRUE(Start());
    OpenThenUseQtDialogs(Path("X/more.icl"));
    doc()->m_strIconDir = Path("X");
    std::vector<QString> asked;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        QLineEdit* edit = NameEdit(d);
        ASSERT_NE(edit, nullptr);
        for (auto answer : {Qt::Key_N, Qt::Key_Y}) {
            WhenModal<QMessageBox>([&, answer](QMessageBox* box) {
                EXPECT_EQ(BoxLabel(box)->textFormat(), Qt::PlainText);
                asked.push_back(BoxLabel(box)->text());
                QTest::keyClick(box, answer, Qt::AltModifier);
                if (box->isVisible())  // styles without mnemonics
                    box->button(answer == Qt::Key_Y ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            TypeName(edit, hostile);
            if (answer == Qt::Key_N) {
                EXPECT_TRUE(d->isVisible());
            }
        }
    });
    ASSERT_TRUE(Trigger({"&File", "File &1", "Save &As..."}));
    const QString expected = QDir::toNativeSeparators(Path("X/" + hostile)) +
                             " already exists.\nDo you want to replace it?";
    EXPECT_EQ(asked, std::vector<QString>({expected, expected}));
    EXPECT_EQ(CountIcons(messages, Path("X/" + hostile).toStdString()), 1);
}

}  // namespace
}  // namespace glyph::test
