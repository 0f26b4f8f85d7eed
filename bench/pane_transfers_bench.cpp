// The transfers of a 10,000-icon pane through the document's handlers, as the menus run
// them, with the real window (offscreen): copy all, move every other icon, delete every
// other icon, eliminate duplicates (half the icons are copies) and reorder a block of 1,000.
// The time is the handler's; "shown_ms" adds the list's layout and one paint afterwards.
// The completion sound is silenced.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "builder/common/settings_store.h"
#include "builder/document/icl_doc.h"
#include "builder/panes/completion_sound.h"
#include "builder/panes/icl_view.h"
#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/pane_operations.h"
#include "builder/shell/glyph_app.h"
#include "builder/shell/main_frame.h"
#include "support/gui_fixtures.h"
#include "support/private_home.h"
#include "support/recording_messages.h"

namespace {

constexpr int kIcons = 10000;
glyph::CGlyphApp* g_app = nullptr;

glyph::CIclView& View(int pane) {
    return *g_app->Frame()->View(pane == 1 ? glyph::Pane::One : glyph::Pane::Two);
}

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Pane filled with n icons; every icon at an odd position repeats the one before it when
// pairs is set.
void Fill(int pane, int n, bool pairs = false) {
    glyph::CIclView& view = View(pane);
    view.RemoveAllIcons();
    view.Items().Reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int id = pairs ? i / 2 : i;
        QByteArray image = glyph::test::VgaImage(id % 16);
        // Two pixels of the colour bitmap tell the icons apart.
        image[40 + 64] = static_cast<char>(id & 0xFF);
        image[40 + 65] = static_cast<char>((id >> 8) & 0xFF);
        view.Items().AppendRecord(glyph::test::MakeRecord(glyph::test::ToBytes(image)));
    }
    view.Items().ListNewRecords();
    g_app->Doc()->SetPaneModified(glyph::Pane::One, false);
    g_app->Doc()->SetPaneModified(glyph::Pane::Two, false);
    Settle();
}

std::vector<std::size_t> EveryOther(int n) {
    std::vector<std::size_t> out;
    for (int i = 0; i < n; i += 2) out.push_back(static_cast<std::size_t>(i));
    return out;
}

// Runs op once per iteration after setup, timing op alone; then lets the list lay out and
// paint, timed apart.
template <typename Setup, typename Op>
void Measure(benchmark::State& state, Setup setup, Op op) {
    double shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        state.ResumeTiming();
        op();
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        Settle();
        for (int pane : {1, 2}) View(pane).List().viewport()->repaint();
        shown += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["shown_ms"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}

void CopyAll(benchmark::State& state) {
    Measure(
        state,
        [] {
            Fill(1, kIcons);
            View(2).RemoveAllIcons();
        },
        [] { g_app->Doc()->CopyAllTo(glyph::Pane::Two); });
    if (View(2).GetItemCount() != kIcons) state.SkipWithError("not all copied");
}
BENCHMARK(CopyAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void MoveEveryOther(benchmark::State& state) {
    Measure(
        state,
        [] {
            Fill(1, kIcons);
            View(2).RemoveAllIcons();
            View(1).SelectPositions(EveryOther(kIcons));
        },
        [] { g_app->Doc()->CopyTo(glyph::Pane::Two, true); });
    if (View(2).GetItemCount() != kIcons / 2 || View(1).GetItemCount() != kIcons / 2)
        state.SkipWithError("not moved");
}
BENCHMARK(MoveEveryOther)->Unit(benchmark::kMillisecond)->Iterations(5);

void DeleteEveryOther(benchmark::State& state) {
    Measure(
        state,
        [] {
            Fill(1, kIcons);
            View(1).SelectPositions(EveryOther(kIcons));
        },
        [] { g_app->Doc()->DeletePane(glyph::Pane::One); });
    if (View(1).GetItemCount() != kIcons / 2) state.SkipWithError("not deleted");
}
BENCHMARK(DeleteEveryOther)->Unit(benchmark::kMillisecond)->Iterations(5);

void EliminateDuplicates(benchmark::State& state) {
    Measure(
        state, [] { Fill(1, kIcons, true); },
        [] { g_app->Doc()->EliminatePane(glyph::Pane::One); });
    if (View(1).GetItemCount() != kIcons / 2) state.SkipWithError("not eliminated");
}
BENCHMARK(EliminateDuplicates)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReorderBlockOf1000(benchmark::State& state) {
    Measure(
        state,
        [] {
            Fill(1, kIcons);
            std::vector<std::size_t> block;
            for (std::size_t i = 1000; i < 2000; ++i) block.push_back(i);
            View(1).SelectPositions(block);
        },
        [] {
            // What a drop inside the pane does.
            glyph::MoveSelectionTo(View(1), 8000);
            g_app->Doc()->SetPaneModified(glyph::Pane::One, true);
        });
    if (View(1).SelectedPositions().front() != 7000) state.SkipWithError("not reordered");
}
BENCHMARK(ReorderBlockOf1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The progress of an operation of 5,000 steps alone, bar and stop button showing.
void Progress5000Steps(benchmark::State& state) {
    for (auto _ : state) {
        View(1).StartProgress(5000);
        for (int i = 0; i < 5000; ++i) View(1).StepProgress();
        View(1).EndProgress();
    }
}
BENCHMARK(Progress5000Steps)->Unit(benchmark::kMillisecond)->Iterations(5);

// The selection walk over every other icon of the pane.
void WalkEveryOtherSelected(benchmark::State& state) {
    Fill(1, kIcons);
    View(1).SelectPositions(EveryOther(kIcons));
    for (auto _ : state) {
        int n = 0;
        for (auto* r = View(1).GetFirstSelected(); r; r = View(1).GetNextSelected()) ++n;
        if (n != kIcons / 2) state.SkipWithError("walk missed items");
    }
}
BENCHMARK(WalkEveryOtherSelected)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    glyph::test::UsePrivateHome();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    glyph::SetSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    glyph::SetCompletionSound([](const std::string&) { return true; });
    glyph::test::RecordingMessages messages;
    glyph::CGlyphApp app(&messages);
    if (!app.InitInstance({})) return 1;
    app.Frame()->resize(900, 700);
    app.Frame()->show();
    g_app = &app;
    Settle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app = nullptr;
    return 0;
}
