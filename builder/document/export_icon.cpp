#include "export_icon.h"

#include <vector>

#include "builder/common/path_text.h"
#include "core/export_kind.h"
#include "core/export_writers.h"
#include "core/icon_entry.h"
#include "core/messages.h"
#include "platform/icon_image.h"
#include "platform/png_writer.h"
#include "platform/safe_save.h"

namespace glyph {

const QString kExportFilter = QStringLiteral(
    "Icon File (*.ico)|*.ico|Bitmap File (*.bmp)|*.bmp|PNG Image (*.png)|*.png|"
    "All files (*.*)|*.*||");

namespace {

// A PNG of the image at its own size, saved as the other exports are: the old file stays
// unless the new one was written whole.
bool WritePng(const CIconEntry& record, const std::string& path) {
    std::vector<std::uint8_t> png;
    if (!platform::EncodePng(platform::DecodeIconImage(record.Bits()), png)) {
        ReportFileError(kMsgCannotDecode, path);
        return false;
    }
    platform::SafeSave file(path);
    if (!file.open()) {
        ReportFileError(kMsgCannotOpen, path);
        return false;
    }
    if (!file.write(png) || !file.commit()) {
        ReportFileError(kMsgWriteFailed, path);
        return false;
    }
    return true;
}

}  // namespace

QString ExportRecord(const CIconEntry& record, const QString& chosen) {
    const std::string path = WithExportSuffix(ToPath(chosen));
    bool ok = false;
    switch (ExportKindOf(path)) {
        case ExportKind::Bitmap:
            ok = WriteBitmapFile(path, record.Bits());
            break;
        case ExportKind::Png:
            ok = WritePng(record, path);
            break;
        case ExportKind::Icon:
            ok = WriteIconFile(path, record.Bits());
            break;
    }
    return ok ? FromPath(path) : QString();
}

}  // namespace glyph
