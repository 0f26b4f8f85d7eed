// Running the independent tools the tests check our files against (icoutils, PIL,
// ImageMagick). Tests skip when a tool is missing; the project's scripts install them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

namespace glyph::test {

inline QString FindTool(const QString& name) { return QStandardPaths::findExecutable(name); }
inline bool HaveTool(const QString& name) { return !FindTool(name).isEmpty(); }

struct ToolResult {
    int exitCode = -1;  // -1 when it did not start, crashed or timed out
    QByteArray out;
    QByteArray err;
};

inline ToolResult RunTool(const QString& program, const QStringList& args, int timeoutMs = 120000) {
    QProcess process;
    process.start(program, args);
    ToolResult result;
    if (!process.waitForStarted(timeoutMs)) return result;
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The tool's standard output, or nullopt when it could not run or exited with an error.
inline std::optional<QByteArray> ToolOutput(const QString& program, const QStringList& args) {
    ToolResult r = RunTool(program, args);
    if (r.exitCode != 0) return std::nullopt;
    return r.out;
}

// A Python interpreter that has PIL, or empty.
inline QString PythonWithPil() {
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), FindTool("python3")}) {
        if (candidate.isEmpty() || !QFile::exists(candidate)) continue;
        if (RunTool(candidate, {QStringLiteral("-c"), QStringLiteral("import PIL.Image")})
                .exitCode == 0)
            return candidate;
    }
    return {};
}

}  // namespace glyph::test
