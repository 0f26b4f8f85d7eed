// glyphtool's command line: the command, its operands and the options, in any order.
#pragma once

#include <QString>
#include <QStringList>

namespace glyphtool {

enum ExitCode : int { kExitOk = 0, kExitFileFailed = 1, kExitUsage = 2 };

struct Options {
    QString command;       // list, build or export; empty with --help or --version alone
    QStringList operands;  // everything after the command that is not an option
    QString output;        // build's -o (export --all: the folder)
    bool all = false;      // export --all
    QString format;        // export --all: ico, png or bmp
    bool json = false;
    bool dedupe = false;
    int depth = 32;
    bool help = false;
    bool version = false;
    QString error;  // a usage error, already worded; empty when the line is sound
};

// args without the program name.
Options ParseOptions(const QStringList& args);
QString UsageText();

}  // namespace glyphtool
