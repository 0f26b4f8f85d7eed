#include "input_file.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <new>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

InputFile::InputFile() = default;
InputFile::~InputFile() { close(); }

InputFile::InputFile(InputFile&& other) noexcept { *this = std::move(other); }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this == &other) return *this;
    close();
#ifdef _WIN32
    m_file = std::move(other.m_file);
#else
    m_fd = other.m_fd;
    other.m_fd = -1;
#endif
    m_size = other.m_size;
    other.m_size = 0;
    m_preloaded = std::move(other.m_preloaded);
    m_isPreloaded = other.m_isPreloaded;
    other.m_isPreloaded = false;
    return *this;
}

#ifdef _WIN32

bool InputFile::open(const QString& path) {
    close();
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    // Directories, pipes and devices are not files to read icons from; they are refused
    // before opening, which could block (a pipe without a writer) or have effects.
    if (!QFileInfo(path).isFile()) return false;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file->isSequential())
        return false;
    const qint64 s = file->size();
    m_size = s > 0 ? static_cast<std::uint64_t>(s) : 0;
    m_file = std::move(file);
    return true;
}

bool InputFile::isOpen() const { return m_file && m_file->isOpen(); }

bool InputFile::readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    if (!isOpen() || offset > m_size || length > m_size - offset) return false;
    if (m_isPreloaded) {
        if (length > 0)
            std::memcpy(out, m_preloaded.get() + offset, static_cast<std::size_t>(length));
        return true;
    }
    if (!m_file->seek(static_cast<qint64>(offset))) return false;
    std::uint64_t done = 0;
    while (done < length) {
        const qint64 got =
            m_file->read(reinterpret_cast<char*>(out + done), static_cast<qint64>(length - done));
        if (got <= 0) return false;
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

void InputFile::close() {
    m_file.reset();
    m_size = 0;
    m_preloaded.reset();
    m_isPreloaded = false;
}

#else

bool InputFile::open(const QString& path) {
    close();
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    const QByteArray name = QFile::encodeName(path);
    // Directories, pipes and devices are not files to read icons from; they are refused
    // before opening, which could block (a pipe without a writer) or have effects.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // What was opened is checked too: the name may have been replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

bool InputFile::isOpen() const { return m_fd >= 0; }

bool InputFile::readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    if (m_fd < 0 || offset > m_size || length > m_size - offset) return false;
    if (m_isPreloaded) {
        if (length > 0)
            std::memcpy(out, m_preloaded.get() + offset, static_cast<std::size_t>(length));
        return true;
    }
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, static_cast<std::size_t>(length - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

void InputFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_preloaded.reset();
    m_isPreloaded = false;
}

#endif

bool InputFile::preload(std::uint64_t maxBytes) {
    if (m_isPreloaded) return true;
    if (!isOpen() || m_size > maxBytes) return false;
    std::unique_ptr<std::uint8_t[]> all(new (std::nothrow) std::uint8_t[m_size ? m_size : 1]);
    if (!all || (m_size > 0 && !readInto(0, m_size, all.get()))) return false;
    m_preloaded = std::move(all);
    m_isPreloaded = true;
    return true;
}

bool InputFile::readAt(std::uint64_t offset, std::uint64_t length, Bytes& out) {
    out.clear();
    if (!isOpen() || offset > m_size || length > m_size - offset) return false;
    out.resize(static_cast<std::size_t>(length));
    if (length == 0) return true;
    if (!readInto(offset, length, out.data())) {
        out.clear();
        return false;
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
