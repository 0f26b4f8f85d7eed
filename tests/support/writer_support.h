// Helpers for the tests of the writers and glyphtool that need Qt: PNG images, folder
// listings, peer tools, and running a save in a child process.
#pragma once

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/child_process.h"
#include "support/pane_records.h"
#include "support/test_files.h"
#include "support/tools.h"

namespace glyph::test {

// A PNG image of the given size with a pattern of opaque and transparent pixels.
inline ByteVector MakePngImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? 0u : qRgba(x * 7 % 256, y * 5 % 256, 90, 255));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ByteVector(data.begin(), data.end());
}

inline QStringList DirEntries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace glyph::test
