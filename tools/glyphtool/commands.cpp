#include "commands.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "core/duplicates.h"
#include "core/export_kind.h"
#include "core/export_writers.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/messages.h"
#include "core/path_kind.h"
#include "core/record_positions.h"
#include "platform/icon_image.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"
#include "stderr_messages.h"

namespace glyphtool {
namespace {

using glyph::CIconEntry;
using glyph::IconVectorPane;

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

using glyph::IsBitmapPath;

// Says on stderr that a file's reading ended at what a file of its size may cost.
void ReportBudgetStop(const QString& file) {
    Print(stderr, QStringLiteral("glyphtool: %1: reading stopped early; the file claims more "
                                 "icon data than its size allows")
                      .arg(file));
}

QJsonValue OrNull(bool known, int value) { return known ? QJsonValue(value) : QJsonValue(); }

}  // namespace

QStringList SortedLikeThePendingList(QStringList paths) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return paths;
}

int RunList(const Options& options) {
    StderrMessages messages;
    QJsonArray array;
    bool stoppedAny = false;
    for (const QString& file : options.operands) {
        IconVectorPane pane;
        bool stopped = false;
        glyph::LoadOptions load;
        load.stoppedByBudget = &stopped;
        glyph::LoadIcons(pane, file.toStdString(), IsBitmapPath(file.toStdString()), load);
        if (stopped) ReportBudgetStop(file);
        stoppedAny = stoppedAny || stopped;
        const QByteArray name = file.toLocal8Bit();
        for (const auto& record : pane.records()) {
            const auto info = platform::ReadIconImageInfo(record->bits());
            const int position = record->m_nIndex + 1;
            if (options.json) {
                QJsonObject o;
                o[QStringLiteral("file")] = file;
                o[QStringLiteral("position")] = position;
                o[QStringLiteral("width")] = OrNull(info.has_value(), info ? info->width : 0);
                o[QStringLiteral("height")] = OrNull(info.has_value(), info ? info->height : 0);
                o[QStringLiteral("bitsPerPixel")] =
                    OrNull(info.has_value(), info ? info->bitCount : 0);
                o[QStringLiteral("bytes")] = static_cast<qint64>(record->m_nSize);
                array.append(o);
            } else {
                // Formatted without building strings per line: a listing may run to
                // hundreds of thousands of lines.
                char line[96];
                const int n =
                    info ? std::snprintf(line, sizeof line, "\t%d\t%dx%d\t%d\t%u\n", position,
                                         info->width, info->height, info->bitCount,
                                         static_cast<unsigned>(record->m_nSize))
                         : std::snprintf(line, sizeof line, "\t%d\t?x?\t?\t%u\n", position,
                                         static_cast<unsigned>(record->m_nSize));
                std::fwrite(name.constData(), 1, static_cast<std::size_t>(name.size()), stdout);
                std::fwrite(line, 1, static_cast<std::size_t>(n), stdout);
            }
        }
    }
    if (options.json)
        std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
    return messages.count() || stoppedAny ? kExitFileFailed : kExitOk;
}

int RunBuild(const Options& options) {
    StderrMessages messages;
    IconVectorPane pane;
    bool stoppedAny = false;
    for (const QString& file : SortedLikeThePendingList(options.operands)) {
        bool stopped = false;
        glyph::LoadOptions load;
        load.stoppedByBudget = &stopped;
        glyph::LoadIcons(pane, file.toStdString(), IsBitmapPath(file.toStdString()), load);
        if (stopped) ReportBudgetStop(file);
        stoppedAny = stoppedAny || stopped;
    }

    if (options.dedupe) {
        const auto duplicates = glyph::FindDuplicates(pane.records());
        glyph::RemovePositions(pane.records(), duplicates);
        Print(stdout, QStringLiteral("%1 duplicate icons deleted").arg(duplicates.size()));
    }
    const bool failedBefore = messages.count() > 0 || stoppedAny;
    if (!glyph::WriteIconLibrary(pane, options.output.toStdString())) return kExitFileFailed;
    Print(stdout, QStringLiteral("%1 icons written to %2")
                      .arg(QString::number(pane.records().size()), options.output));
    return failedBefore ? kExitFileFailed : kExitOk;
}

