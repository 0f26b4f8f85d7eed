// Read-only access to a file by ranges, every range checked against the file's real size.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class InputFile {
  public:
    // Opens read-only. Fails for directories, missing or unreadable files and names the
    // system cannot take (too long), never opening some other, truncated name.
    bool open(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    std::uint64_t size() const { return m_size; }

    // Reads exactly length bytes at offset into out; false when the range is not all there.
    bool readAt(std::uint64_t offset, std::uint64_t length, Bytes& out);
    // The whole file; false on a read error.
    bool readAll(Bytes& out);
    void close() { m_file.close(); }

  private:
    QFile m_file;
    std::uint64_t m_size = 0;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const QString& path, Bytes& out);

}  // namespace platform
