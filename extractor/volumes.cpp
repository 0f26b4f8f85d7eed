/*
 * Turns the mounted file systems Qt reports into a filtered, sorted list of volumes, and maps a
 * path back to the volume that holds it. Roots and paths are compared as text ending in a slash,
 * so a prefix match falls on a folder boundary. VolumeRootHolding applies the filters of
 * MountedVolumes to a single file system; its empty answer sends the caller to the full list and
 * VolumeRootOf.
 */
#include "extractor/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace skimlet {
namespace {

// The slash keeps "/media/usb/" from matching "/media/usb2/"; the root stays "/" because it
// already ends in one.
QString WithSlash(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

bool IsSystemMount(const QString& root, const QByteArray& type) {
    // The root volume stays listed whatever its type, so this test must come before the type list.
    if (root == QLatin1String("/")) return false;
    static const char* const kSystemTypes[] = {
        "squashfs",   "proc",    "sysfs",   "tmpfs",    "devtmpfs",    "devpts",
        "cgroup",     "cgroup2", "autofs",  "mqueue",   "tracefs",     "debugfs",
        "securityfs", "pstore",  "fusectl", "configfs", "binfmt_misc", "efivarfs",
        "hugetlbfs",  "bpf",     "nsfs",    "ramfs"};
    for (const char* t : kSystemTypes) {
        if (type == t) return true;
    }
    for (const char* prefix : {"/proc/", "/sys/", "/dev/", "/snap/", "/boot/efi/", "/var/lib/"}) {
        if (root.startsWith(QLatin1String(prefix))) return true;
    }
    return root.startsWith(QLatin1String("/run/")) &&
           !root.startsWith(QLatin1String("/run/media/"));
}

VolumeKind KindOf(const QString& root, const QByteArray& type) {
    // The type decides before the mount point: a udf disc under /media/ is Optical, not Removable.
    const QByteArray t = type.toLower();
    if (t.startsWith("nfs") || t.startsWith("cifs") || t.startsWith("smb") || t == "9p" ||
        t == "fuse.sshfs")
        return VolumeKind::Network;
    if (t == "iso9660" || t == "udf") return VolumeKind::Optical;
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
        return VolumeKind::Removable;
    return VolumeKind::Fixed;
}

}  // namespace

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> out;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady()) continue;
        const QString root = WithSlash(QDir::fromNativeSeparators(info.rootPath()));
        if (!QFileInfo(root).isDir() || IsSystemMount(root, info.fileSystemType())) continue;
        // A mount point reported twice is kept once, with the first entry's name and kind.
        if (std::any_of(out.begin(), out.end(), [&](const Volume& v) { return v.root == root; }))
            continue;
        out.push_back({root, info.name(), KindOf(root, info.fileSystemType())});
    }
    if (out.empty()) out.push_back({QDir::fromNativeSeparators(QDir::rootPath()), {}, {}});
    std::sort(out.begin(), out.end(), [](const Volume& a, const Volume& b) {
        const bool aRoot = a.root == QLatin1String("/");
        const bool bRoot = b.root == QLatin1String("/");
        // When exactly one side is "/", it goes first; otherwise the names decide.
        if (aRoot != bRoot) return aRoot;
        return a.root.compare(b.root, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString VolumeRootOf(const QString& path, const std::vector<Volume>& volumes) {
    const QString p = WithSlash(QDir::fromNativeSeparators(QDir::cleanPath(path)));
    QString best;
    for (const Volume& v : volumes) {
        const Qt::CaseSensitivity cs =
#ifdef Q_OS_WIN
            Qt::CaseInsensitive;
#else
            Qt::CaseSensitive;
#endif
        // For "/media/usb/a.ico" both "/" and "/media/usb/" match, and the longer one wins.
        if (p.startsWith(v.root, cs) && v.root.size() > best.size()) best = v.root;
    }
    if (!best.isEmpty()) return best;
#ifdef Q_OS_WIN
    if (p.size() >= 3 && p[1] == u':') return p.left(3);
#endif
    return QStringLiteral("/");
}

QString VolumeRootHolding(const QString& path) {
    const QStorageInfo info(path);
    if (!info.isValid() || !info.isReady()) return {};
    const QString root = WithSlash(QDir::fromNativeSeparators(info.rootPath()));
    if (!QFileInfo(root).isDir() || IsSystemMount(root, info.fileSystemType())) return {};
    const QString p = WithSlash(QDir::fromNativeSeparators(QDir::cleanPath(path)));
#ifdef Q_OS_WIN
    // The reported root may not be a textual prefix of the path, as can happen through a symbolic
    // link. VolumeRootOf goes by text alone, so no answer is given then.
    return p.startsWith(root, Qt::CaseInsensitive) ? root : QString();
#else
    return p.startsWith(root) ? root : QString();
#endif
}

}  // namespace skimlet
