#include "safe_save.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace platform {
namespace {

// Our own buffer in front of the unbuffered file: every write to the system is one whose
// result we see, the last one included.
constexpr std::size_t kChunk = 64 * 1024;

// A name for a temporary file beside the target that no other save of this or another
// process picks at the same moment; a clash is still possible and the caller retries.
std::string TempName(const std::string& target) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t n = counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
#if defined(_WIN32)
    n ^= static_cast<std::uint64_t>(GetCurrentProcessId()) << 20;
#else
    n ^= static_cast<std::uint64_t>(::getpid()) << 20;
#endif
    n ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = target + '.';
    for (int i = 0; i < 8; ++i, n /= 36) name += kDigits[n % 36];
    return name;
}

constexpr int kNameTries = 64;

#if defined(_WIN32)

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        out.data(), n);
    return out;
}

void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

#else

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// The file a chain of symbolic links ends at, even when that file does not exist yet; the
// path itself when it is no link or the chain does not end.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const auto slash = at.rfind('/');
            if (slash != std::string::npos) link = at.substr(0, slash + 1) + link;
        }
        at = link;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Pushes the file's data to the disk; file systems that cannot sync say so with EINVAL and
// count as synced, every other failure (EIO, ENOSPC, EDQUOT on network or delayed-allocation
// file systems) means the data may not be there.
bool SyncToDisk(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

// Whether the file at path holds exactly these bytes, read back whole.
bool HoldsExactly(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    std::vector<std::uint8_t> have(bytes.size() + 1);
    std::size_t got = 0;
    while (got < have.size()) {
        const ssize_t n = ::read(fd, have.data() + got, have.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == bytes.size() && std::equal(bytes.begin(), bytes.end(), have.begin());
}

#ifdef O_TMPFILE
// An unnamed file leaves nothing behind when the process dies half-way; it gets a name only
// through /proc, so without /proc the named road is taken.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the unnamed file a name beside the target; empty when it cannot.
std::string NameUnnamedFile(int fd, const std::string& target) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (int i = 0; i < kNameTries; ++i) {
        std::string name = TempName(target);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST) break;
    }
    return {};
}
#endif

#endif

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

#if defined(_WIN32)

bool SafeSave::open() {
    cancel();
    m_failed = false;
    if (m_newTarget == NewTarget::Direct && openDirect()) return true;
    return openBeside();
}

bool SafeSave::openDirect() {
    const HANDLE h = CreateFileW(Wide(m_path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // A device name (NUL, COM1) opens the device, which is no file of ours to remove.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return false;
    }
    m_handle = h;
    m_target = m_path;
    m_direct = m_open = true;
    return true;
}

bool SafeSave::openBeside() {
    m_target = m_path;
    const std::wstring target = Wide(m_target);
    if (target.empty()) return false;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes &
         (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    for (int i = 0; i < kNameTries; ++i) {
        std::string name = TempName(m_target);
        const HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            m_handle = h;
            m_temp = std::move(name);
            m_open = true;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return false;
}

bool SafeSave::put(std::span<const std::uint8_t> bytes) {
    if (m_failed || !m_open) return false;
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(m_handle, bytes.data(), want, &done, nullptr) || done == 0) {
            m_failed = true;
            return false;
        }
        bytes = bytes.subspan(done);
    }
    return true;
}

void SafeSave::closeFile() {
    if (m_handle) CloseHandle(m_handle);
    m_handle = nullptr;
}

bool SafeSave::commit() {
    if (!m_open) return false;
    bool ok = drain() && (m_direct || FlushFileBuffers(m_handle));
    ok = CloseHandle(m_handle) && ok;
    m_handle = nullptr;
    ok = ok && (m_direct || MoveFileExW(Wide(m_temp).c_str(), Wide(m_target).c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    return settle(ok);
}

// Each save of a batch is committed on its own here: the system offers no way to flush
// many files at once that is cheaper than flushing each.
class SaveBatch::Helpers {};
SaveBatch::SaveBatch(std::size_t groupSize) : m_groupSize(groupSize ? groupSize : 1) {}
SaveBatch::~SaveBatch() = default;
void SaveBatch::drop(Waiting&) {}
bool SaveBatch::add(Waiting) { return true; }
bool SaveBatch::commit() { return m_failed.empty(); }

#else

bool SafeSave::open() {
    IgnoreFileSizeSignal();
    cancel();
    m_failed = false;
    m_putAny = false;
    m_targetSize = -1;
    if (m_newTarget == NewTarget::Direct && openDirect()) return true;
    return openBeside();
}

// Only a name under which nothing stands is created: a file, a link or anything else there,
// also one that appeared a moment ago, makes the save take the road beside it.
bool SafeSave::openDirect() {
    m_fd = ::open(m_path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0) return false;
    m_target = m_path;
    m_direct = m_open = true;
    return true;
}

bool SafeSave::openBeside() {
    // The name itself first: most are no link, and need no second look.
    struct stat st {};
    bool exists = ::lstat(m_path.c_str(), &st) == 0;
    m_target = m_path;
    if (exists && S_ISLNK(st.st_mode)) {
        m_target = FollowLinks(m_path);
        exists = ::stat(m_target.c_str(), &st) == 0;
    }
    if (exists && (!S_ISREG(st.st_mode) || ::access(m_target.c_str(), W_OK) != 0)) return false;
    m_device = exists ? static_cast<std::uint64_t>(st.st_dev) : 0;
    m_targetSize = exists ? static_cast<std::int64_t>(st.st_size) : -1;
    // Until it has the previous file's permissions the new one is the owner's alone.
    const mode_t mode = exists ? 0600 : 0666;
#ifdef O_TMPFILE
    if (CanNameUnnamedFiles())
        m_fd = ::open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
    for (int i = 0; m_fd < 0 && i < kNameTries; ++i) {
        std::string name = TempName(m_target);
        m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd >= 0)
            m_temp = std::move(name);
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) return false;
    m_open = true;
    if (exists && ::fchmod(m_fd, st.st_mode & 0777) != 0) {
        cancel();
        return false;
    }
    return true;
}

bool SafeSave::put(std::span<const std::uint8_t> bytes) {
    if (m_failed || !m_open) return false;
    m_putAny = m_putAny || !bytes.empty();
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

void SafeSave::closeFile() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool SafeSave::commit() {
    if (!m_open) return false;
    if (m_batch && !m_direct) {
        if (!m_putAny && m_targetSize >= 0 &&
            static_cast<std::uint64_t>(m_targetSize) == m_buffer.size() &&
            HoldsExactly(m_target, m_buffer)) {
            cancel();
            return true;
        }
        // Written in full now; the batch makes it durable and moves it in place.
        if (!drain()) return settle(false);
        SaveBatch::Waiting waiting{m_fd, std::move(m_temp), m_target, m_device};
        m_fd = -1;
        m_temp.clear();
        m_open = false;
        return m_batch->add(std::move(waiting));
    }
    bool ok = drain() && (m_direct || SyncToDisk(m_fd));
#ifdef O_TMPFILE
    if (ok && !m_direct && m_temp.empty()) {
        m_temp = NameUnnamedFile(m_fd, m_target);
        ok = !m_temp.empty();
    }
#endif
    // A file system that writes back only at close (NFS) reports a failed write here.
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
    ok = ok && (m_direct || ::rename(m_temp.c_str(), m_target.c_str()) == 0);
    return settle(ok);
}

// Only the data and what reading it back needs (the size, where the blocks lie) is pushed.
static bool SyncData(int fd) {
#if defined(__linux__)
    int rc;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EINVAL || errno == EROFS;
#else
    return SyncToDisk(fd);
#endif
}

// The batch's threads: one that syncs each group while the group before it is moved in place
// by another, and the next one written, and several that let go of the files replaced. The
// last close of a replaced file is where the system frees its blocks, and where the disk is
// told of every block freed that waits for the disk once per file; on threads of their own
// those waits overlap each other and the rest of the export, where inside the move they would
// come one after another (the folder stays locked while a move frees the file it replaces).
class SaveBatch::Helpers {
  public:
    explicit Helpers(SaveBatch& batch) : m_batch(batch) {}
    ~Helpers() {
        finishReplacing();
        finishReleasing();
    }

    // Hands the group to the syncing thread, waiting while another group waits for it; false
    // when no thread can be had, and the caller replaces the group itself.
    bool replace(std::vector<Waiting>& group) {
        std::unique_lock<std::mutex> hold(m_lock);
        if (!m_syncer.joinable() && !m_threadsFailed) {
            try {
                m_syncer = std::thread([this] { syncGroups(); });
                m_mover = std::thread([this] { moveGroups(); });
            } catch (const std::system_error&) {
                m_threadsFailed = true;  // a syncer without a mover moves the groups itself
            }
        }
        if (!m_syncer.joinable()) return false;
        m_toSync.taken.wait(hold, [this] { return m_toSync.groups.empty(); });
        m_toSync.groups.push_back(std::move(group));
        m_toSync.ready.notify_one();
        return true;
    }

    // Lets go of the open file replaced, on a thread of its own when one can be had; waits
    // while too many wait, so that the open files stay few.
    void release(int fd) {
        std::unique_lock<std::mutex> hold(m_lock);
        // One thread more whenever those there fall behind: where letting go is quick one
        // keeps up, and more would only take turns with the moves at the file system's locks;
        // where each waits for the disk, several wait at once.
        if (m_releasers.size() < kReleasers && !m_releasersFailed &&
            m_files.size() >= kFilesBehind * m_releasers.size()) {
            try {
                m_releasers.emplace_back([this] { releaseFiles(); });
            } catch (const std::system_error&) {
                m_releasersFailed = true;
            }
        }
        if (m_releasers.empty()) {
            hold.unlock();
            letGo(fd);
            return;
        }
        m_fileTaken.wait(hold, [this] { return m_files.size() < 2 * m_batch.m_groupSize; });
        m_files.push_back(fd);
        m_fileReady.notify_one();
    }

    // Returns once every group handed over is replaced; the syncing and moving threads end.
    void finishReplacing() {
        finish(m_toSync.ends, m_toSync.ready, m_syncer);
        finish(m_toMove.ends, m_toMove.ready, m_mover);
    }
    // Returns once every file handed over is let go; the releasing threads end.
    void finishReleasing() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_releasingEnds = true;
        }
        m_fileReady.notify_all();
        for (std::thread& t : m_releasers) t.join();
        m_releasers.clear();
        std::lock_guard<std::mutex> hold(m_lock);
        m_releasingEnds = false;
    }

    void seam(Seam s) {
        std::lock_guard<std::mutex> hold(m_seamLock);
        if (m_batch.onSeam) m_batch.onSeam(s, m_batch.seamContext);
    }

    void fail(const std::string& target) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_batch.m_failed.push_back(target);
    }

  private:
    // Enough to keep a disk that is told of freed blocks busy.
    static constexpr std::size_t kReleasers = 8;
    static constexpr std::size_t kFilesBehind = 8;

    // Groups on their way to a thread: at most one waits.
    struct Lane {
        std::deque<std::vector<Waiting> > groups;
        std::condition_variable ready;  // for the thread taking them
        std::condition_variable taken;  // for the one handing them over
        bool ends = false;
    };

    void finish(bool& ends, std::condition_variable& ready, std::thread& thread) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ends = true;
        }
        ready.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard<std::mutex> hold(m_lock);
        ends = false;
    }

    // The next group of the lane, or false once the lane ends and is empty.
    bool take(Lane& lane, std::unique_lock<std::mutex>& hold, std::vector<Waiting>& group) {
        lane.ready.wait(hold, [&lane] { return lane.ends || !lane.groups.empty(); });
        if (lane.groups.empty()) return false;
        group = std::move(lane.groups.front());
        lane.groups.pop_front();
        lane.taken.notify_one();
        return true;
    }

    void syncGroups() {
        std::unique_lock<std::mutex> hold(m_lock);
        std::vector<Waiting> group;
        while (take(m_toSync, hold, group)) {
            hold.unlock();
            m_batch.sync(group);
            hold.lock();
            if (!m_mover.joinable()) {
                hold.unlock();
                m_batch.move(group);
                hold.lock();
                continue;
            }
            m_toMove.taken.wait(hold, [this] { return m_toMove.groups.empty(); });
            m_toMove.groups.push_back(std::move(group));
            m_toMove.ready.notify_one();
        }
    }

    void moveGroups() {
        std::unique_lock<std::mutex> hold(m_lock);
        std::vector<Waiting> group;
        while (take(m_toMove, hold, group)) {
            hold.unlock();
            m_batch.move(group);
            hold.lock();
        }
    }

    void releaseFiles() {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_fileReady.wait(hold, [this] { return m_releasingEnds || !m_files.empty(); });
            if (m_files.empty()) return;
            const int fd = m_files.front();
            m_files.pop_front();
            m_fileTaken.notify_one();
            hold.unlock();
            letGo(fd);
            hold.lock();
        }
    }

    void letGo(int fd) {
        ::close(fd);
        seam(Seam::Released);
    }

    SaveBatch& m_batch;
    std::mutex m_lock;
    std::mutex m_seamLock;
    Lane m_toSync;
    Lane m_toMove;
    std::condition_variable m_fileReady;  // for the releasing threads
    std::condition_variable m_fileTaken;  // for the moving thread
    std::deque<int> m_files;
    std::thread m_syncer;
    std::thread m_mover;
    std::vector<std::thread> m_releasers;
    bool m_threadsFailed = false;
    bool m_releasersFailed = false;
    bool m_releasingEnds = false;
};

