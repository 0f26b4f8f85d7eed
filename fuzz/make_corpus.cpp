// Writes the seed corpus of every harness into OUTDIR/<harness>/: small files made by the
// test builders, and the MinGW-built modules of the test fixtures. Run once when the
// harnesses change; the files are kept in the repository.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>

#include "core/icon_pane.h"
#include "core/library_writer.h"
#include "platform/png_writer.h"
#include "support/bmp_builder.h"
#include "support/ico_builder.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/record_maker.h"
#include "support/test_files.h"

namespace {

using platform::Bytes;
using namespace glyph::test;

// Set in main before the builders run; Put and Library form their paths from it.
QString g_out;

// Writes one seed below the harness's folder, making missing folders on the way. A failed write
// ends the program with status 1, so an incomplete corpus does not pass for a finished one.
void Put(const char* harness, const char* name, const Bytes& bytes) {
    const QString dir = g_out + QLatin1Char('/') + QLatin1String(harness);
    QDir().mkpath(dir);
    if (!WriteBytes(dir + QLatin1Char('/') + QLatin1String(name), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", harness, name);
        std::exit(1);
    }
}

Bytes Fixture(const char* name) {
    return ReadBytes(QStringLiteral(GLYPH_FIXTURES "/pe/") + QLatin1String(name));
}

Bytes Png(int w, int h) {
    platform::PixelBuffer picture(w, h);
    // The channels follow the position: in a 32 by 32 picture the largest values are (31 + 31) * 4
    // = 248 and 31 * 8 = 248.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.row(y)[x] = platform::Argb((x + y) * 4, x * 8, y * 8, 128);
    Bytes out;
    if (!platform::EncodePng(picture, out)) std::exit(1);
    return out;
}

Bytes Truncated(Bytes b, std::size_t keep) {
    // The minimum keeps resize from lengthening a short input with zero bytes. The parameter is a
    // copy, so the caller's bytes stay whole.
    b.resize(std::min(keep, b.size()));
    return b;
}

// The order matters, since IconFiles and WholeRoad pick images by index: 0 to 4 are the 32x32
// images of 1, 4, 8, 24 and 32 bits, 5 is 16x16, 6 is 48x48, 7 has 16-bit masks, 8 the 124-byte
// header and 9 the short colour table. Add new images at the end.
std::vector<Bytes> DibImages() {
    std::vector<Bytes> out;
    for (int bits : {1, 4, 8, 24, 32}) out.push_back(BuildDib(FilledDib(32, 32, bits)));
    out.push_back(BuildDib(FilledDib(16, 16, 4)));
    out.push_back(BuildDib(FilledDib(48, 48, 32, 0x40, 0xAA)));
    Dib d16(8, 8, 16);
    d16.compression = kBiBitfields;
    // The masks give red 5 bits, green 6 and blue 5, so pixel 0x1234 holds red 2, green 17 and
    // blue 20.
    d16.masks[0] = 0xF800, d16.masks[1] = 0x07E0, d16.masks[2] = 0x001F;
    d16.pixels.assign(64, 0x1234);
    out.push_back(BuildDib(d16));
    Dib v5(8, 8, 32);
    v5.headerSize = 124;
    v5.compression = kBiBitfields;
    // A fourth mask covers alpha: pixel 0x80FF8040 has alpha 0x80, red 0xFF, green 0x80 and blue
    // 0x40.
    v5.masks[0] = 0xFF0000, v5.masks[1] = 0xFF00, v5.masks[2] = 0xFF, v5.masks[3] = 0xFF000000;
    v5.pixels.assign(64, 0x80FF8040);
    out.push_back(BuildDib(v5));
    Dib shortTable(8, 8, 8);
    // At 8 bits a full table has 256 colours; this one declares three, and the pixels use index 2,
    // the last of them.
    shortTable.clrUsed = 3;
    shortTable.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    shortTable.pixels.assign(64, 2);
    shortTable.transparent.assign(64, false);
    shortTable.transparent[0] = true;
    out.push_back(BuildDib(shortTable));
    return out;
}

void IconFiles() {
    const char* h = "icon_file";
    Put(h, "one_32x32x4.ico", IcoFile({FilledDib(32, 32, 4)}));
    Put(h, "sizes.ico",
        IcoFile({FilledDib(16, 16, 4), FilledDib(32, 32, 1), FilledDib(32, 32, 4)}));
    Put(h, "deep.ico", IcoFile({FilledDib(32, 32, 8), FilledDib(48, 48, 32)}));
    // Type 2 in the file header marks cursors, where icons have 1.
    Put(h, "cursor_type.ico", IcoFile({FilledDib(32, 32, 4)}, 2));
    Put(h, "empty_dir.ico", IcoFile({}));
    // The directory takes 6 + 16 = 22 bytes and the image 744, so a cut at 300 falls within the
    // pixel rows.
    Put(h, "truncated.ico", Truncated(IcoFile({FilledDib(32, 32, 4)}), 300));
    Bytes far = IcoFile({FilledDib(32, 32, 4)});
    // Byte 18 is the image offset in the first directory entry: 6 bytes of header plus 12 into the
    // entry. Adding the image's size to 0x7FFFFFF0 passes the largest signed 32-bit value.
    platform::SetU32(far, 18, 0x7FFFFFF0);
    Put(h, "offset_past_end.ico", far);
    const Bytes png = Png(32, 32);
    Put(h, "png.ico", IcoFile({{png, 32, 32, 32}}));
    const auto dibs = DibImages();
    Put(h, "bitfields16.ico", IcoFile({{dibs[7], 8, 8, 16}}));
    Put(h, "v5.ico", IcoFile({{dibs[8], 8, 8, 32}}));
}

void Bitmaps() {
    const char* h = "bitmap";
    Put(h, "32x32x4.bmp", BmpFile(BitmapDib(32, 32, 4)));
    Put(h, "32x32x1.bmp", BmpFile(BitmapDib(32, 32, 1)));
    // A negative height means that the rows are stored from the top down.
    Put(h, "top_down.bmp", BmpFile(BitmapDib(32, -32, 4)));
    Put(h, "32x32x8.bmp", BmpFile(BitmapDib(32, 32, 8)));
    Put(h, "16x16x4.bmp", BmpFile(BitmapDib(16, 16, 4)));
    Bytes shortTable = BmpFile(BitmapDib(32, 32, 4));
    // Byte 46 is the colours-used field, 14 bytes of file header plus 32 into the info header.
    // Only the field changes, not the table after it.
    platform::SetU32(shortTable, 46, 5);
    Put(h, "clr_used_5.bmp", shortTable);
    Bytes compressed = BmpFile(BitmapDib(32, 32, 4));
    // Byte 30 is the compression field, 14 + 16, and 2 stands for RLE4; the pixel data itself
    // stays uncompressed.
    platform::SetU32(compressed, 30, 2);
    Put(h, "rle4.bmp", compressed);
    Put(h, "truncated.bmp", Truncated(BmpFile(BitmapDib(32, 32, 4)), 200));
    // The larger headers most painting programs write.
    Dib v4 = BitmapDib(32, 32, 4);
    v4.headerSize = 108;
    Put(h, "v4_header.bmp", BmpFile(v4));
    Dib v5 = BitmapDib(32, -32, 1);
    v5.headerSize = 124;
    Put(h, "v5_header.bmp", BmpFile(v5));
    Dib v5Short = BitmapDib(32, 32, 4);
    v5Short.headerSize = 124;
    // Keeps the 14-byte file header and 100 of the 124 bytes that the info header declares.
    Put(h, "v5_truncated.bmp", Truncated(BmpFile(v5Short), 14 + 100));
}

std::vector<NeTypeDef> WithCursor(std::vector<NeTypeDef> types) {
    // The high bit marks a numeric id, so 0x800C is type 12, a cursor group, and 0x8001 is
    // resource 1. Placed first, it makes a reader step over another type to reach the icons.
    types.insert(types.begin(), NeTypeDef(0x800C, {{0x8001, IconGroupBytes({{}}, 2)}}));
    return types;
}

// Runs the images through the program's own library writer, which takes a path, so the bytes go by
// way of a temporary file. That file lies directly in g_out, which earlier Put calls have made.
Bytes Library(const std::vector<Bytes>& images) {
    glyph::DroppedMessages quiet;
    glyph::IconVectorPane pane;
    for (const auto& image : images) pane.Records().push_back(MakeRecord(image));
    const QString path = g_out + QStringLiteral("/library.tmp.icl");
    if (!glyph::WriteIconLibrary(quiet, pane, path.toStdString())) std::exit(1);
    Bytes bytes = ReadBytes(path);
    QFile::remove(path);
    return bytes;
}

void NeModules() {
    const char* h = "ne_module";
    Put(h, "one_group.icl", BuildNeModule(NeIconTypes({{{32, 32, 4}}})).bytes);
    Put(h, "groups.icl",
        BuildNeModule(NeIconTypes({{{32, 32, 4}, {32, 32, 1}}, {{16, 16, 4}}, {{32, 32, 8}}}))
            .bytes);
    Put(h, "images_first.icl", BuildNeModule(NeIconTypes({{{32, 32, 4}}}, true)).bytes);
    NeOptions shift0;
    // Resource offsets count units of 1 << shift bytes: single bytes at shift 0, 512 bytes at
    // shift 9 below.
    shift0.alignShift = 0;
    Put(h, "shift0.icl", BuildNeModule(NeIconTypes({{{32, 32, 1}}}), shift0).bytes);
    NeOptions shift9;
    shift9.alignShift = 9;
    Put(h, "shift9.icl", BuildNeModule(NeIconTypes({{{32, 32, 4}}, {{32, 32, 4}}}), shift9).bytes);
    NeOptions open;
    open.closeTable = false;
    Put(h, "unclosed.icl", BuildNeModule(NeIconTypes({{{32, 32, 4}}}), open).bytes);
    NeOptions none;
    none.noResourceTable = true;
    Put(h, "no_table.icl", BuildNeModule(NeIconTypes({{{32, 32, 4}}}), none).bytes);
    Put(h, "cursor_first.icl", BuildNeModule(WithCursor(NeIconTypes({{{32, 32, 4}}}))).bytes);
    auto shared = NeIconTypes({{{32, 32, 4}}, {{32, 32, 4}}});
    // Block 0 points the second resource of the first type at the start of the file, where the
    // executable header lies.
    shared[0].resources[1].blockOffset = static_cast<std::uint16_t>(0);
    Put(h, "bad_block.icl", BuildNeModule(shared).bytes);
    Put(h, "written.icl",
        Library({BuildDib(FilledDib(32, 32, 4)), BuildDib(FilledDib(32, 32, 1)), Png(32, 32)}));
    Put(h, "truncated.icl",
        Truncated(BuildNeModule(NeIconTypes({{{32, 32, 4}}, {{32, 32, 4}}})).bytes, 250));
}

void PeModules() {
    const char* h = "pe_module";
    Put(h, "icons32.dll", Fixture("icons32.dll"));
    Put(h, "icons64.dll", Fixture("icons64.dll"));
    Put(h, "noicons.dll", Fixture("noicons.dll"));
    const Bytes image = BuildDib(FilledDib(32, 32, 4));
    // The entry gives width, height, colours, planes, bits, byte size and icon id. The last 1 must
    // match the id under which the image is stored in the section below.
    const Bytes group =
        IconGroupBytes({{32, 32, 16, 1, 4, static_cast<std::uint32_t>(image.size()), 1}});
    const auto fromId = platform::ResourceName::fromId;
    // Type 3 holds icon images and type 14 icon groups. One group appears under a name and under a
    // number, the name first, as resource directories order them.
    const Bytes section = PeResourceSection(
        {{3, {{fromId(1), image}}}, {14, {{PeName(u"MAIN"), group}, {fromId(2), group}}}});
    Put(h, "built32.dll", BuildPeImage(section));
    Put(h, "built64.dll", BuildPeImage(section, true));
    Put(h, "shared_names.dll", BuildPeImage(PeSharedNameSection(40, 12, group)));
    const Bytes png = Png(48, 48);
    Put(h, "png_group.dll",
        BuildPeImage(
            PeResourceSection(PeIconTypes({{{0, 0, 0, 32, png}, FilledDib(32, 32, 4)}}, true))));
    // Resource data entries hold addresses relative to the image, not to the section, so the
    // 0x2000 given to PeResourceSection must equal the section's own address.
    std::vector<PeSectionDef> two = {
        {".text", 0x1000, Bytes(0x200, 0xCC)},
        {".rsrc", 0x2000, PeResourceSection(PeIconTypes({{FilledDib(32, 32, 4)}}, true), 0x2000)}};
    Put(h, "two_sections.dll", BuildPeImageSections(two, 1));
    Put(h, "truncated.dll", Truncated(Fixture("icons32.dll"), 1200));
}

void Images() {
    const char* h = "image_decode";
    int n = 0;
    for (const auto& image : DibImages()) {
        // The names run from dib0.bin to dib9.bin in DibImages order, so an image inserted in the
        // middle renames those after it.
        const std::string name = "dib" + std::to_string(n++) + ".bin";
        Put(h, name.c_str(), image);
    }
    Put(h, "png32.bin", Png(32, 32));
    Put(h, "png48.bin", Png(48, 48));
    // The header and 256 colours take 40 + 1024 bytes, so 600 ends within the colour table.
    Put(h, "truncated_dib.bin", Truncated(BuildDib(FilledDib(32, 32, 8)), 600));
    // The signature and the header chunk of a PNG take 33 bytes; the cut comes soon after them.
    Put(h, "truncated_png.bin", Truncated(Png(32, 32), 60));
    Bytes cursor = BuildDib(FilledDib(32, 32, 1));
    // A cursor resource begins with its hotspot, two 16-bit numbers, ahead of the DIB.
    cursor.insert(cursor.begin(), {0, 0, 0, 0});
    Put(h, "cursor_hotspot.bin", cursor);
}

void WholeRoad() {
    const char* h = "whole_road";
    Put(h, "sizes.ico",
        IcoFile({FilledDib(16, 16, 4), FilledDib(32, 32, 4), FilledDib(32, 32, 8)}));
    Put(h, "png.ico", IcoFile({{Png(32, 32), 32, 32, 32}}));
    Put(h, "32x32x4.bmp", BmpFile(BitmapDib(32, 32, 4)));
    Put(h, "32x32x1.bmp", BmpFile(BitmapDib(32, 32, 1)));
    Put(h, "icons32.dll", Fixture("icons32.dll"));
    Put(h, "icons64.dll", Fixture("icons64.dll"));
    Put(h, "groups.icl",
        BuildNeModule(NeIconTypes({{{32, 32, 4}, {32, 32, 1}}, {{16, 16, 4}}, {{32, 32, 8}}}))
            .bytes);
    const auto dibs = DibImages();
    // These are the 1-, 4- and 32-bit images, then the masked, long-header and short-table ones.
    Put(h, "written.icl", Library({dibs[0], dibs[1], dibs[4], dibs[7], dibs[8], dibs[9]}));
}

// The first byte picks the size asked for (and another display's depth), the rest is the file.
Bytes Sized(std::uint8_t choice, const Bytes& file) {
    // The braces make one element with this value; parentheses would make that many zero bytes.
    Bytes out{choice};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void Thumbnails() {
    const char* h = "thumbnail";
    Put(h, "sizes_128.ico",
        Sized(5, IcoFile({FilledDib(16, 16, 4), FilledDib(32, 32, 4), FilledDib(48, 48, 32)})));
    Put(h, "png_1024.ico", Sized(8, IcoFile({{Png(64, 32), 64, 32, 32}})));
    Put(h, "one_1.ico", Sized(0, IcoFile({FilledDib(32, 32, 1)})));
    Put(h, "icons32_48.dll", Sized(22, Fixture("icons32.dll")));
    Put(h, "icons64_256.dll", Sized(7, Fixture("icons64.dll")));
    Put(h, "groups_16.icl",
        Sized(1, BuildNeModule(NeIconTypes({{{32, 32, 4}, {16, 16, 4}}, {{32, 32, 8}}})).bytes));
    Put(h, "truncated_32.ico", Sized(3, Truncated(IcoFile({FilledDib(32, 32, 4)}), 300)));
}

void IconSources() {
    const char* h = "icon_source";
    Put(h, "sizes.ico", IcoFile({FilledDib(16, 16, 4), FilledDib(32, 32, 8)}));
    Put(h, "png.ico", IcoFile({{Png(48, 48), 48, 48, 32}}));
    Put(h, "icons32.dll", Fixture("icons32.dll"));
    Put(h, "icons64.dll", Fixture("icons64.dll"));
    Put(h, "noicons.dll", Fixture("noicons.dll"));
    Put(h, "groups.icl",
        BuildNeModule(NeIconTypes({{{32, 32, 4}, {32, 32, 1}}, {{16, 16, 4}}, {{32, 32, 8}}}))
            .bytes);
    Put(h, "truncated.icl",
        Truncated(BuildNeModule(NeIconTypes({{{32, 32, 4}}, {{32, 32, 4}}})).bytes, 250));
    Put(h, "truncated.dll", Truncated(Fixture("icons32.dll"), 1200));
}

// Copies by length, so NUL bytes inside the text are kept.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Profiles() {
    const char* h = "skimlet_ini";
    using namespace std::string_literals;
    // Each seed is a section, a key and a value, each ended by a NUL, and then the profile text.
    // The s suffix keeps the embedded NULs. The value is a separate literal because \0 followed
    // directly by a digit would be read as one longer octal escape.
    Put(h, "replace.ini",
        Text("Settings\0Colour\0"s + "0x8000000F\0"s +
             "[Settings]\nColour=255\nGrid=1\n\n[Window]\nLeft=10\n"s));
    Put(h, "new_section.ini",
        Text("Folders\0Last\0/home/user/icons\0"s + "; Skimlet\r\n[settings]\r\nGrid=0\r\n"s));
    // Section and key differ from the file in letter case, and the only Top line there is
    // commented out.
    Put(h, "new_key.ini", Text("window\0TOP\0-5\0"s + "[Window]\nLeft = 10 \n;Top=1\n"s));
    // The value itself contains a line break, which would split its line in the file.
    Put(h, "line_break.ini", Text("Settings\0Grid\0a\nb\0"s + "[Settings]\nGrid=1\n"s));
    Put(h, "empty.ini",
        Text("Settings\0Grid\0"
             "1\0"s));
}

void FileUris() {
    const char* h = "file_uri";
    // The harness puts a "/" in front, so the text has none. It also reads two flags from the
    // first byte: 'h' is 0x68 and sets neither, while the 'f' of the other seeds is 0x66 and asks
    // for lower-case hex digits.
    Put(h, "plain.txt", Text("home/user/My Icons/app.exe"));
    Put(h, "escaped.txt", Text("file:///tmp/a%20b.ico"));
    Put(h, "host.txt", Text("file://Server:21/share/x%2Fy.dll?q#f"));
    // One percent sign is followed by characters that are not hex digits, the other by a single
    // digit at the end.
    Put(h, "bad_escape.txt", Text("file:///tmp/100%.ico%4"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        // Wrong usage returns 2, which a caller can tell from the 1 of a failed build or write.
        std::fprintf(stderr, "usage: make_fuzz_corpus OUTDIR\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    IconFiles();
    Bitmaps();
    NeModules();
    PeModules();
    Images();
    WholeRoad();
    Thumbnails();
    IconSources();
    Profiles();
    FileUris();
    return 0;
}
