#include "extractor/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "extractor/colour_value.h"
#include "platform/safe_save.h"

namespace skimlet {
namespace {

// A settings file of ours holds a few lines; anything this large is not one, and is left
// alone rather than read or rewritten.
constexpr qint64 kMaxProfileBytes = 1 << 20;

// The section a line opens ("[name]" with blanks around it allowed), or nullopt.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a "key=value" line, or nullopt (comments and other lines).
std::optional<QString> KeyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';')) return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) return std::nullopt;
    return t.left(eq).trimmed();
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// What a line of the file can hold so that it reads back as written and leaves the other
// lines alone: no line breaks, names without blanks around them, and a key that reads as a
// key (no "=", not taken for a comment or a section).
bool Storable(const QString& section, const QString& key, const QString& value) {
    for (const QString* text : {&section, &key, &value})
        if (text->contains(u'\n') || text->contains(u'\r')) return false;
    if (section != section.trimmed() || key.isEmpty() || key != key.trimmed()) return false;
    return !key.contains(u'=') && !key.startsWith(u';') && !key.startsWith(u'[');
}

}  // namespace

TProfileFile::TProfileFile(QString path) : m_path(std::move(path)) {
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly)) return;
    if (file.size() > kMaxProfileBytes) {
        m_bTooLarge = true;
        return;
    }
    const QString text = QString::fromUtf8(file.read(kMaxProfileBytes));
    if (text.contains(QLatin1String("\r\n"))) m_eol = QStringLiteral("\r\n");
    m_lines = text.split(u'\n');
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    if (!m_lines.isEmpty() && m_lines.back().isEmpty()) m_lines.removeLast();
}

std::optional<QString> TProfileFile::ReadString(const QString& section, const QString& key) const {
    bool inSection = false;
    for (const QString& line : m_lines) {
        if (const auto s = SectionOf(line)) {
            inSection = Same(*s, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto k = KeyOf(line); k && Same(*k, key)) {
            const QString t = line.trimmed();
            return t.mid(t.indexOf(u'=') + 1).trimmed();
        }
    }
    return std::nullopt;
}

std::int32_t TProfileFile::ReadInteger(const QString& section, const QString& key,
                                       std::int32_t fallback) const {
    const auto text = ReadString(section, key);
    if (!text) return fallback;
    return ParseProfileInteger(*text).value_or(fallback);
}

bool TProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (m_bTooLarge || !Storable(section, key, value)) return false;
    QStringList lines = m_lines;
    const QString entry = key + u'=' + value;
    qsizetype sectionLine = -1;
    qsizetype insertAt = -1;  // after the section's last non-blank line
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (const auto s = SectionOf(lines[i])) {
            if (sectionLine >= 0) break;
            if (Same(*s, section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine < 0) continue;
        if (const auto k = KeyOf(lines[i]); k && Same(*k, key)) {
            lines[i] = entry;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionLine >= 0) {
            lines.insert(insertAt, entry);
        } else {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QString();
            lines << u'[' + section + u']' << entry;
        }
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray bytes = (lines.join(m_eol) + m_eol).toUtf8();
    platform::SafeSave save(m_path.toStdString());
    if (!save.open()) return false;
    if (!save.write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())))) {
        save.cancel();
        return false;
    }
    if (!save.commit()) return false;
    m_lines = lines;
    return true;
}

bool TProfileFile::WriteInteger(const QString& section, const QString& key, std::int32_t value) {
    return WriteString(section, key, ProfileIntegerText(value));
}

}  // namespace skimlet
