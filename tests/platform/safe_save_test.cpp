// The safe save under every fault a save meets: a full disk at each point of the file, a
// file-size limit, a read-only folder or target, and a process killed half-way. In each the
// previous file stays byte for byte and no temporary file is left.
#include "platform/safe_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "support/child_process.h"
#include "support/small_disk.h"
#include "support/test_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using glyph::test::ReadBytes;
using glyph::test::SmallDisk;

Bytes Content(std::size_t size) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return out;
}

// Writes the content the way the writers do: small pieces and runs of zeros mixed.
bool Save(const QString& path, const Bytes& content,
          platform::NewTarget newTarget = platform::NewTarget::Safe) {
    platform::SafeSave file(path.toStdString(), newTarget);
    if (!file.open()) return false;
    std::size_t at = 0;
    bool ok = true;
    for (std::size_t piece = 20; ok && at < content.size(); piece = piece * 3 % 5003 + 1) {
        const std::size_t n = std::min(piece, content.size() - at);
        const bool zeros = std::all_of(content.begin() + at, content.begin() + at + n,
                                       [](std::uint8_t b) { return b == 0; });
        ok = zeros ? file.writeZeros(n) : file.write(std::span(content).subspan(at, n));
        at += n;
    }
    return file.commit();
}

// Each case once for either road a new target may take.
template <typename Case, std::size_t N>
std::vector<std::pair<Case, platform::NewTarget>> WithBothRoads(const Case (&cases)[N]) {
    std::vector<std::pair<Case, platform::NewTarget>> out;
    for (const Case& c : cases)
        for (const auto road : {platform::NewTarget::Safe, platform::NewTarget::Direct})
            out.emplace_back(c, road);
    return out;
}

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

TEST(SafeSave, ReplacesTheTargetWithEveryByteWritten) {
    QTemporaryDir dir;
    const QString target = dir.filePath("lib.icl");
    ASSERT_TRUE(glyph::test::WriteBytes(target, Content(5000)));
    for (std::size_t size : {0u, 1u, 3000u, 65535u, 65536u, 65537u, 300000u}) {
        Bytes content = Content(size);
        for (std::size_t i = 0; i < size; i += 97) content[i] = 0;  // some runs of zeros
        ASSERT_TRUE(Save(target, content)) << size;
        EXPECT_EQ(ReadBytes(target), content) << size;
        EXPECT_EQ(Entries(dir.path()), QStringList{"lib.icl"}) << size;
    }
}

TEST(SafeSave, AFailedWriteFailsEveryLaterWriteAndTheCommit) {
    QTemporaryDir dir;
    platform::SafeSave unopened(dir.filePath("never").toStdString());
    EXPECT_FALSE(unopened.write(Content(10)));
    EXPECT_FALSE(unopened.commit());

    // A file that stands there is never written directly, so a cancel leaves it whole; a new
    // one written directly is gone again.
    for (const auto newTarget : {platform::NewTarget::Safe, platform::NewTarget::Direct}) {
        const QString target = dir.filePath("kept.bin");
        ASSERT_TRUE(glyph::test::WriteBytes(target, Content(100)));
        platform::SafeSave file(target.toStdString(), newTarget);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(Content(1000)));
        file.cancel();
        EXPECT_FALSE(file.write(Content(10)));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(ReadBytes(target), Content(100));

        platform::SafeSave fresh(dir.filePath("fresh.bin").toStdString(), newTarget);
        ASSERT_TRUE(fresh.open());
        ASSERT_TRUE(fresh.write(Content(70000)));
        fresh.cancel();
        EXPECT_EQ(Entries(dir.path()), QStringList{"kept.bin"});
    }
}

