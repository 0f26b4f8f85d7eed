// skimlet.ini as Skimlet reads and rewrites it: any file is read without fault, and a
// value written is read back while every other key keeps its value and every other line
// stays as it was. The input is "section\0key\0value\0" followed by the file.
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "extractor/profile_file.h"
#include "harness.h"

namespace {

// The file's lines as the profile sees them. Carriage returns ending a line are the line
// end's: a stray one before "\r\n" may go when the file is rewritten with that line end.
QStringList Lines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines)
        while (line.endsWith(u'\r')) line.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray rest(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString fields[3] = {QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("1")};
    for (QString& field : fields) {
        const qsizetype end = rest.indexOf('\0');
        if (end < 0) break;
        field = QString::fromUtf8(rest.left(end));
        rest.remove(0, end + 1);
    }
    const QString& section = fields[0];
    const QString& key = fields[1];
    const QString& value = fields[2];
    const QString path = QString::fromStdString(
        fuzz::ScratchFile(".ini", {reinterpret_cast<const std::uint8_t*>(rest.constData()),
                                   static_cast<std::size_t>(rest.size())}));

    // The names the file may hold: every section line's and every key line's text.
    const QStringList before = Lines(rest);
    QStringList sections, keys;
    for (const QString& line : before) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2 && sections.size() < 16)
            sections << t.mid(1, t.size() - 2).trimmed();
        else if (t.indexOf(u'=') > 0 && keys.size() < 48)
            keys << t.left(t.indexOf(u'=')).trimmed();
    }
    const skimlet::TProfileFile old(path);
    std::vector<std::optional<QString>> values;
    for (const QString& s : sections)
        for (const QString& k : keys) {
            values.push_back(old.ReadString(s, k));
            old.ReadInteger(s, k, -1);
        }

    skimlet::TProfileFile profile(path);
    if (!profile.WriteString(section, key, value)) {
        FUZZ_CHECK(ReadAll(path) == rest);  // a refused write leaves the file alone
        return 0;
    }
    const QByteArray written = ReadAll(path);
    const skimlet::TProfileFile back(path);
    FUZZ_CHECK(back.ReadString(section, key) == value.trimmed());
    std::size_t i = 0;
    for (const QString& s : sections)
        for (const QString& k : keys) {
            if (!(Same(s, section) && Same(k, key))) FUZZ_CHECK(back.ReadString(s, k) == values[i]);
            ++i;
        }
    // The file is as it was but for one place: a line rewritten, or the new lines put in.
    const QStringList after = Lines(written);
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype head = 0, tail = 0;
    while (head < common && before[head] == after[head]) ++head;
    while (tail < common - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    FUZZ_CHECK(before.size() - head - tail <= 1);
    FUZZ_CHECK(after.size() - head - tail <= 3);
    return 0;
}
