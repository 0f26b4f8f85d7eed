// Writing one record as the file its chosen name asks for: an icon file, a bitmap or a PNG
// image of its picture. Failures are reported through the messages.
#pragma once

#include <QString>

#include "core/messages.h"

namespace glyph {

class CIconEntry;

// The export dialog's filter.
extern const QString kExportFilter;

// path is completed with ".ico" when it has no extension; returns the path written to, or
// empty when the file could not be written (and messages was told why).
QString ExportRecord(MessageSink& messages, const CIconEntry& record, const QString& path);

}  // namespace glyph