#ifdef __linux__
// A full disk wherever the file meets it: nothing free, less than the file, less than the
// file's last buffer, half of it. Exactly enough is the control. A previous file stays as it
// was, a new one written directly is removed again.
TEST(SafeSave, FullDiskAtEveryBoundaryKeepsThePreviousFile) {
    const Bytes old = Content(5000);
    struct Case {
        std::size_t size;
        std::uint64_t freePages;  // as a count of pages of the new file's own
        bool fits;
    };
    std::vector<Case> cases;
    for (std::size_t size : {3000u, 40000u, 121456u, 300000u}) {
        const std::uint64_t pages = SmallDisk::Pages(size);
        cases.push_back({size, 0, false});
        cases.push_back({size, pages - 1, false});
        // Free space that ends exactly where the last 16 KiB buffer begins.
        if (const std::uint64_t lastBuffer = (size - 1) / 16384 * 4; lastBuffer > 0)
            cases.push_back({size, lastBuffer, false});
        if (pages > 5) cases.push_back({size, pages - 5, false});  // short of the last 16 KiB
        if (pages > 2) cases.push_back({size, pages / 2, false});
        cases.push_back({size, pages, true});
    }
    for (const Case& c : cases) {
        for (const bool existed : {true, false}) {
            for (const auto newTarget : {platform::NewTarget::Safe, platform::NewTarget::Direct}) {
                SmallDisk disk;
                if (!disk.mount(1024 * 1024)) GTEST_SKIP() << disk.whyNot().toStdString();
                const QString target = disk.filePath("lib.icl");
                if (existed) {
                    ASSERT_TRUE(glyph::test::WriteBytes(target, old));
                }
                ASSERT_TRUE(disk.leaveFree(c.freePages * SmallDisk::kPage));
                const Bytes content = Content(c.size);
                const std::string name =
                    std::to_string(c.size) + " bytes, " + std::to_string(c.freePages) +
                    " pages free" + (existed ? ", replacing" : ", new") +
                    (newTarget == platform::NewTarget::Direct ? ", direct" : "");
                EXPECT_EQ(Save(target, content, newTarget), c.fits) << name;
                if (c.fits || existed) {
                    EXPECT_EQ(ReadBytes(target), c.fits ? content : old) << name;
                    EXPECT_EQ(disk.entries(), QStringList{"lib.icl"}) << name;
                } else {
                    EXPECT_EQ(disk.entries(), QStringList{}) << name;
                }
            }
        }
    }
}
#endif

#ifdef GLYPH_TEST_HAS_FORK
// Under a file-size limit a write past it fails and the save says so; the process lives.
TEST(SafeSave, FileSizeLimitFailsTheSaveInsteadOfEndingTheProcess) {
    QTemporaryDir dir;
    const QString target = dir.filePath("lib.icl");
    const Bytes old = Content(700);
    for (rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(16384), rlim_t(69999)}) {
        ASSERT_TRUE(glyph::test::WriteBytes(target, old));
        const auto end = glyph::test::RunChild([&] { return Save(target, Content(70000)) ? 1 : 0; },
                                               {false, limit});
        EXPECT_EQ(end.signal, 0) << limit;
        EXPECT_EQ(end.exitCode, 0) << limit;
        EXPECT_EQ(ReadBytes(target), old) << limit;
        EXPECT_EQ(Entries(dir.path()), QStringList{"lib.icl"}) << limit;
    }
}

TEST(SafeSave, ReadOnlyFolderOrTargetCannotBeOpened) {
    const Bytes old = Content(700);
    for (bool readOnlyFolder : {true, false}) {
        QTemporaryDir dir;
        const QString target = dir.filePath("lib.icl");
        ASSERT_TRUE(glyph::test::WriteBytes(target, old));
        QFile::setPermissions(target, readOnlyFolder
                                          ? QFile::permissions(target) | QFile::WriteOther
                                          : QFile::ReadOwner | QFile::ReadOther);
        QFile::setPermissions(dir.path(), readOnlyFolder ? QFile::ReadOwner | QFile::ExeOwner |
                                                               QFile::ReadOther | QFile::ExeOther
                                                         : QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadOther |
                                                               QFile::WriteOther | QFile::ExeOther);
        const int seen = glyph::test::RunInChild(
            [&] {
                platform::SafeSave file(target.toStdString());
                if (file.open()) return file.write(Content(10)) && file.commit() ? 2 : 3;
                return 0;
            },
            {true, std::nullopt});
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(seen, 0) << readOnlyFolder;
        EXPECT_EQ(ReadBytes(target), old) << readOnlyFolder;
        EXPECT_EQ(Entries(dir.path()), QStringList{"lib.icl"}) << readOnlyFolder;
    }
}

// Whatever stands under the name that is not a file stays what it is, and the save fails.
TEST(SafeSave, ATargetThatIsNotAFileIsLeftAlone) {
    const struct Case {
        const char* what;
        bool (*make)(const QString& path);
        bool (*still)(const QFileInfo& info);
    } cases[] = {
        {"folder", [](const QString& p) { return QDir().mkdir(p); },
         [](const QFileInfo& i) { return i.isDir(); }},
#ifndef _WIN32
        {"pipe",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
         [](const QFileInfo& i) { return i.exists() && !i.isFile() && !i.isDir(); }},
#endif
    };
    for (const auto& [c, newTarget] : WithBothRoads(cases)) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath("out.ico");
        ASSERT_TRUE(c.make(target));
        platform::SafeSave file(target.toStdString(), newTarget);
        EXPECT_FALSE(file.open() && file.write(Content(10)) && file.commit());
        EXPECT_TRUE(c.still(QFileInfo(target)));
        EXPECT_EQ(Entries(dir.path()), QStringList{"out.ico"});
    }
}

