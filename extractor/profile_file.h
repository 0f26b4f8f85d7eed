// A profile (.ini) file: sections in square brackets, lines of key=value. Sections and keys
// match without regard to case, and writing a value keeps every other line as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace skimlet {

class TProfileFile {
  public:
    // Reads the file once; a missing, unreadable or oversized file reads as empty.
    explicit TProfileFile(QString path);

    const QString& Path() const { return m_path; }
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    // The default when the key is absent or its text is no number (see ParseProfileInteger).
    std::int32_t ReadInteger(const QString& section, const QString& key,
                             std::int32_t fallback) const;

    // Sets the value and saves the whole file safely, creating it (and its directory) when
    // needed. False when it cannot be written, or the text cannot be held by one line that
    // reads back as written (a line break, blanks around a name, a key with "=" or opening
    // with ";" or "["); the file on disk is then as it was.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, std::int32_t value);

  private:
    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
    bool m_bTooLarge = false;
};

}  // namespace skimlet