namespace {

// Writes one record; the writers report their own failures.
bool WriteRecord(const CIconEntry& record, const std::string& out, glyph::ExportKind kind,
                 const QString& file, platform::NewTarget newTarget) {
    switch (kind) {
        case glyph::ExportKind::Bitmap:
            return glyph::WriteBitmapFile(out, record.bits(), newTarget);
        case glyph::ExportKind::Icon:
            return glyph::WriteIconFile(out, record.bits(), newTarget);
        case glyph::ExportKind::Png:
            break;
    }
    std::vector<std::uint8_t> png;
    if (!platform::EncodePng(platform::DecodeIconImage(record.bits()), png)) {
        Print(stderr, QStringLiteral("glyphtool: icon %1 of %2 cannot be decoded")
                          .arg(record.m_nIndex + 1)
                          .arg(file));
        return false;
    }
    platform::SafeSave target(out, newTarget);
    if (!target.open()) {
        glyph::ReportFileError(glyph::kMsgCannotOpen, out);
        return false;
    }
    const bool ok = target.write(png) && target.commit();
    if (!ok) glyph::ReportFileError(glyph::kMsgWriteFailed, out);
    return ok;
}

// A progress line for long runs, rewritten in place, when stderr is a terminal.
class ProgressLine {
  public:
    ProgressLine() : m_enabled(isatty(fileno(stderr)) != 0) {}
    ~ProgressLine() {
        if (m_shown) std::fputs("\r\033[K", stderr);
    }
    void show(int done, int files, qint64 icons) {
        if (!m_enabled) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last < std::chrono::milliseconds(100)) return;
        m_last = now;
        m_shown = true;
        std::fprintf(stderr, "\rglyphtool: %d of %d files, %lld icons written", done, files,
                     static_cast<long long>(icons));
        std::fflush(stderr);
    }

  private:
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

int RunExportAll(const Options& options) {
    StderrMessages messages;
    const QDir dir(options.output);
    if (!dir.exists()) {
        Print(stderr, QStringLiteral("glyphtool: %1 is not a folder").arg(options.output));
        return kExitFileFailed;
    }
    const glyph::ExportKind kind = options.format == QLatin1String("png") ? glyph::ExportKind::Png
                                   : options.format == QLatin1String("bmp")
                                       ? glyph::ExportKind::Bitmap
                                       : glyph::ExportKind::Icon;
    const QString suffix = QLatin1Char('.') + options.format;
    bool ok = true;
    qint64 written = 0;
    ProgressLine progress;
    for (int f = 0; f < options.operands.size(); ++f) {
        const QString& file = options.operands[f];
        IconVectorPane pane;
        bool stopped = false;
        glyph::LoadOptions load;
        load.stoppedByBudget = &stopped;
        glyph::LoadIcons(pane, file.toStdString(), IsBitmapPath(file.toStdString()), load);
        if (stopped) {
            ReportBudgetStop(file);
            ok = false;
        }
        const QString stem = dir.filePath(QFileInfo(file).fileName() + QLatin1Char('-'));
        for (const auto& record : pane.records()) {
            // Decoding counts against what the file's pictures may cost, as showing them does.
            const bool decodes =
                kind == glyph::ExportKind::Png ||
                (kind == glyph::ExportKind::Bitmap && platform::IsPngImage(record->bits()));
            if (decodes && !record->MayDecode()) {
                if (!stopped) ReportBudgetStop(file);
                ok = false;
                break;
            }
            const QString out = stem + QString::number(record->m_nIndex + 1) + suffix;
            // New files of a whole export are not synced one by one; a file there already
            // is still replaced only once the new one is on disk.
            if (WriteRecord(*record, out.toStdString(), kind, file, platform::NewTarget::Direct))
                ++written;
            else
                ok = false;
            progress.show(f, static_cast<int>(options.operands.size()), written);
        }
        pane.records().clear();
    }
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace

int RunExport(const Options& options) {
    if (options.all) return RunExportAll(options);
    StderrMessages messages;
    const QString& file = options.operands[0];
    const QString& out = options.operands[2];
    bool ok = false;
    const int index = options.operands[1].toInt(&ok);
    if (!ok || index < 1) {
        Print(stderr, QStringLiteral("glyphtool: INDEX must be a position from 1 on, not \"%1\"")
                          .arg(options.operands[1]));
        return kExitUsage;
    }

    // Only the wanted icon is read: the load stops once it is made.
    IconVectorPane pane;
    glyph::LoadOptions load;
    load.onlyIndex = index - 1;
    bool stopped = false;
    load.stoppedByBudget = &stopped;
    glyph::LoadIcons(pane, file.toStdString(), IsBitmapPath(file.toStdString()), load);
    const auto found = std::find_if(pane.records().begin(), pane.records().end(),
                                    [index](const auto& r) { return r->m_nIndex == index - 1; });
    if (found == pane.records().end()) {
        if (stopped) ReportBudgetStop(file);
        Print(stderr,
              QStringLiteral("glyphtool: %1 has no icon %2").arg(file, QString::number(index)));
        return kExitFileFailed;
    }
    // The rule of Glyphary's export dialog, by the name's extension.
    ok = WriteRecord(**found, out.toStdString(), glyph::ExportKindOf(out.toStdString()), file,
                     platform::NewTarget::Safe);
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace glyphtool
