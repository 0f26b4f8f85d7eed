#include "export_icon.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/export_kind.h"
#include "core/export_writers.h"
#include "core/icon_entry.h"
#include "core/messages.h"
#include "platform/icon_image.h"

namespace glyph {

const QString kExportFilter = QStringLiteral(
    "Icon File (*.ico)|*.ico|Bitmap File (*.bmp)|*.bmp|PNG Image (*.png)|*.png|"
    "All files (*.*)|*.*||");

namespace {

bool WritePng(const CIconEntry& record, const QString& path) {
    const QImage image = platform::DecodeIconImage(record.bits());
    if (image.isNull()) {
        ReportFileError(kMsgCannotDecode, path);
        return false;
    }
    QSaveFile target(path);
    const QFileInfo existing(path);
    if ((existing.exists() && !existing.isWritable()) || !target.open(QIODevice::WriteOnly)) {
        ReportFileError(kMsgCannotOpen, path);
        return false;
    }
    if (!image.save(&target, "PNG") || !target.commit()) {
        ReportFileError(kMsgWriteFailed, path);
        return false;
    }
    return true;
}

}  // namespace

QString ExportRecord(const CIconEntry& record, const QString& chosen) {
    const QString path = WithExportSuffix(chosen);
    bool ok = false;
    switch (ExportKindOf(path)) {
        case ExportKind::Bitmap:
            ok = WriteBitmapFile(path, record.bits());
            break;
        case ExportKind::Png:
            ok = WritePng(record, path);
            break;
        case ExportKind::Icon:
            ok = WriteIconFile(path, record.bits());
            break;
    }
    return ok ? path : QString();
}

}  // namespace glyph
