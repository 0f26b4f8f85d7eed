// A small file system for tests of full disks: a tmpfs mounted on a temporary directory,
// in a mount namespace of the test process's own where the system lets us make one, so that
// nothing is left mounted when a test dies. Mounting needs root; elsewhere tests skip.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace glyph::test {

class SmallDisk {
  public:
    static constexpr std::uint64_t kPage = 4096;  // tmpfs hands out whole pages
    static constexpr const char* kFiller = "zz-filler";

    // Mounts a tmpfs of the given size; false, with the reason in whyNot(), when it cannot.
    bool mount(std::uint64_t bytes) {
#ifdef __linux__
        if (!m_dir.isValid()) return fail("no temporary directory");
        if (geteuid() != 0) return fail("mounting a tmpfs needs root");
        // A private namespace of our own when possible; a plain mount otherwise, which the
        // destructor takes down again.
        if (unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        const QByteArray options = "size=" + QByteArray::number(qulonglong(bytes));
        if (::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0,
                    options.constData()) != 0)
            return fail("cannot mount a tmpfs here");
        m_mounted = true;
        return true;
#else
        (void)bytes;
        return fail("tmpfs is Linux only");
#endif
    }

    ~SmallDisk() {
#ifdef __linux__
        if (m_mounted) umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
#endif
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    const QString& whyNot() const { return m_why; }

    std::uint64_t freeBytes() const {
#ifdef __linux__
        struct statvfs s {};
        if (statvfs(m_dir.path().toLocal8Bit().constData(), &s) != 0) return 0;
        return std::uint64_t(s.f_bavail) * s.f_frsize;
#else
        return 0;
#endif
    }

    // Fills the disk with one filler file until exactly `bytes` (rounded down to whole
    // pages) are free; false when fewer are free already.
    bool leaveFree(std::uint64_t bytes) {
        bytes = bytes / kPage * kPage;
        QFile filler(filePath(kFiller));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
        const QByteArray page(int(kPage), 'F');
        while (freeBytes() > bytes)
            if (filler.write(page) != page.size() || !filler.flush()) return false;
        return freeBytes() == bytes;
    }

    // The names in the disk's root besides the filler.
    QStringList entries() const {
        QStringList names = QDir(path()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(kFiller);
        return names;
    }

    // Pages a file of the given size takes.
    static std::uint64_t Pages(std::uint64_t bytes) { return (bytes + kPage - 1) / kPage; }

    // The free pages at which a save of a file of the given size must fail: none free; one
    // page short; exactly up to the last 16 KiB buffer; short of it.
    static std::vector<std::uint64_t> FailingFreePages(std::uint64_t size) {
        const std::uint64_t pages = Pages(size);
        std::vector<std::uint64_t> out = {0, pages - 1};
        if (const std::uint64_t lastBuffer = (size - 1) / 16384 * 4; lastBuffer > 0)
            out.push_back(lastBuffer);
        if (pages > 5) out.push_back(pages - 5);
        return out;
    }

  private:
    bool fail(const char* why) {
        m_why = QString::fromLatin1(why);
        return false;
    }

    QTemporaryDir m_dir;
    QString m_why;
    bool m_mounted = false;
};

}  // namespace glyph::test
