// Icon files for the GUI tests, made in the test: 32 x 32 16-colour icon images, .ico files
// of one image, 32 x 32 16-colour bitmaps and icon libraries written by the library writer.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/icon_entry.h"
#include "core/icon_pane.h"
#include "core/library_writer.h"
#include "support/test_files.h"

namespace glyph::test {

inline void Put16(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The 16 colours of the standard VGA palette, as 0x00RRGGBB.
inline std::uint32_t PaletteColour(int i) {
    static const std::uint32_t colours[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return colours[i & 15];
}

inline void PutPalette(QByteArray& out) {
    for (int i = 0; i < 16; ++i) Put32(out, PaletteColour(i));  // B, G, R, 0 in file order
}

// A 32 x 32, 4-bit icon image resource (744 bytes) painted in palette colour `colour`; the
// top `transparentRows` rows are masked out. `mark` varies one pixel so that images of the
// same colour still differ.
inline QByteArray IconImage(int colour, int transparentRows = 0, int mark = 0) {
    QByteArray out;
    Put32(out, 40);
    Put32(out, 32);
    Put32(out, 64);  // both bitmaps
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, 512 + 128);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    PutPalette(out);
    const char both = static_cast<char>(((colour & 15) << 4) | (colour & 15));
    // Rows are stored bottom-up: file row r is picture row 31 - r.
    for (int r = 0; r < 32; ++r) {
        const bool transparent = 31 - r < transparentRows;
        QByteArray row(16, transparent ? '\0' : both);
        if (r == 0 && mark) row[0] = static_cast<char>(mark & 0xFF);
        out += row;
    }
    for (int r = 0; r < 32; ++r) {
        const bool transparent = 31 - r < transparentRows;
        out += QByteArray(4, transparent ? '\xFF' : '\0');
    }
    return out;
}

// An .ico file holding one image.
inline QByteArray IcoFile(const QByteArray& image) {
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.append(char(32));
    out.append(char(32));
    out.append(char(16));
    out.append(char(0));
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, static_cast<std::uint32_t>(image.size()));
    Put32(out, 6 + 16);
    return out + image;
}

// A 32 x 32, 16-colour bitmap file in one colour.
inline QByteArray BitmapFile(int colour) {
    QByteArray out;
    const std::uint32_t offBits = 14 + 40 + 64;
    out.append("BM", 2);
    Put32(out, offBits + 512);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, 32);
    Put32(out, 32);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, 512);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    PutPalette(out);
    out += QByteArray(512, static_cast<char>(((colour & 15) << 4) | (colour & 15)));
    return out;
}

inline bool WriteIcoFile(const QString& path, int colour, int transparentRows = 0) {
    return WriteBytes(path, IcoFile(IconImage(colour, transparentRows)));
}

inline std::unique_ptr<CIconEntry> MakeRecord(const QByteArray& image) {
    auto bits = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(image.size()));
    std::copy(image.begin(), image.end(), bits.get());
    return std::make_unique<CIconEntry>(std::move(bits), static_cast<std::uint32_t>(image.size()),
                                        std::string(), -1);
}

// An icon library of n icons in colours firstColour, firstColour + 1, ... (each image also
// marked with its position, so that all differ), written by the library writer.
inline bool WriteLibrary(const QString& path, int n, int firstColour = 1) {
    IconVectorPane pane;
    for (int i = 0; i < n; ++i)
        pane.m_records.push_back(MakeRecord(IconImage(firstColour + i, 0, i + 1)));
    return WriteIconLibrary(pane, path.toStdString());
}

}  // namespace glyph::test
