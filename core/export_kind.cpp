#include "export_kind.h"

#include <QFileInfo>

namespace glyph {

ExportKind ExportKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) return ExportKind::Bitmap;
    if (suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) return ExportKind::Png;
    return ExportKind::Icon;
}

QString WithExportSuffix(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.suffix().isEmpty()) return path;
    return path.endsWith(QLatin1Char('.')) ? path + QLatin1String("ico")
                                           : path + QLatin1String(".ico");
}

}  // namespace glyph
