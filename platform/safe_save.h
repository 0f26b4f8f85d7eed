// Saving without risk to the previous file: everything goes to a temporary file beside the
// target, which replaces the target only when every byte of it was written and is on disk.
// A target that does not exist yet may instead be created directly (NewTarget::Direct).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// How a save treats a target that does not exist yet. A file that is replaced always goes
// the temporary-file road and is on disk before the commit returns: its previous content
// depends on that.
enum class NewTarget {
    // Written beside and moved in place once on disk, so nothing of it shows before it is
    // complete, even when the process dies half-way. For saves a user waits for.
    Safe,
    // Created under its own name, exclusively, and left to the system to write out in its
    // own time; removed again when a write fails. For exports of many files, where a sync
    // per file costs more than all the rest of the work.
    Direct,
};

class SafeSave {
  public:
    // `path` is UTF-8. A symbolic link is followed: the file it leads to is the one replaced.
    explicit SafeSave(const std::string& path, NewTarget newTarget = NewTarget::Safe)
        : m_path(path), m_newTarget(newTarget) {}
    ~SafeSave() { cancel(); }
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Opens the temporary file, or the new target itself on the direct road. A read-only
    // target counts as one that cannot be created, as truncating it would; a pipe, a device
    // or a folder under the name cannot be saved to.
    bool open();
    // False once any write failed; later writes and the commit then fail too.
    bool write(std::span<const std::uint8_t> bytes);
    bool writeZeros(std::uint64_t count);
    // Replaces the target with what was written. False when any write, the flush to disk or
    // the replacement failed; the target is then as it was and the temporary file is gone.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    const std::string& path() const { return m_path; }

  private:
    bool drain();
    bool put(std::span<const std::uint8_t> bytes);
    bool openDirect();
    bool openBeside();
    void closeFile();
    // The end of a commit: done when it succeeded, else everything written is dropped.
    bool settle(bool committed);

    std::string m_path;
    NewTarget m_newTarget;
    bool m_direct = false;  // writing the target itself, which this save created
    std::string m_target;   // m_path with its links followed
    std::string m_temp;     // the temporary file's name; empty while it has none
#if defined(_WIN32)
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    bool m_open = false;
    std::vector<std::uint8_t> m_buffer;
    bool m_failed = false;
};

// A write past the process's file-size limit then fails like any other write, instead of
// ending the process with SIGXFSZ. Every SafeSave does this when it opens.
void IgnoreFileSizeSignal();

}  // namespace platform
