// File > Open of 10,000 icons into pane 1 of the real window (offscreen), from the command
// to the list's first paint, from four icon libraries of 2,500 32x32 16-colour icons each
// (a library's resource table cannot name many more than 2,700) or from one 32-bit module
// of 10,000 icon groups. The dialog is answered with the paths; the completion sound is
// silenced. With PANE_OPEN_LIBRARIES set to a folder
// the libraries are written there and kept, to be opened in Glyphary itself.
//
// Counters:
//   work_ms      CPU time of this (the GUI) thread from the command to the end of the first
//                paint of the list, the figure the goal is set for;
//   wall_ms      the same span on the clock;
//   settled_ms   CPU time until the list has laid out its last item as well (the batched
//                layout goes on after the first paint);
//   heap_per_icon  bytes the heap holds afterwards beyond the empty pane and the icons' own
//                image bytes, per icon: mallinfo2's bytes in use (arenas and mapped blocks),
//                so that freed scratch and the allocator's slack do not count, while every
//                record, list item and decoded picture that stays does.
#include <benchmark/benchmark.h>

#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "builder/common/settings_store.h"
#include "builder/document/doc_dialogs.h"
#include "builder/document/icl_doc.h"
#include "builder/panes/completion_sound.h"
#include "builder/panes/icl_view.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/shell/glyph_app.h"
#include "builder/shell/main_frame.h"
#include "core/library_writer.h"
#include "support/dib_builder.h"
#include "support/pe_builder.h"
#include "support/private_home.h"
#include "support/record_maker.h"
#include "support/recording_messages.h"

namespace {

constexpr int kFiles = 4;
constexpr int kIconsPerFile = 2500;
constexpr int kIcons = kFiles * kIconsPerFile;

glyph::CGlyphApp* g_app = nullptr;
QStringList g_libraries;
QStringList g_module;
QStringList g_chosen;

glyph::CIclView& Pane1() { return *g_app->Frame()->View(glyph::Pane::One); }

// The Open dialog chooses the libraries; any save question is answered No.
class BenchDialogs : public glyph::CDocDialogs {
  public:
    QStringList RunFileDialog(QWidget*, const glyph::FileDialogRequest&) override {
        return g_chosen;
    }
    QMessageBox::StandardButton Ask(QWidget*, const QString&,
                                    QMessageBox::StandardButtons) override {
        return QMessageBox::No;
    }
};

// Where the C library cannot tell, the clock and 0 bytes stand in.
double ThreadCpuMs() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#else
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
#endif
}

std::size_t HeapInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

// A 32x32 16-colour icon image: the standard palette, pixels (counted from the bottom row)
// and a transparent border that follow seed, so that neighbouring icons look different.
std::vector<std::uint8_t> IconImage(int seed) {
    glyph::test::Dib d(32, 32, 4);
    d.sizeImage = 0;
    for (int c = 0; c < 16; ++c) d.palette.push_back(glyph::test::VgaColour(c));
    const int border = seed % 5;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            d.pixels.push_back(static_cast<std::uint32_t>((x / 4 + (31 - y) / 4 + seed) % 15 + 1));
            d.transparent.push_back(x < border || y < border || x >= 32 - border ||
                                    y >= 32 - border);
        }
    }
    return glyph::test::BuildDib(d);
}

bool WriteLibraries(const QDir& dir) {
    glyph::DroppedMessages quiet;
    for (int f = 0; f < kFiles; ++f) {
        glyph::IconVectorPane pane;
        for (int i = 0; i < kIconsPerFile; ++i) {
            pane.m_records.push_back(glyph::test::MakeRecord(IconImage(f * kIconsPerFile + i)));
        }
        const QString path = dir.filePath(QStringLiteral("lib%1.icl").arg(f));
        if (!glyph::WriteIconLibrary(quiet, pane, path.toStdString())) return false;
        g_libraries.push_back(path);
    }
    return true;
}

