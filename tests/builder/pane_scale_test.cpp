// A pane of 10,000 icons, measured: loading it through File > Open (four libraries of 2,500:
// an icon library holds at most about 2,700), then scrolling and selecting. The figures are printed
// (and recorded as test properties); only correctness is asserted.
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

#include "builder/panes/icon_list_ctrl.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

namespace glyph::test {
namespace {

constexpr int kLibraries = 4;
constexpr int kPerLibrary = 2500;
constexpr int kIcons = kLibraries * kPerLibrary;

// Resident memory in KiB, or -1 where /proc is not there.
long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class PaneScaleTest : public GuiAppTest {
  public:
    void Report(const char* what, double value, const char* unit) {
        std::printf("[ figure   ] %-40s %10.1f %s\n", what, value, unit);
        RecordProperty(what, QString::number(value, 'f', 1).toStdString());
    }
};

TEST_F(PaneScaleTest, TenThousandIconsLoadScrollAndSelect) {
    QElapsedTimer clock;
    clock.start();
    QStringList libraries;
    for (int i = 0; i < kLibraries; ++i) {
        libraries << Path(QStringLiteral("big%1.icl").arg(i));
        ASSERT_TRUE(WriteLibrary(libraries.last(), kPerLibrary, i));
    }
    Report("write four 2500-icon libraries (ms)", clock.elapsed(), "ms");

    ASSERT_TRUE(StartShown());
    const long before = ResidentKiB();
    clock.restart();
    dialogs.files.push_back(libraries);
    ASSERT_TRUE(Trigger({"&File", "File &1", "&Open...\tCtrl+O"}));
    Report("load through File > Open (ms)", clock.elapsed(), "ms");
    CIconListCtrl& list = view(1).List();
    ASSERT_EQ(list.GetItemCount(), kIcons);
    EXPECT_EQ(list.model()->index(kIcons - 1, 0).data().toString(), "10000");

    // The list lays its items out in batches between events; wait for the last one.
    clock.restart();
    const QModelIndex lastIndex = list.model()->index(kIcons - 1, 0);
    list.viewport()->repaint();
    Report("first paint (ms)", clock.elapsed(), "ms");
    clock.restart();
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents();
        list.scrollTo(lastIndex);
        if (list.indexAt(list.visualRect(lastIndex).center()) == lastIndex) break;
    }
    ASSERT_EQ(list.indexAt(list.visualRect(lastIndex).center()), lastIndex);
    Report("layout of every item (ms)", clock.elapsed(), "ms");
    list.scrollToTop();
    const long after = ResidentKiB();
    if (before >= 0 && after >= 0) Report("memory for the pane (KiB)", after - before, "KiB");

    // Scrolling: page by page to the end, painting each page.
    QScrollBar* bar = list.verticalScrollBar();
    clock.restart();
    int pages = 0;
    while (bar->value() < bar->maximum() && pages < 10000) {
        bar->setValue(bar->value() + bar->pageStep());
        list.viewport()->repaint();
        ++pages;
    }
    EXPECT_GT(pages, 10);
    Report("scroll one page and paint (ms, mean)", pages ? double(clock.elapsed()) / pages : 0,
           "ms");

    clock.restart();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    list.viewport()->repaint();
    Report("select all and paint (ms)", clock.elapsed(), "ms");
    EXPECT_EQ(view(1).GetSelectedCount(), kIcons);

    clock.restart();
    const QRect last = list.visualRect(lastIndex);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, last.center());
    list.viewport()->repaint();
    Report("click one icon (ms)", clock.elapsed(), "ms");
    EXPECT_EQ(view(1).GetSelectedCount(), 1);
    EXPECT_EQ(view(1).GetFirstSelected(), view(1).m_records[kIcons - 1].get());
}

}  // namespace
}  // namespace glyph::test
