// Saving without risk to the previous file: everything goes to a temporary file beside the
// target, which replaces the target only when every byte of it was written and is on disk.
// A target that does not exist yet may instead be created directly (NewTarget::Direct).
#pragma once

#include <cstdint>
#include <memory>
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

class SaveBatch;

class SafeSave {
  public:
    // `path` is UTF-8. A symbolic link is followed: the file it leads to is the one replaced.
    // With a batch, a file that is replaced is handed to the batch on commit, which makes it
    // durable together with the batch's others and only then moves it in place.
    explicit SafeSave(const std::string& path, NewTarget newTarget = NewTarget::Safe,
                      SaveBatch* batch = nullptr)
        : m_path(path), m_newTarget(newTarget), m_batch(batch) {}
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
    SaveBatch* m_batch;
    bool m_direct = false;           // writing the target itself, which this save created
    std::string m_target;            // m_path with its links followed
    std::string m_temp;              // the temporary file's name; empty while it has none
    std::uint64_t m_device = 0;      // of the folder written to, on the road beside
    std::int64_t m_targetSize = -1;  // of the file replaced; -1 when there is none
    bool m_putAny = false;           // whether any bytes went to the file yet
#if defined(_WIN32)
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    bool m_open = false;
    std::vector<std::uint8_t> m_buffer;
    bool m_failed = false;
};

// Replacing many files at once without a sync per file, and without giving up what a single
// save promises: at every moment, even after a crash or a power loss, each target holds
// either its old bytes or its new ones, whole. Every new file is written in full under no
// name of its own; the files wait in groups (so that the open files stay few), and each
// group is made durable together (each file system synced once, where a sync per file would
// wait for the disk once per file) before any file of it is moved over its target. A group is
// synced on a thread of the batch's own while the group before it is moved on another and the
// next one is written, and the files replaced are let go on several more: freeing a file's
// blocks can wait for the disk (on a file system that tells the disk of every block freed),
// and a move that freed them itself would wait once per file, in turn. The commit then syncs
// the folders, so that the moves are on disk when it returns. A crash leaves no file of ours
// beside a target but the one, if any, named for its move at that moment (whole, under the
// target's name and a suffix): the others have no name. A target that already holds exactly
// the new bytes is left as it is: there is nothing to replace, and its blocks need not be let
// go and taken anew.
class SaveBatch {
  public:
    // The points of a commit where a crash leaves different things on disk.
    enum class Seam { Written, Durable, Replaced, Released, FoldersSynced };

    // Without a group size one is chosen from how many files the process may open.
    explicit SaveBatch(std::size_t groupSize = 0);
    // What was not committed is dropped: those targets keep their old bytes. Groups already
    // on their way are still replaced, and everything the batch's threads do is done.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Replaces every target still waiting, and returns once every file replaced is let go.
    // False when any of the batch's targets could not be replaced, since it was made; those
    // keep their old bytes and are named by failed().
    bool commit();
    // Complete once commit() returned.
    const std::vector<std::string>& failed() const { return m_failed; }

    // For tests: called at each seam of a commit (Replaced once per target moved in place,
    // Released once per file replaced that was let go), on whichever of the batch's threads
    // passes it, never on two at once.
    void (*onSeam)(Seam, void* context) = nullptr;
    void* seamContext = nullptr;

  private:
    friend class SafeSave;
    struct Waiting {
        int fd = -1;
        std::string temp;          // empty while the file has no name
        std::string target;        // links followed
        std::uint64_t device = 0;  // the file system's, to sync each file system once
    };
    class Helpers;
    // Takes the open, fully written file; false when it cannot wait (then it is dropped).
    bool add(Waiting waiting);
    // The waiting files go to be replaced, on the batch's thread when it can be had.
    void handOver();
    // Makes the group durable and moves each of its files over its target.
    void replace(std::vector<Waiting>& group);
    void sync(std::vector<Waiting>& group);
    void move(std::vector<Waiting>& group);
    void seam(Seam s);
    void fail(const std::string& target);
    void drop(Waiting& w);
    std::size_t m_groupSize;
    std::vector<Waiting> m_waiting;
    std::vector<std::string> m_folders;  // moved into since the last commit
    std::vector<std::string> m_failed;
    std::unique_ptr<Helpers> m_helpers;
};

// A write past the process's file-size limit then fails like any other write, instead of
// ending the process with SIGXFSZ. Every SafeSave does this when it opens.
void IgnoreFileSizeSignal();

}  // namespace platform
