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
    // Whether the last open failed because the name is a folder: the caller can read the
    // folder's files without looking at the name again.
    bool isFolder() const { return m_folder; }
    std::uint64_t size() const { return m_size; }

    // Reads exactly length bytes at offset into out; false when the range is not all there.
    bool readAt(std::uint64_t offset, std::uint64_t length, Bytes& out);
    // The same into memory of the caller's, which must hold length bytes.
    bool readInto(std::uint64_t offset, std::uint64_t length, std::uint8_t* out);
    // The whole file; false on a read error.
    bool readAll(Bytes& out);
    // Later ranges of up to 64 KiB are served through a small cache of the file's pages:
    // each page a range needs is read once while it stays among the most recently used,
    // the missing pages of a range in one read, and no page a range does not touch is read,
    // whichever way the ranges move through the file. The memory touched stays the same
    // small amount whatever the file's size.
    void bufferReads();
    void close();
    // The bytes taken from the file so far, by all reads.
    std::uint64_t bytesRead() const { return m_bytesRead; }

  private:
#ifdef _WIN32
    void* m_handle = nullptr;  // a HANDLE; null when closed
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
    bool m_folder = false;
    static constexpr std::uint64_t kPageBytes = 4096;
    // Sets of a few slots each: a range's pages fall in successive sets, and with no more
    // than two of its pages in a set the ones it holds are never taken for the others.
    static constexpr std::size_t kSets = 16;
    static constexpr std::size_t kWays = 4;
    static constexpr std::size_t kPageCount = kSets * kWays;
    // Larger ranges are read directly: they would push out many small ones.
    static constexpr std::uint64_t kDirectBytes = 64 * 1024;
    struct Page {
        std::uint64_t number = ~std::uint64_t{0};  // the file's page held; all ones: none
        std::uint64_t used = 0;  // the clock at its last use; the least recent is reused
    };
    bool readDirect(std::uint64_t offset, std::uint64_t length, std::uint8_t* out);
    // Reads the file's pages from `first` on into the slots given, one read for all.
    bool readPages(std::uint64_t first, const std::size_t* slots, std::size_t count);
    std::uint8_t* slotData(std::size_t slot) { return m_pageData.get() + slot * kPageBytes; }
    std::size_t slotOf(std::uint64_t page) const;  // kPageCount when not held
    std::size_t leastRecentSlot(std::uint64_t page) const;
    std::vector<Page> m_pages;
    std::unique_ptr<std::uint8_t[]> m_pageData;  // kPageCount pages once buffering starts
    bool m_buffered = false;
    std::uint64_t m_clock = 0;
    std::uint64_t m_bytesRead = 0;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, Bytes& out);

}  // namespace platform
