#include "input_file.h"

#include <algorithm>
#include <cstring>
#include <new>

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
    m_windows = std::move(other.m_windows);
    other.m_windows.clear();
    m_buffered = other.m_buffered;
    other.m_buffered = false;
    m_clock = other.m_clock;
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
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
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
    }
    return true;
}

void InputFile::close() {
    if (m_handle) CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
    m_size = 0;
    m_windows.clear();
    m_buffered = false;
}

#else

bool InputFile::open(const std::string& path) {
    close();
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const char* name = path.c_str();
    // Directories, pipes and devices are not files to read icons from; they are refused
    // before opening, which could block (a pipe without a writer) or have effects.
    struct stat info {};
    if (::stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    int fd;
    do {
        fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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

bool InputFile::readDirect(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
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
    m_windows.clear();
    m_buffered = false;
}

#endif

void InputFile::bufferReads() { m_buffered = true; }

bool InputFile::readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out) {
    if (!isOpen() || offset > m_size || length > m_size - offset) return false;
    if (length == 0) return true;
    if (!m_buffered || length > kWindowBytes) return readDirect(offset, length, out);
    Window* window = nullptr;
    Window* last = nullptr;  // the window used last
    for (Window& w : m_windows) {
        if (offset >= w.offset && offset + length <= w.offset + w.length) window = &w;
        if (w.length != 0 && (!last || w.used > last->used)) last = &w;
    }
    if (!window) {
        // A range that runs on past the window last used, or starts just after it, moves that
        // window on: a file read front to back takes one window, not all of them.
        if (last && offset >= last->offset && offset - last->offset < last->length + kWindowBytes) {
            window = last;
        } else if (m_windows.size() < kWindowCount) {
            auto data =
                std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[kWindowBytes]);
            if (!data) return readDirect(offset, length, out);
            m_windows.push_back(Window{0, 0, 0, std::move(data)});
            window = &m_windows.back();
        } else {
            window = &*std::min_element(
                m_windows.begin(), m_windows.end(),
                [](const Window& a, const Window& b) { return a.used < b.used; });
        }
        // From the page the range starts in, unless the range would then not fit.
        std::uint64_t start = offset & ~std::uint64_t{4095};
        if (offset + length > start + kWindowBytes) start = offset;
        const std::uint64_t there = std::min<std::uint64_t>(kWindowBytes, m_size - start);
        window->length = 0;
        // A file cut short since it was opened may still hold the range itself.
        if (!readDirect(start, there, window->data.get())) return readDirect(offset, length, out);
        window->offset = start;
        window->length = there;
    }
    window->used = ++m_clock;
    std::memcpy(out, window->data.get() + (offset - window->offset),
                static_cast<std::size_t>(length));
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