bool WriteModule(const QDir& dir) {
    std::vector<std::vector<glyph::test::IcoEntry>> groups;
    for (int i = 0; i < kIcons; ++i)
        groups.push_back({glyph::test::IcoEntry(IconImage(i), 32, 32, 4)});
    const platform::Bytes bytes =
        glyph::test::BuildPeImage(glyph::test::PeResourceSection(glyph::test::PeIconTypes(groups)));
    const QString path = dir.filePath(QStringLiteral("icons.dll"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    g_module.push_back(path);
    return true;
}

// Sees the list's paints begin; one has ended once the event loop returns after it.
class PaintWatch : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

bool LastItemLaidOut() {
    glyph::CIconListCtrl& list = Pane1().List();
    const int n = list.GetItemCount();
    return n > 0 && list.visualRect(list.model()->index(n - 1, 0)).isValid();
}

// Lets events run until done says so, for at most ten seconds.
template <typename Done>
void RunEventsUntil(Done done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000) QCoreApplication::processEvents();
}

void Empty() {
    glyph::CIclDoc& doc = *g_app->Doc();
    Pane1().RemoveAllIcons();
    doc.SetPaneModified(glyph::Pane::One, false);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

struct OpenFigures {
    double work = 0, wall = 0, settled = 0;
    std::size_t heap = 0;
    bool ok = false;
};

OpenFigures OpenAndPaint() {
    OpenFigures out;
    PaintWatch watch;
    QWidget* viewport = Pane1().List().viewport();
    const std::size_t heapBefore = HeapInUse();
    viewport->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ThreadCpuMs();

    g_app->Doc()->OpenPane(glyph::Pane::One);
    RunEventsUntil([&] { return watch.paints > 0; });
    out.work = ThreadCpuMs() - cpu0;
    out.wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    RunEventsUntil(LastItemLaidOut);
    out.settled = ThreadCpuMs() - cpu0;
    viewport->removeEventFilter(&watch);

    std::size_t imageBytes = 0;
    for (const auto& record : Pane1().Records()) imageBytes += record->m_nSize;
    out.heap = HeapInUse() - heapBefore - imageBytes;
    out.ok = watch.paints > 0 && Pane1().GetItemCount() == kIcons && LastItemLaidOut();
    return out;
}

void OpenTenThousandIcons(benchmark::State& state, const QStringList* paths) {
    g_chosen = *paths;
    OpenFigures sum;
    for (auto _ : state) {
        state.PauseTiming();
        Empty();
        state.ResumeTiming();
        const OpenFigures f = OpenAndPaint();
        if (!f.ok) {
            state.SkipWithError("the pane was not filled and painted");
            break;
        }
        sum.work += f.work;
        sum.wall += f.wall;
        sum.settled += f.settled;
        sum.heap += f.heap;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["work_ms"] = benchmark::Counter(sum.work, avg);
    state.counters["wall_ms"] = benchmark::Counter(sum.wall, avg);
    state.counters["settled_ms"] = benchmark::Counter(sum.settled, avg);
    state.counters["heap_per_icon"] =
        benchmark::Counter(static_cast<double>(sum.heap) / kIcons, avg);
}
BENCHMARK_CAPTURE(OpenTenThousandIcons, four_libraries, &g_libraries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(OpenTenThousandIcons, one_module, &g_module)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    glyph::test::UsePrivateHome();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    glyph::SetSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    glyph::SetCompletionSound([](const std::string&) { return true; });
    glyph::test::RecordingMessages messages;
    const QString keep = qEnvironmentVariable("PANE_OPEN_LIBRARIES");
    if (!keep.isEmpty() && !QDir().mkpath(keep)) return 1;
    const QDir files(keep.isEmpty() ? dir.path() : keep);
    if (!WriteLibraries(files) || !WriteModule(files)) return 1;
    glyph::CGlyphApp app(&messages);
    if (!app.InitInstance({})) return 1;
    BenchDialogs dialogs;
    app.Doc()->SetDialogs(&dialogs);
    app.Frame()->resize(900, 700);
    app.Frame()->show();
    g_app = &app;
    // Once untimed: fonts, caches and the settings file are made by the first open.
    g_chosen = g_libraries;
    Empty();
    if (!OpenAndPaint().ok) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Empty();
    g_app = nullptr;
    return 0;
}
