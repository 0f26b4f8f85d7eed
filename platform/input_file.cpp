#include "input_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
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
    m_handle = other.m_handle;
    other.m_handle = nullptr;
#else
    m_fd = other.m_fd;
    other.m_fd = -1;
#endif
    m_size = other.m_size;
    other.m_size = 0;
    m_folder = other.m_folder;
    m_pages = std::move(other.m_pages);
    other.m_pages.clear();
    m_pageData = std::move(other.m_pageData);
    m_buffered = other.m_buffered;
    other.m_buffered = false;
    m_clock = other.m_clock;
    m_bytesRead = other.m_bytesRead;
    return *this;
}

#ifdef _WIN32

namespace {

// The wide-character name the system takes; empty when the UTF-8 is not valid, so that
// no other name is ever opened in its place.
std::wstring WideName(const std::string& utf8) {
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(utf8.size());
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), n) !=
        n)
        return {};
    return wide;
}

}  // namespace

bool InputFile::open(const std::string& path) {
    close();
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::wstring name = WideName(path);
    if (name.empty()) return false;
    // Directories are not files to read icons from; they are refused before opening.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        m_folder = true;
        return false;
    }
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // What was opened must be a file on a disk: pipes and devices (CON, NUL) are refused.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return false;
    }
    m_handle = file;
    m_size = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    return true;
}

bool InputFile::isOpen() const { return m_handle != nullptr; }

bool InputFile::readDirect(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    // Positioned reads: on a handle opened for plain reading the OVERLAPPED structure only
    // gives the offset, and the call returns when the bytes are there.
    constexpr std::uint64_t kMaxRead = 1u << 30;
    std::uint64_t done = 0;
    while (done < length) {
        const std::uint64_t at = offset + done;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD want = static_cast<DWORD>(std::min(length - done, kMaxRead));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), out + done, want, &got, &where) || got == 0)
            return false;
        done += got;
        m_bytesRead += got;
    }
    return true;
}

bool InputFile::readPages(std::uint64_t first, const std::size_t* slots, std::size_t count) {
    const std::uint64_t offset = first * kPageBytes;
    if (offset >= m_size) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + i * kPageBytes;
        if (at >= m_size) break;
        if (!readDirect(at, std::min(kPageBytes, m_size - at), slotData(slots[i]))) return false;
    }
    return true;
}

void InputFile::close() {
    if (m_handle) CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
    m_size = 0;
    m_folder = false;
    m_pages.clear();
    m_pageData.reset();
    m_buffered = false;
}

#else

namespace {

int OpenReading(const char* name) {
    int fd;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

bool InputFile::open(const std::string& path) {
    close();
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const char* name = path.c_str();
    // Directories, pipes and devices are not files to read icons from. Opened without
    // blocking and without becoming the controlling terminal, a pipe without a writer or a
    // terminal costs nothing; one look at what was opened then refuses them and gives the
    // size, and it is the file that is read, whatever the name leads to by then.
    const int fd = OpenReading(name);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        m_folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return false;
    }
    if (fd < 0) return false;
    m_fd = fd;
    m_size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

bool InputFile::isOpen() const { return m_fd >= 0; }

bool InputFile::readDirect(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, static_cast<std::size_t>(length - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::uint64_t>(got);
        m_bytesRead += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool InputFile::readPages(std::uint64_t first, const std::size_t* slots, std::size_t count) {
    const std::uint64_t offset = first * kPageBytes;
    if (offset >= m_size) return false;
    const std::uint64_t want = std::min<std::uint64_t>(count * kPageBytes, m_size - offset);
    iovec parts[kPageCount];
    for (std::size_t i = 0; i < count; ++i) parts[i] = {slotData(slots[i]), kPageBytes};
    std::uint64_t done = 0;
    while (done < want) {
        // Past a short read, on from the part it stopped in.
        const std::size_t part = static_cast<std::size_t>(done / kPageBytes);
        const std::size_t into = static_cast<std::size_t>(done % kPageBytes);
        iovec rest[kPageCount];
        std::size_t n = 0;
        for (std::size_t i = part; i < count; ++i) rest[n++] = parts[i];
        rest[0].iov_base = static_cast<std::uint8_t*>(rest[0].iov_base) + into;
        rest[0].iov_len -= into;
        const ssize_t got =
            ::preadv(m_fd, rest, static_cast<int>(n), static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::uint64_t>(got);
        m_bytesRead += static_cast<std::uint64_t>(got);
    }
    return true;
}

void InputFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_folder = false;
    m_pages.clear();
    m_pageData.reset();
    m_buffered = false;
}

#endif

void InputFile::bufferReads() { m_buffered = true; }

// A page may lie in any of the few slots of its set: a look-up scans those alone.
std::size_t InputFile::slotOf(std::uint64_t page) const {
    const std::size_t set = static_cast<std::size_t>(page % kSets) * kWays;
    for (std::size_t s = set; s < set + kWays; ++s) {
        if (m_pages[s].number == page) return s;
    }
    return kPageCount;
}

std::size_t InputFile::leastRecentSlot(std::uint64_t page) const {
    const std::size_t set = static_cast<std::size_t>(page % kSets) * kWays;
    std::size_t least = set;
    for (std::size_t s = set + 1; s < set + kWays; ++s) {
        if (m_pages[s].used < m_pages[least].used) least = s;
    }
    return least;
}

bool InputFile::readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    if (!isOpen() || offset > m_size || length > m_size - offset) return false;
    if (length == 0) return true;
    if (!m_buffered || length > kDirectBytes) return readDirect(offset, length, out);
    if (!m_pageData) {
        m_pageData.reset(new (std::nothrow) std::uint8_t[kPageCount * kPageBytes]);
        if (!m_pageData) return readDirect(offset, length, out);
        m_pages.assign(kPageCount, Page{});
    }
    const std::uint64_t first = offset / kPageBytes;
    const std::size_t count =
        static_cast<std::size_t>((offset + length - 1) / kPageBytes - first + 1);
    // The slot of each page of the range; the ones held are marked used first, so that
    // filling the others never takes them.
    constexpr std::size_t kMost = kDirectBytes / kPageBytes + 1;
    std::size_t slots[kMost];
    bool held[kMost];
    for (std::size_t i = 0; i < count; ++i) {
        slots[i] = slotOf(first + i);
        held[i] = slots[i] < kPageCount;
        if (held[i]) m_pages[slots[i]].used = ++m_clock;
    }
    // Each run of missing pages in one read.
    for (std::size_t i = 0; i < count;) {
        if (held[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        for (; end < count && !held[end]; ++end) {
            slots[end] = leastRecentSlot(first + end);
            m_pages[slots[end]] = Page{~std::uint64_t{0}, ++m_clock};
        }
        // A file cut short since it was opened may still hold the range itself.
        if (!readPages(first + i, slots + i, end - i)) return readDirect(offset, length, out);
        for (std::size_t k = i; k < end; ++k) m_pages[slots[k]].number = first + k;
        i = end;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t page = (first + i) * kPageBytes;
        const std::uint64_t from = std::max(offset, page);
        const std::uint64_t to = std::min(offset + length, page + kPageBytes);
        std::memcpy(out + (from - offset), slotData(slots[i]) + (from - page),
                    static_cast<std::size_t>(to - from));
    }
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

bool ReadWholeFile(const std::string& path, Bytes& out) {
    InputFile f;
    if (!f.open(path)) return false;
    return f.readAll(out);
}

}  // namespace platform
