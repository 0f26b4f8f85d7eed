// Reading the icon groups of PE modules with as many groups as a directory can list (65,535),
// by identifier and by name: opening, counting, reading every group and its chosen image as
// the loader does, and a whole load. Also a small file whose entries all share one name of
// 32,767 characters.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/icon_pane.h"
#include "core/loader.h"
#include "platform/best_icon.h"
#include "platform/extract_icon.h"
#include "platform/pe_module.h"
#include "tests/support/ne_builder.h"
#include "tests/support/pe_builder.h"
#include "tests/support/test_files.h"

namespace {

using glyph::test::IconGroupBytes;
using glyph::test::PeResourceDef;
using platform::Bytes;
using platform::ResourceName;

constexpr int kGroups = 65535;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// kGroups groups of one 32x32 entry each, group i naming image i. The images are bare
// headers: reading them, not decoding them, is measured.
QString ManyGroups(bool named) {
    std::vector<PeResourceDef> groups, images;
    for (int i = 1; i <= kGroups; ++i) {
        const auto id = static_cast<std::uint16_t>(i);
        const Bytes group = IconGroupBytes({{32, 32, 0, 1, 4, 40, id}});
        groups.push_back({named
                              ? glyph::test::PeName(u"GROUP" + QString::number(i).toStdU16String())
                              : ResourceName::fromId(id),
                          group});
        images.push_back({ResourceName::fromId(id), Bytes{40, 0, 0, 0}});
    }
    const Bytes image = glyph::test::BuildPeImage(glyph::test::PeResourceSection(
        {{platform::kRtIcon, images}, {platform::kRtGroupIcon, groups}}));
    const QString path = Folder().filePath(named ? "named.dll" : "ids.dll");
    glyph::test::WriteBytes(path, image);
    return path;
}

const QString& ManyGroupsPath(bool named) {
    static const QString ids = ManyGroups(false);
    static const QString names = ManyGroups(true);
    return named ? names : ids;
}

const QString& SharedNamePath() {
    static const QString path = [] {
        const QString p = Folder().filePath("shared.dll");
        const Bytes group = IconGroupBytes({{32, 32, 0, 1, 4, 40, 1}});
        glyph::test::WriteBytes(
            p, glyph::test::BuildPeImage(glyph::test::PeSharedNameSection(16000, 32767, group)));
        return p;
    }();
    return path;
}

void BM_OpenAndCount(benchmark::State& state) {
    const QString& path = ManyGroupsPath(state.range(0) != 0);
    for (auto _ : state) {
        const int count = platform::ExtractIconCount(path.toStdString());
        if (count != kGroups) {
            state.SkipWithError("unexpected count");
            break;
        }
    }
}
BENCHMARK(BM_OpenAndCount)->ArgName("named")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Open, then every group and its chosen image, as the loader reads them.
void BM_OpenAndReadEveryGroup(benchmark::State& state) {
    const QString& path = ManyGroupsPath(state.range(0) != 0);
    for (auto _ : state) {
        const auto module = platform::PeModule::open(path.toStdString());
        int read = 0;
        platform::EnumResourceEntries(
            *module, platform::kRtGroupIcon, [&](const platform::ResourceEntry& entry) {
                const auto group = module->findResource(entry);
                if (!group) return false;
                const std::uint16_t id = platform::LookupModuleIconId(*module, *group);
                const auto image =
                    module->findResource(platform::kRtIcon, ResourceName::fromId(id));
                if (!image) return false;
                benchmark::DoNotOptimize(image->data());
                ++read;
                return true;
            });
        if (read != kGroups) {
            state.SkipWithError("a group was not read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_OpenAndReadEveryGroup)
    ->ArgName("named")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Every group by its identifier, from the names the enumeration hands out.
void BM_ReadEveryGroupById(benchmark::State& state) {
    const QString& path = ManyGroupsPath(false);
    const auto module = platform::PeModule::open(path.toStdString());
    for (auto _ : state) {
        int read = 0;
        platform::EnumResourceNames(*module, platform::kRtGroupIcon, [&](const ResourceName& name) {
            const auto group = module->findResource(platform::kRtGroupIcon, name);
            if (!group) return false;
            const std::uint16_t id = platform::LookupIconIdFromDirectory(*group);
            read += module->findResource(platform::kRtIcon, ResourceName::fromId(id)).has_value();
            return true;
        });
        if (read != kGroups) {
            state.SkipWithError("a group was not read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_ReadEveryGroupById)->Unit(benchmark::kMillisecond);

// The whole load of the file into a pane: count, open, records.
void BM_LoadIcons(benchmark::State& state) {
    const QString& path = ManyGroupsPath(state.range(0) != 0);
    glyph::DroppedMessages quiet;
    for (auto _ : state) {
        glyph::IconVectorPane pane;
        if (glyph::LoadIcons(quiet, pane, path.toStdString(), false) != kGroups) {
            state.SkipWithError("not every group loaded");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}
BENCHMARK(BM_LoadIcons)->ArgName("named")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 16,000 entries sharing one 32,767-character name (a 190 KB file).
void BM_SharedName_Count(benchmark::State& state) {
    const QString& path = SharedNamePath();
    for (auto _ : state) benchmark::DoNotOptimize(platform::ExtractIconCount(path.toStdString()));
}
BENCHMARK(BM_SharedName_Count)->Unit(benchmark::kMillisecond);

void BM_SharedName_EnumerateNames(benchmark::State& state) {
    const auto module = platform::PeModule::open(SharedNamePath().toStdString());
    for (auto _ : state) {
        std::size_t chars = 0;
        platform::EnumResourceNames(*module, platform::kRtGroupIcon, [&](const ResourceName& n) {
            chars += n.name.size();
            return true;
        });
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_SharedName_EnumerateNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
