// Each entry of a pane's context menu chosen with the mouse, as a user does: a right click on
// the pane, the pointer moved onto the entry of the shown menu, a click there. The commands
// that let events through while they work (a copy or move of many icons, a delete) must not
// run inside the menu's own click handling: the menu closes and deletes itself meanwhile,
// and the menu code would go on in freed memory once the command returned.
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "builder/document/commands.h"
#include "support/modal_waiter.h"
#include "support/pane_fixture.h"

namespace glyph::test {
namespace {

constexpr int kIcons = 12;
const std::initializer_list<int> kSelected = {1, 2, 4, 5, 7, 8, 9, 11};  // enough to pump

class ContextMenuTest : public PaneTest {
  public:
    void SetUp() override {
        PaneTest::SetUp();
        ASSERT_TRUE(StartShown());
    }

    // What was true when the command's work began.
    struct Seen {
        bool begun = false;
        bool insideClick = false;
        bool popupShown = false;
    };
    void Begins() {
        if (m_seen.begun) return;
        m_seen.begun = true;
        m_seen.insideClick = m_inClick;
        m_seen.popupShown = QApplication::activePopupWidget() != nullptr;
    }

    // Right-clicks an icon of the pane (already selected), then moves onto the entry and
    // clicks it. The menu is closed and gone afterwards.
    void Choose(int pane, int row, const QString& text) {
        Click(ItemPoint(pane, row), {}, Qt::RightButton);
        Settle();
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == text) entry = a;
        ASSERT_NE(entry, nullptr) << text.toStdString();
        ASSERT_TRUE(entry->isEnabled()) << text.toStdString();
        const QPoint at = menu->actionGeometry(entry).center();
        // Several small moves onto the entry, as a hand does, so the menu takes the click.
        for (int dx : {-12, -8, -4, 0}) QTest::mouseMove(menu, at + QPoint(dx, 0));
        m_inClick = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        m_inClick = false;
        Settle();
        EXPECT_TRUE(menu.isNull() || !menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Settle();
        EXPECT_TRUE(menu.isNull()) << "the closed menu is deleted";
    }

    Seen m_seen;
    bool m_inClick = false;
};

TEST_F(ContextMenuTest, EveryEntryRunsItsCommandAfterTheMenuHasClosed) {
    struct Case {
        const char* name;
        int pane;
        const char* text;
        int sourceAfter, otherAfter;  // icons in the pane and in the other pane afterwards
        const char* observed;         // where the work shows first: "other", "pane", "dialog"
    };
    const int n = kIcons, k = static_cast<int>(kSelected.size());
    const Case cases[] = {
        {"copy to 2", 1, "Copy to 2", n, n + k, "other"},
        {"copy all to 2", 1, "Copy All to 2", n, 2 * n, "other"},
        {"move to 2", 1, "Move to 2", n - k, n + k, "other"},
        {"delete in 1", 1, "Delete", n - k, n, "pane"},
        {"export from 1", 1, "Export Icon...", n, n, "file dialog"},
        {"file info in 1", 1, "View File Info", n, n, "info dialog"},
        {"copy to 1", 2, "Copy to 1", n, n + k, "other"},
        {"copy all to 1", 2, "Copy All to 1", n, 2 * n, "other"},
        {"move to 1", 2, "Move to 1", n - k, n + k, "other"},
        {"delete in 2", 2, "Delete", n - k, n, "pane"},
        {"export from 2", 2, "Export Icon...", n, n, "file dialog"},
        {"file info in 2", 2, "View File Info", n, n, "info dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int other = 3 - c.pane;
        Fill(1, n, 1);
        Fill(2, n, 5);
        ClickItems(c.pane, kSelected);
        ASSERT_EQ(view(c.pane).GetSelectedCount(), k);
        const std::vector<QByteArray> before = Images(c.pane);
        m_seen = {};
        const std::string observed = c.observed;
        QMetaObject::Connection watch;
        QStringList infoTexts;
        if (observed == "other" || observed == "pane")
            watch = QObject::connect(&view(observed == "other" ? other : c.pane),
                                     &CIclView::contentsChanged, frame(), [this] { Begins(); });
        if (observed == "file dialog") {
            dialogs.whenShown = [this] { Begins(); };
            dialogs.files.push_back({Path(QStringLiteral("exported%1.ico").arg(c.pane))});
        }
        if (observed == "info dialog")
            WhenModal<QDialog>([&](QDialog* dialog) {
                Begins();
                if (auto* label = dialog->findChild<QLabel*>("text1018"))
                    infoTexts << label->text();
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
            });

        Choose(c.pane, *kSelected.begin(), QString::fromUtf8(c.text));
        QObject::disconnect(watch);
        dialogs.whenShown = {};
        dialogs.files.clear();

        ASSERT_TRUE(m_seen.begun);
        EXPECT_FALSE(m_seen.insideClick) << "the command ran inside the menu's click";
        EXPECT_FALSE(m_seen.popupShown);
        EXPECT_EQ(view(c.pane).GetItemCount(), c.sourceAfter);
        EXPECT_EQ(view(other).GetItemCount(), c.otherAfter);
        if (observed == "other" && c.sourceAfter == n - k) {
            // Moved: the selected icons, in order, at the end of the other pane.
            std::vector<QByteArray> moved;
            for (int row : kSelected) moved.push_back(before[static_cast<std::size_t>(row)]);
            const std::vector<QByteArray> now = Images(other);
            EXPECT_EQ(std::vector<QByteArray>(now.end() - k, now.end()), moved);
        }
        if (observed == "file dialog") {
            EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("exported%1.ico").arg(c.pane))));
            EXPECT_EQ(dialogs.requests.size(), kSelected.size());  // the rest were cancelled
        }
        if (observed == "info dialog") {
            ASSERT_EQ(infoTexts.size(), 1);  // cancelled at the first
            EXPECT_TRUE(infoTexts[0].startsWith(
                QStringLiteral("Icon %1 in file ").arg(*kSelected.begin() + 1)))
                << infoTexts[0].toStdString();
        }
        dialogs.requests.clear();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
}  // namespace glyph::test
