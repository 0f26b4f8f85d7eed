// Read-only access to a file by ranges, every range checked against the file's real size.
// A file is opened and checked once; each range is one positioned read, unless the reader
// asks for a few windows of the file to serve its many small ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class InputFile {
  public:
    InputFile();
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens read-only. Fails for directories, missing or unreadable files and names the
    // system cannot take (too long), never opening some other, truncated name. The path is
    // UTF-8.
    bool open(const std::string& path);
    bool isOpen() const;
    std::uint64_t size() const { return m_size; }

    // Reads exactly length bytes at offset into out; false when the range is not all there.
    bool readAt(std::uint64_t offset, std::uint64_t length, Bytes& out);
    // The same into memory of the caller's, which must hold length bytes.
    bool readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out);
    // The whole file; false on a read error.
    bool readAll(Bytes& out);
    // Later ranges of up to 64 KiB are served through a few 64 KiB windows of the file, each
    // filled by one read: a file read all over in small pieces costs a read per window, and
    // the memory touched stays the same small amount whatever the file's size.
    void bufferReads();
    void close();

  private:
#ifdef _WIN32
    void* m_handle = nullptr;  // a HANDLE; null when closed
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
    struct Window {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;  // 0: holds nothing
        std::uint64_t used = 0;    // the clock at its last use; the least recent is refilled
        std::unique_ptr<std::uint8_t[]> data;
    };
    static constexpr std::uint64_t kWindowBytes = 64 * 1024;
    static constexpr std::size_t kWindowCount = 4;
    bool readDirect(std::uint64_t offset, std::uint64_t length, std::uint8_t* out);
    std::vector<Window> m_windows;
    bool m_buffered = false;
    std::uint64_t m_clock = 0;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, Bytes& out);

}  // namespace platform
