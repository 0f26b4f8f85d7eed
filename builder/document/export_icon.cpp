/*
 * Completes the chosen name first and then picks the file kind from the completed path, so "a" is
 * written as the icon file "a.ico" and that path is returned.
 */
#include "export_icon.h"

#include "builder/common/path_text.h"
#include "core/export_kind.h"
#include "core/export_writers.h"
#include "core/icon_entry.h"

namespace glyph {

const QString kExportFilter = QStringLiteral(
    "Icon File (*.ico)|*.ico|Bitmap File (*.bmp)|*.bmp|PNG Image (*.png)|*.png|"
    "All files (*.*)|*.*||");

QString ExportRecord(MessageSink& messages, const CIconEntry& record, const QString& chosen) {
    const std::string path = WithExportSuffix(ToPath(chosen));
    return ExportImage(messages, path, record.Bits(), ExportKindOf(path)) ? FromPath(path)
                                                                          : QString();
}

}  // namespace glyph
