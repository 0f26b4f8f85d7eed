#include "safe_save.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#if defined(_WIN32)
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Our own buffer in front of an unbuffered file: every write to the system is one whose
// result we see. (A buffered QSaveFile flushes its last part only in commit, and Qt 6.4
// reports that commit as a success even when the flush failed.)
constexpr std::size_t kChunk = 64 * 1024;

// Pushes the file's data to the disk; file systems that cannot sync say so with EINVAL and
// count as synced, every other failure (EIO, ENOSPC, EDQUOT on network or delayed-allocation
// file systems) means the data may not be there.
bool SyncToDisk(int fd) {
    if (fd < 0) return false;
#if defined(_WIN32)
    return _commit(fd) == 0;
#else
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
#endif
}

}  // namespace

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    // Only the default action, which ends the process, is replaced: a handler the program
    // set up itself stays.
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
    }
#endif
}

bool SafeSave::open() {
    IgnoreFileSizeSignal();
    m_failed = false;
    m_buffer.clear();
    const QFileInfo target(m_file.fileName());
    if (target.exists() && !target.isWritable()) return false;
    // A pipe, a device or a folder under the name would be replaced by a plain file and the
    // save reported done; such a target cannot be saved to.
    if (target.exists() && !target.isFile()) return false;
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SafeSave::put(std::span<const std::uint8_t> bytes) {
    if (m_failed || !m_file.isOpen()) return false;
    if (bytes.empty()) return true;
    const auto size = static_cast<qint64>(bytes.size());
    if (m_file.write(reinterpret_cast<const char*>(bytes.data()), size) != size ||
        m_file.error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}

bool SafeSave::drain() {
    const bool ok = put(m_buffer);
    m_buffer.clear();
    return ok;
}

bool SafeSave::write(std::span<const std::uint8_t> bytes) {
    if (m_failed || !m_file.isOpen()) return false;
    if (m_buffer.size() + bytes.size() > kChunk && !drain()) return false;
    if (bytes.size() >= kChunk) return put(bytes);
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return true;
}

bool SafeSave::writeZeros(std::uint64_t count) {
    static const std::array<std::uint8_t, 4096> zeros{};
    while (count > 0) {
        const std::uint64_t chunk = std::min<std::uint64_t>(count, zeros.size());
        if (!write(std::span(zeros).first(chunk))) return false;
        count -= chunk;
    }
    return true;
}

bool SafeSave::commit() {
    if (!m_file.isOpen()) return false;
    bool ok = drain() && m_file.flush() && m_file.error() == QFileDevice::NoError &&
              SyncToDisk(m_file.handle());
    ok = ok && m_file.commit();
    if (!ok) cancel();
    return ok;
}

void SafeSave::cancel() {
    m_buffer.clear();
    m_failed = true;
    if (!m_file.isOpen()) return;
    m_file.cancelWriting();
    m_file.commit();  // with writing cancelled this only removes the temporary file
}

}  // namespace platform