// A replaced file keeps its permissions, a new one gets what the umask allows, and a link
// keeps leading to the file, which is the one replaced.
TEST(SafeSave, KeepsThePermissionsAndLinksOfTheTarget) {
    const mode_t umask = ::umask(022);
    const struct Case {
        const char* what;
        int oldMode;  // -1: no previous file
        bool throughLink;
        int expected;
    } cases[] = {
        {"new file", -1, false, 0644},
        {"private file", 0600, false, 0600},
        {"shared script", 0775, false, 0775},
        {"file behind a link", 0640, true, 0640},
        {"new file behind a dangling link", -1, true, 0644},
    };
    for (const auto& [c, newTarget] : WithBothRoads(cases)) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("lib.icl");
        const QString name = c.throughLink ? dir.filePath("link.icl") : file;
        if (c.oldMode >= 0) {
            ASSERT_TRUE(glyph::test::WriteBytes(file, Content(300)));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.oldMode)), 0);
        }
        if (c.throughLink) {
            ASSERT_EQ(::symlink("lib.icl", QFile::encodeName(name).constData()), 0);
        }
        ASSERT_TRUE(Save(name, Content(900), newTarget));
        EXPECT_EQ(ReadBytes(file), Content(900));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(c.expected));
        EXPECT_EQ(QFileInfo(name).isSymLink(), c.throughLink);
        EXPECT_EQ(Entries(dir.path()).size(), c.throughLink ? 2 : 1);
    }
    ::umask(umask);
}

// Killed half-way through, a save leaves the previous file and no trace of its own.
TEST(SafeSave, KilledMidSaveLeavesThePreviousFileAlone) {
    QTemporaryDir dir;
    const QString target = dir.filePath("lib.icl");
    const Bytes old = Content(700);
    ASSERT_TRUE(glyph::test::WriteBytes(target, old));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        platform::SafeSave file(target.toStdString());
        if (!file.open() || !file.write(Content(200000))) _exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    kill(pid, SIGKILL);
    EXPECT_EQ(glyph::test::WaitForChild(pid).signal, SIGKILL);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(dir.path()), QStringList{"lib.icl"});
}

// A batch replaces the files there and creates the new ones, each with its own bytes and the
// permissions of the file it replaces, and leaves nothing else in the folder.
TEST(SaveBatch, ReplacesAndCreatesEveryFileOfTheBatch) {
    QTemporaryDir dir;
    const int kFiles = 7;  // more than a group: the first group is committed on the way
    std::vector<QString> targets;
    for (int i = 0; i < kFiles; ++i) {
        targets.push_back(dir.filePath(QStringLiteral("f%1.ico").arg(i)));
        if (i % 2 == 0) {
            ASSERT_TRUE(glyph::test::WriteBytes(targets.back(), Content(100 + i)));
            ::chmod(QFile::encodeName(targets.back()).constData(), 0640);
        }
    }
    // Another name of a file replaced keeps the old bytes: only the target's name moves on.
    const QString other = dir.filePath("other.ico");
    ASSERT_EQ(
        ::link(QFile::encodeName(targets[2]).constData(), QFile::encodeName(other).constData()), 0);
    {
        platform::SaveBatch batch(4);
        for (int i = 0; i < kFiles; ++i) {
            platform::SafeSave file(targets[i].toStdString(), platform::NewTarget::Direct, &batch);
            ASSERT_TRUE(file.open());
            ASSERT_TRUE(file.write(Content(1000 * (i + 1))));
            ASSERT_TRUE(file.commit());
        }
        EXPECT_TRUE(batch.commit());
        EXPECT_TRUE(batch.failed().empty());
    }
    QStringList names;
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadBytes(targets[i]), Content(1000 * (i + 1)));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(targets[i]).constData(), &st), 0);
        if (i % 2 == 0) {
            EXPECT_EQ(st.st_mode & 0777, 0640u);
        }
        names << QFileInfo(targets[i]).fileName();
    }
    EXPECT_EQ(ReadBytes(other), Content(102));
    names << "other.ico";
    names.sort();
    EXPECT_EQ(Entries(dir.path()), names);
}

