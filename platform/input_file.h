// Read-only access to a file by ranges, every range checked against the file's real size.
// A file is opened and checked once; each range is one positioned read, with no buffer
// of its own in between.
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
    // Reads the whole file into memory when it is at most maxBytes long, and serves every
    // later range from there: one read instead of one per range for a file read all over.
    // False (nothing kept) when the file is longer or cannot be read.
    bool preload(std::uint64_t maxBytes);
    void close();

  private:
#ifdef _WIN32
    void* m_handle = nullptr;  // a HANDLE; null when closed
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
    std::unique_ptr<std::uint8_t[]> m_preloaded;  // m_size bytes, not zero-filled first
    bool m_isPreloaded = false;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, Bytes& out);

}  // namespace platform