// At most five groups are open at once (one written, one synced and one moved, and one
// waiting for each of those two) and two groups' worth of replaced files wait to be let go:
// together no more than half of the files the process may open, so that its own files can
// still be opened.
static std::size_t GroupSizeFor(std::size_t asked) {
    if (asked) return asked;
    struct rlimit limit {};
    const rlim_t open = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    return static_cast<std::size_t>(std::clamp<rlim_t>(open / 16, 4, 256));
}

SaveBatch::SaveBatch(std::size_t groupSize)
    : m_groupSize(GroupSizeFor(groupSize)), m_helpers(std::make_unique<Helpers>(*this)) {}

SaveBatch::~SaveBatch() {
    for (Waiting& w : m_waiting) drop(w);
    m_helpers->finishReplacing();
    m_helpers->finishReleasing();
}

void SaveBatch::seam(Seam s) { m_helpers->seam(s); }
void SaveBatch::fail(const std::string& target) { m_helpers->fail(target); }

void SaveBatch::drop(Waiting& w) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    if (!w.temp.empty()) RemoveFile(w.temp);
    w.temp.clear();
}

bool SaveBatch::add(Waiting waiting) {
    m_waiting.push_back(std::move(waiting));
    if (m_waiting.size() >= m_groupSize) handOver();
    return true;
}

