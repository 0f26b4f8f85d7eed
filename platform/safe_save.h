// Saving without risk to the previous file: everything goes to a temporary file beside the
// target, which replaces the target only when all of it was written.
#pragma once

#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <span>

namespace platform {

class SafeSave {
  public:
    explicit SafeSave(const QString& path) : m_file(path) {}
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Opens the temporary file. A read-only target counts as one that cannot be created, as
    // truncating it would.
    bool open();
    bool write(std::span<const std::uint8_t> bytes);
    bool writeZeros(std::uint64_t count);
    // Replaces the target with what was written. False when any write or the replacement
    // failed; the target is then as it was and the temporary file is gone.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    QString path() const { return m_file.fileName(); }

  private:
    QSaveFile m_file;
};

}  // namespace platform
