#include "options.h"

namespace glyphtool {
namespace {

bool ParseDepth(const QString& text, int& depth) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 64) return false;
    depth = value;
    return true;
}

}  // namespace

QString UsageText() {
    return QStringLiteral(
        "Usage: glyphtool [options] list FILE...\n"
        "       glyphtool [options] build -o OUT FILE...\n"
        "       glyphtool [options] export FILE INDEX OUT\n"
        "       glyphtool [options] export --all [--format F] -o DIR FILE...\n"
        "       glyphtool thumbnail [-s SIZE] FILE OUT.png\n"
        "\n"
        "Commands:\n"
        "  list FILE...          one line per icon: file, position, width x height,\n"
        "                        bits per pixel, byte count\n"
        "  build -o OUT FILE...  write the icons of the files, in Glyphary's sorted order,\n"
        "                        as an icon library (.icl or .dll, the same bytes)\n"
        "  export FILE INDEX OUT write icon INDEX (1-based) of FILE as .ico, .bmp or .png,\n"
        "                        chosen by OUT's extension (anything else is an .ico)\n"
        "  export --all -o DIR FILE...\n"
        "                        write every icon of every file into DIR as\n"
        "                        NAME-N.ico (NAME the file's name, N its position)\n"
        "  thumbnail FILE OUT    write the icon a file manager shows for FILE as a PNG of\n"
        "                        SIZE pixels; FILE may be a file:// URI\n"
        "\n"
        "Options:\n"
        "  --json                list: print a JSON array instead of lines\n"
        "  --dedupe              build: drop every icon equal to an earlier one\n"
        "  -o, --output OUT      build: the library to write; export --all: the folder\n"
        "  --all                 export: every icon of every file\n"
        "  --format F            export --all: ico (default), png or bmp\n"
        "  --depth N             choose images as a display of N bits per pixel would\n"
        "                        (default 32)\n"
        "  -s, --size SIZE       thumbnail: the size in pixels, 1 to 1024 (default 128)\n"
        "  -h, --help            show this text\n"
        "  --version             show the version\n"
        "\n"
        "Exit status: 0 on success, 1 when a file failed, 2 for a usage error.\n");
}

Options ParseOptions(const QStringList& args) {
    Options o;
    bool optionsEnded = false;
    auto fail = [&o](const QString& text) {
        if (o.error.isEmpty()) o.error = text;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](const QString& name) -> QString {
            if (i + 1 >= args.size()) {
                fail(QStringLiteral("option %1 needs a value").arg(name));
                return {};
            }
            return args[++i];
        };
        if (optionsEnded || a == QLatin1String("-") || !a.startsWith('-')) {
            if (o.command.isEmpty())
                o.command = a;
            else
                o.operands << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (a == QLatin1String("--format") || a.startsWith(QLatin1String("--format="))) {
            o.format = a.contains('=') ? a.section('=', 1) : value(a);
            if (o.format != QLatin1String("ico") && o.format != QLatin1String("png") &&
                o.format != QLatin1String("bmp"))
                fail(QStringLiteral("--format needs ico, png or bmp, not \"%1\"").arg(o.format));
        } else if (a == QLatin1String("--dedupe")) {
            o.dedupe = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            o.output = value(a);
            if (o.output.isEmpty()) fail(QStringLiteral("option %1 needs a file name").arg(a));
        } else if (a.startsWith(QLatin1String("--output="))) {
            o.output = a.mid(9);
            if (o.output.isEmpty()) fail(QStringLiteral("option --output needs a file name"));
        } else if (a == QLatin1String("--depth") || a.startsWith(QLatin1String("--depth="))) {
            const QString text = a.contains('=') ? a.section('=', 1) : value(a);
            if (!ParseDepth(text, o.depth))
                fail(QStringLiteral("--depth needs a number of bits from 1 to 64, not \"%1\"")
                         .arg(text));
        } else {
            fail(QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (!o.error.isEmpty() || o.help || o.version) return o;

    const QString& c = o.command;
    if (c.isEmpty()) {
        fail(QStringLiteral("no command given"));
    } else if (c == QLatin1String("list")) {
        if (o.operands.isEmpty()) fail(QStringLiteral("list needs at least one file"));
    } else if (c == QLatin1String("build")) {
        if (o.output.isEmpty()) fail(QStringLiteral("build needs -o OUT"));
        if (o.operands.isEmpty()) fail(QStringLiteral("build needs at least one file"));
    } else if (c == QLatin1String("export") && o.all) {
        if (o.output.isEmpty()) fail(QStringLiteral("export --all needs -o DIR"));
        if (o.operands.isEmpty()) fail(QStringLiteral("export --all needs at least one file"));
    } else if (c == QLatin1String("export")) {
        if (o.operands.size() != 3) fail(QStringLiteral("export needs FILE INDEX OUT"));
    } else {
        fail(QStringLiteral("unknown command \"%1\"").arg(c));
    }
    const bool exportAll = c == QLatin1String("export") && o.all;
    if (!o.output.isEmpty() && c != QLatin1String("build") && !exportAll)
        fail(QStringLiteral("-o is only for build and export --all"));
    if (o.all && c != QLatin1String("export")) fail(QStringLiteral("--all is only for export"));
    if (!o.format.isEmpty() && !exportAll)
        fail(QStringLiteral("--format is only for export --all"));
    if (o.format.isEmpty()) o.format = QStringLiteral("ico");
    if (o.dedupe && c != QLatin1String("build")) fail(QStringLiteral("--dedupe is only for build"));
    if (o.json && c != QLatin1String("list")) fail(QStringLiteral("--json is only for list"));
    return o;
}

}  // namespace glyphtool