// Under a small limit of open files a batch still replaces every file: its groups, and the
// files it lets go, leave the process room to open its own.
TEST(SaveBatch, ReplacesEveryFileUnderASmallOpenFileLimit) {
    QTemporaryDir dir;
    const int kFiles = 300;
    std::vector<QString> targets;
    for (int i = 0; i < kFiles; ++i) {
        targets.push_back(dir.filePath(QStringLiteral("f%1.ico").arg(i)));
        ASSERT_TRUE(glyph::test::WriteBytes(targets.back(), Content(50 + i)));
    }
    const int end = glyph::test::RunInChild(
        [&] {
            rlimit limit{64, 64};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
            platform::SaveBatch batch;
            for (int i = 0; i < kFiles; ++i) {
                platform::SafeSave file(targets[i].toStdString(), platform::NewTarget::Direct,
                                        &batch);
                if (!file.open() || !file.write(Content(600 + i)) || !file.commit()) return 11;
                // The process's own files, opened between the saves.
                const int own = ::open(QFile::encodeName(targets[0]).constData(), O_RDONLY);
                if (own < 0) return 12;
                ::close(own);
            }
            return batch.commit() ? 0 : 13;
        },
        {});
    ASSERT_EQ(end, 0);
    for (int i = 0; i < kFiles; ++i) ASSERT_EQ(ReadBytes(targets[i]), Content(600 + i)) << i;
    EXPECT_EQ(Entries(dir.path()).size(), kFiles);
}

// A target that already holds exactly the new bytes is left as it is, the same file; one
// whose bytes differ anywhere, or only in length, is replaced.
TEST(SaveBatch, ATargetHoldingTheNewBytesIsLeftAsItIs) {
    struct Case {
        const char* name;
        Bytes old;
        bool replaced;
    };
    Bytes lastDiffers = Content(800);
    lastDiffers.back() ^= 1;
    const Case cases[] = {
        {"the same bytes", Content(800), false},
        {"the last byte differs", lastDiffers, true},
        {"one byte longer", Content(801), true},
        {"shorter", Content(799), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString target = dir.filePath("a.ico");
        ASSERT_TRUE(glyph::test::WriteBytes(target, c.old));
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);
        platform::SaveBatch batch;
        platform::SafeSave file(target.toStdString(), platform::NewTarget::Direct, &batch);
        ASSERT_TRUE(file.open() && file.write(Content(800)) && file.commit());
        ASSERT_TRUE(batch.commit());
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(ReadBytes(target), Content(800));
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(Entries(dir.path()), QStringList{"a.ico"});
    }
}

// A batch dropped before its commit leaves every file it would have replaced as it was.
TEST(SaveBatch, DroppedBeforeItsCommitReplacesNothing) {
    QTemporaryDir dir;
    const QString target = dir.filePath("a.ico");
    ASSERT_TRUE(glyph::test::WriteBytes(target, Content(300)));
    {
        platform::SaveBatch batch;
        platform::SafeSave file(target.toStdString(), platform::NewTarget::Direct, &batch);
        ASSERT_TRUE(file.open() && file.write(Content(900)) && file.commit());
    }
    EXPECT_EQ(ReadBytes(target), Content(300));
    EXPECT_EQ(Entries(dir.path()), QStringList{"a.ico"});
}

// A target that cannot be replaced when its group is moved (a folder put under its name) is
// named by the batch and left alone; the others are replaced. The group is moved on the
// batch's own thread, during the saves (groups of one) or at the commit.
TEST(SaveBatch, ATargetThatCannotBeReplacedIsNamedAndTheRestReplaced) {
    using Seam = platform::SaveBatch::Seam;
    for (const std::size_t groupSize : {std::size_t(1), std::size_t(8)}) {
        SCOPED_TRACE(groupSize);
        QTemporaryDir dir;
        const QString a = dir.filePath("a.ico");
        const QString b = dir.filePath("b.ico");
        ASSERT_TRUE(glyph::test::WriteBytes(a, Content(10)));
        ASSERT_TRUE(glyph::test::WriteBytes(b, Content(20)));
        platform::SaveBatch batch(groupSize);
        // When the first group is on disk, before it is moved.
        struct Break {
            QString path;
            bool done = false;
        } spoil{a};
        batch.seamContext = &spoil;
        batch.onSeam = [](Seam seam, void* context) {
            auto* s = static_cast<Break*>(context);
            if (seam != Seam::Durable || s->done) return;
            s->done = true;
            QFile::remove(s->path);
            QDir().mkpath(s->path + "/inside");  // a folder that is not empty cannot be replaced
        };
        for (const QString& path : {a, b}) {
            platform::SafeSave file(path.toStdString(), platform::NewTarget::Direct, &batch);
            ASSERT_TRUE(file.open() && file.write(Content(500)) && file.commit());
        }
        EXPECT_FALSE(batch.commit());
        EXPECT_EQ(batch.failed(), std::vector<std::string>{a.toStdString()});
        EXPECT_TRUE(QFileInfo(a).isDir());
        EXPECT_EQ(ReadBytes(b), Content(500));
        EXPECT_EQ((Entries(dir.path())), (QStringList{"a.ico", "b.ico"}));
    }
}

