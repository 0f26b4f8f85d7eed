#include "harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/messages.h"

namespace fuzz {
namespace {

// The folder of this process, removed when it ends normally (a crash leaves it to look at).
struct Scratch {
    QString dir;
    ~Scratch() { QDir(dir).removeRecursively(); }
};

QString ScratchDir() {
    static const Scratch scratch{[] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base =
            QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        const QString d =
            base + QStringLiteral("/glyph-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(d);
        return d;
    }()};
    return scratch.dir;
}

}  // namespace

QString ScratchFile(const char* suffix, std::span<const std::uint8_t> bytes) {
    const QString path = ScratchDir() + QStringLiteral("/in") + QLatin1String(suffix);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        std::abort();
    return path;
}

QString ScratchOutput(const char* suffix) {
    const QString path = ScratchDir() + QStringLiteral("/out") + QLatin1String(suffix);
    QFile::remove(path);
    return path;
}

void QuietMessages() { glyph::SetMessageSink(nullptr); }

}  // namespace fuzz
