// glyphtool: Glyphary's readers, library writer, export writers and duplicate finder on
// the command line. No window is opened and no display is needed.
#include <QCoreApplication>
#include <cstdio>

#include "commands.h"
#include "options.h"
#include "platform/display_depth.h"
#include "thumbnail.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.value(0) == QLatin1String("thumbnail")) return glyphtool::RunThumbnail(args.mid(1));
    const glyphtool::Options options = glyphtool::ParseOptions(args);

    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "glyphtool: %s\n%s", options.error.toLocal8Bit().constData(),
                     glyphtool::UsageText().toLocal8Bit().constData());
        return glyphtool::kExitUsage;
    }
    if (options.help) {
        std::fputs(glyphtool::UsageText().toLocal8Bit().constData(), stdout);
        return glyphtool::kExitOk;
    }
    if (options.version) {
        std::puts("glyphtool " GLYPHTOOL_VERSION);
        return glyphtool::kExitOk;
    }

    platform::SetDisplayColorDepth(options.depth);
    if (options.command == QLatin1String("list")) return glyphtool::RunList(options);
    if (options.command == QLatin1String("build")) return glyphtool::RunBuild(options);
    return glyphtool::RunExport(options);
}
