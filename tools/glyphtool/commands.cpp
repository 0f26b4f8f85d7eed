#include "commands.h"

#include <QCollator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

#include "core/duplicates.h"
#include "core/export_writers.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/messages.h"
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

// As the document's loading run decides it: ".bmp" anywhere in the unchanged path.
bool IsBitmapPath(const QString& path) { return path.contains(QLatin1String(".bmp")); }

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
    for (const QString& file : options.operands) {
        IconVectorPane pane;
        glyph::LoadIcons(pane, file, IsBitmapPath(file));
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
                const QString size =
                    info ? QStringLiteral("%1x%2").arg(info->width).arg(info->height)
                         : QStringLiteral("?x?");
                const QString depth = info ? QString::number(info->bitCount) : QStringLiteral("?");
                Print(stdout, QStringLiteral("%1\t%2\t%3\t%4\t%5")
                                  .arg(file, QString::number(position), size, depth,
                                       QString::number(record->m_nSize)));
            }
        }
    }
    if (options.json)
        std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
    return messages.count() ? kExitFileFailed : kExitOk;
}

int RunBuild(const Options& options) {
    StderrMessages messages;
    IconVectorPane pane;
    for (const QString& file : SortedLikeThePendingList(options.operands))
        glyph::LoadIcons(pane, file, IsBitmapPath(file));

    if (options.dedupe) {
        const auto duplicates = glyph::FindDuplicates(pane.records());
        glyph::RemovePositions(pane.records(), duplicates);
        Print(stdout, QStringLiteral("%1 duplicate icons deleted").arg(duplicates.size()));
    }
    const bool failedBefore = messages.count() > 0;
    if (!glyph::WriteIconLibrary(pane, options.output)) return kExitFileFailed;
    Print(stdout, QStringLiteral("%1 icons written to %2")
                      .arg(QString::number(pane.records().size()), options.output));
    return failedBefore ? kExitFileFailed : kExitOk;
}

int RunExport(const Options& options) {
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

    IconVectorPane pane;
    glyph::LoadIcons(pane, file, IsBitmapPath(file));
    const auto found = std::find_if(pane.records().begin(), pane.records().end(),
                                    [index](const auto& r) { return r->m_nIndex == index - 1; });
    if (found == pane.records().end()) {
        Print(stderr,
              QStringLiteral("glyphtool: %1 has no icon %2").arg(file, QString::number(index)));
        return kExitFileFailed;
    }
    const CIconEntry& record = **found;

    // The export command's rule: "bmp" as the extension, in any case, makes a bitmap;
    // "png" is ours; everything else is an icon file.
    const QString suffix = QFileInfo(out).suffix();
    if (suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        ok = glyph::WriteBitmapFile(out, record.bits());
    } else if (suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        std::vector<std::uint8_t> png;
        if (!platform::EncodePng(platform::DecodeIconImage(record.bits()), png)) {
            Print(
                stderr,
                QStringLiteral("glyphtool: icon %1 of %2 cannot be decoded").arg(index).arg(file));
            return kExitFileFailed;
        }
        platform::SafeSave target(out);
        if (!target.open()) {
            glyph::ReportFileError(glyph::kMsgCannotOpen, out);
            return kExitFileFailed;
        }
        ok = target.write(png) && target.commit();
        if (!ok) glyph::ReportFileError(glyph::kMsgWriteFailed, out);
    } else {
        ok = glyph::WriteIconFile(out, record.bits());
    }
    return ok && messages.count() == 0 ? kExitOk : kExitFileFailed;
}

}  // namespace glyphtool
