#include "input_file.h"

#include <QFileInfo>

namespace platform {

bool InputFile::open(const QString& path) {
    m_file.close();
    m_size = 0;
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    // Directories, pipes, sockets and devices are not files to read icons from; they are
    // refused before opening, which could block (a pipe without a writer) or have effects.
    if (!QFileInfo(path).isFile()) return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) return false;
    if (m_file.isSequential()) {
        m_file.close();
        return false;
    }
    const qint64 s = m_file.size();
    m_size = s > 0 ? static_cast<std::uint64_t>(s) : 0;
    return true;
}

bool InputFile::readAt(std::uint64_t offset, std::uint64_t length, Bytes& out) {
    out.clear();
    if (!m_file.isOpen() || offset > m_size || length > m_size - offset) return false;
    if (!m_file.seek(static_cast<qint64>(offset))) return false;
    out.resize(static_cast<std::size_t>(length));
    std::uint64_t done = 0;
    while (done < length) {
        const qint64 got = m_file.read(reinterpret_cast<char*>(out.data() + done),
                                       static_cast<qint64>(length - done));
        if (got <= 0) {
            out.clear();
            return false;
        }
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool InputFile::readAll(Bytes& out) { return readAt(0, m_size, out); }

bool ReadWholeFile(const QString& path, Bytes& out) {
    InputFile f;
    if (!f.open(path)) return false;
    return f.readAll(out);
}

}  // namespace platform
