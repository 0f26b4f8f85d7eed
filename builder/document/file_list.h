// The pending file list of a load: paths kept in ascending order under the locale's
// case-insensitive collation. Equal paths both stay, the later one after the earlier.
#pragma once

#include <QCollator>
#include <QStringList>

namespace glyph {

class CPendingFileList {
  public:
    CPendingFileList();

    void Add(const QString& path);
    void Clear() { m_paths.clear(); }
    const QStringList& Paths() const { return m_paths; }
    qsizetype Count() const { return m_paths.size(); }

  private:
    QCollator m_collator;
    QStringList m_paths;
};

}  // namespace glyph