void SaveBatch::handOver() {
    std::vector<Waiting> group;
    group.swap(m_waiting);
    if (!group.empty() && !m_helpers->replace(group)) replace(group);
}

void SaveBatch::replace(std::vector<Waiting>& group) {
    sync(group);
    move(group);
}

void SaveBatch::sync(std::vector<Waiting>& group) {
    if (group.empty()) return;
    seam(Seam::Written);
    // One sync of each file system holding files of the group, which writes them all out at
    // once; where that fails or cannot be had, a sync of each file, which also tells which of
    // them failed.
    std::vector<std::uint64_t> synced;
#if defined(__linux__)
    for (const Waiting& w : group) {
        if (std::find(synced.begin(), synced.end(), w.device) != synced.end()) continue;
        if (::syncfs(w.fd) != 0) {
            synced.clear();
            break;
        }
        synced.push_back(w.device);
    }
#endif
    for (Waiting& w : group) {
        if (std::find(synced.begin(), synced.end(), w.device) != synced.end()) continue;
        if (!SyncData(w.fd)) {
            drop(w);
            fail(w.target);
        }
    }
    seam(Seam::Durable);
}

void SaveBatch::move(std::vector<Waiting>& group) {
    for (Waiting& w : group) {
        if (w.fd < 0) continue;
        // Held open, the file replaced is freed when it is let go, not inside the move.
        const int old = ::open(w.target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        bool ok = true;
#ifdef O_TMPFILE
        // Named only right before its move: a crash in between is what can leave a file of
        // ours beside its target (whole, under the target's name and a suffix).
        if (w.temp.empty()) {
            w.temp = NameUnnamedFile(w.fd, w.target);
            ok = !w.temp.empty();
        }
#endif
        ok = ::close(w.fd) == 0 && ok;
        w.fd = -1;
        ok = ok && ::rename(w.temp.c_str(), w.target.c_str()) == 0;
        if (ok) {
            w.temp.clear();
            std::string folder = FolderOf(w.target);
            if (std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end())
                m_folders.push_back(std::move(folder));
        } else {
            drop(w);
            fail(w.target);
        }
        seam(Seam::Replaced);
        if (old >= 0) m_helpers->release(old);
    }
}

bool SaveBatch::commit() {
    handOver();
    m_helpers->finishReplacing();
    // The moves on disk before the commit returns. Each target already holds its new bytes
    // whole, and its old ones until then, so a folder that cannot sync loses nothing.
    for (const std::string& folder : m_folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        SyncToDisk(fd);
        ::close(fd);
    }
    m_folders.clear();
    seam(Seam::FoldersSynced);
    m_helpers->finishReleasing();
    return m_failed.empty();
}

#endif

bool SafeSave::settle(bool committed) {
    if (!committed) {
        cancel();
        return false;
    }
    m_temp.clear();
    m_open = m_direct = false;
    return true;
}

void SafeSave::cancel() {
    m_buffer.clear();
    m_failed = true;
    closeFile();
    if (!m_temp.empty()) RemoveFile(m_temp);
    if (m_direct) RemoveFile(m_target);
    m_temp.clear();
    m_open = m_direct = false;
}

bool SafeSave::drain() {
    const bool ok = put(m_buffer);
    m_buffer.clear();
    return ok;
}

bool SafeSave::write(std::span<const std::uint8_t> bytes) {
    if (m_failed || !m_open) return false;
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

}  // namespace platform