// Killed at any seam of its commit, a batch leaves each target with its old bytes or its new
// ones, whole: before the moves all old, after them all new, in between each one or the
// other, also while the files replaced are let go and the next group is written.
TEST(SaveBatch, KilledAtAnySeamLeavesEachTargetOldOrNew) {
    using Seam = platform::SaveBatch::Seam;
    struct Case {
        const char* name;
        std::size_t groupSize;
        Seam seam;
        int at;  // the seam's how-many-th passing, from 1
        int leastNew, mostNew;
        // Whether the kill comes from another thread while files are moved, and may find one
        // named for its move, not yet moved.
        bool whileMoving;
    };
    constexpr int kFiles = 5;
    const Case cases[] = {
        {"written, not yet on disk", 8, Seam::Written, 1, 0, 0, false},
        {"on disk, none moved", 8, Seam::Durable, 1, 0, 0, false},
        {"two moved", 8, Seam::Replaced, 2, 2, 2, false},
        {"all moved", 8, Seam::Replaced, kFiles, kFiles, kFiles, false},
        // Files are let go while the later ones are still moved.
        {"the first file replaced let go", 8, Seam::Released, 1, 1, kFiles, true},
        {"every file replaced let go", 8, Seam::Released, kFiles, kFiles, kFiles, false},
        {"folders synced", 8, Seam::FoldersSynced, 1, kFiles, kFiles, false},
        // Groups of two: one is synced while the one before it is moved, and the next written.
        {"second group written", 2, Seam::Written, 2, 0, 2, true},
        {"second group on disk", 2, Seam::Durable, 2, 0, 2, true},
        {"one of the second group moved", 2, Seam::Replaced, 3, 3, 3, true},
        {"the first group let go", 2, Seam::Released, 2, 2, kFiles, true},
        {"groups of two, folders synced", 2, Seam::FoldersSynced, 1, kFiles, kFiles, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        std::vector<QString> targets;
        for (int i = 0; i < kFiles; ++i) {
            targets.push_back(dir.filePath(QStringLiteral("f%1.ico").arg(i)));
            ASSERT_TRUE(glyph::test::WriteBytes(targets.back(), Content(400 + i)));
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            struct Stop {
                Seam seam;
                int left;
            } stop{c.seam, c.at};
            platform::SaveBatch batch(c.groupSize);
            batch.seamContext = &stop;
            batch.onSeam = [](Seam seam, void* context) {
                auto* s = static_cast<Stop*>(context);
                if (seam == s->seam && --s->left == 0) ::raise(SIGKILL);
            };
            for (int i = 0; i < kFiles; ++i) {
                platform::SafeSave file(targets[i].toStdString(), platform::NewTarget::Direct,
                                        &batch);
                if (!file.open() || !file.write(Content(3000 + i)) || !file.commit()) _exit(1);
            }
            batch.commit();
            _exit(2);
        }
        EXPECT_EQ(glyph::test::WaitForChild(pid).signal, SIGKILL);
        int fresh = 0;
        for (int i = 0; i < kFiles; ++i) {
            const Bytes now = ReadBytes(targets[i]);
            EXPECT_TRUE(now == Content(400 + i) || now == Content(3000 + i)) << i;
            fresh += now == Content(3000 + i);
        }
        EXPECT_GE(fresh, c.leastNew);
        EXPECT_LE(fresh, c.mostNew);
        // Files waiting have no name: a kill leaves nothing beside the targets, except that
        // one coming from another thread while the moves go on can fall between the naming
        // of a new file and its move, and leave it under its name beside its target, whole.
        QStringList beside = Entries(dir.path());
        for (int i = 0; i < kFiles; ++i)
            EXPECT_TRUE(beside.removeOne(QStringLiteral("f%1.ico").arg(i))) << i;
        EXPECT_LE(beside.size(), c.whileMoving ? 1 : 0) << beside.join(' ').toStdString();
        for (const QString& name : beside) {
            const int i = name.mid(1, 1).toInt();
            EXPECT_TRUE(name.startsWith(QStringLiteral("f%1.ico.").arg(i))) << name.toStdString();
            EXPECT_EQ(ReadBytes(dir.filePath(name)), Content(3000 + i)) << name.toStdString();
        }
    }
}
#endif

}  // namespace
