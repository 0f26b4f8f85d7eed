// The pending file list of a load, in Qt's strings: the order is core's pending list.
#pragma once

#include <QStringList>

#include "core/pending_file_list.h"

namespace glyph {

class CPendingFileList {
  public:
    void Add(const QString& path);
    void Clear();
    const QStringList& Paths() const { return m_paths; }
    qsizetype Count() const { return m_paths.size(); }

  private:
    PendingFileList m_order;
    QStringList m_paths;  // m_order's paths, as they were given
};

}  // namespace glyph
