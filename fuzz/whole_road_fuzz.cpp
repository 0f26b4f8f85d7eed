// The whole road of a file through Glyphary's core: loaded into a pane, the pane written as
// an icon library, every icon exported as .ico, .bmp and .png, and the library read back,
// which must give the same icons in the same order.
#include <algorithm>
#include <cstring>

#include "core/export_writers.h"
#include "core/icon_pane.h"
#include "core/icon_readers.h"
#include "core/library_writer.h"
#include "core/loader.h"
#include "core/pe_library_writer.h"
#include "harness.h"
#include "platform/byte_reader.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/png_writer.h"

namespace {

// The kind of file the bytes would be in a user's folder, from their first bytes.
const char* Suffix(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') return ".dll";
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ".bmp";
    return ".ico";
}

// What came back is the image that was written, perhaps followed by its block's zero
// padding: a record's bytes past the image's own end (a module's resource may carry some)
// are no part of it and are not written.
bool SameImage(std::span<const std::uint8_t> written, std::span<const std::uint8_t> read) {
    const auto image = written.first(static_cast<std::size_t>(platform::ImageBytes(written)));
    if (read.size() < image.size()) return false;
    if (!std::equal(image.begin(), image.end(), read.begin())) return false;
    return std::all_of(read.begin() + static_cast<std::ptrdiff_t>(image.size()), read.end(),
                       [](std::uint8_t b) { return b == 0; });
}

void ExportAll(glyph::MessageSink& quiet, const glyph::IconRecords& records) {
    const std::string ico = fuzz::ScratchOutput(".ico");
    const std::string bmp = fuzz::ScratchOutput(".bmp");
    for (const auto& record : records) {
        const auto bits = record->Bits();
        if (glyph::WriteIconFile(quiet, ico, bits)) {
            // An icon file reported written is whole: it reads back as this image.
            const auto back = glyph::ReadIconFile(quiet, ico);
            FUZZ_CHECK(back.has_value());
            FUZZ_CHECK(back->size <= bits.size());
            FUZZ_CHECK(std::memcmp(back->bits.get(), bits.data(), back->size) == 0);
        }
        fuzz::RemoveScratch(ico);
        if (glyph::WriteBitmapFile(quiet, bmp, bits)) {
            platform::Bytes file;
            FUZZ_CHECK(platform::ReadWholeFile(bmp, file));
            const platform::ByteReader r(file);
            FUZZ_CHECK(r.u16(0) == std::uint16_t{0x4D42});
            FUZZ_CHECK(r.u32(2) == static_cast<std::uint32_t>(file.size()));
            FUZZ_CHECK(r.u32(10).value_or(UINT32_MAX) <= file.size());
        }
        fuzz::RemoveScratch(bmp);
        const platform::PixelBuffer picture = platform::DecodeIconImage(bits);
        if (!picture.isNull()) {
            // The PNG export holds the picture exactly.
            std::vector<std::uint8_t> png;
            FUZZ_CHECK(platform::EncodePng(picture, png));
            FUZZ_CHECK(platform::DecodeIconImage(png) == picture);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    glyph::DroppedMessages quiet;
    const char* suffix = Suffix({data, size});
    const std::string path = fuzz::ScratchFile(suffix, {data, size});
    glyph::IconVectorPane pane;
    const int made = glyph::LoadIcons(quiet, pane, path, std::strcmp(suffix, ".bmp") == 0);
    FUZZ_CHECK(made >= 0 && pane.Records().size() == static_cast<std::size_t>(made));

    // Kept before the save, which makes the library every record's origin.
    std::vector<platform::Bytes> written;
    for (const auto& record : pane.Records())
        written.emplace_back(record->Bits().begin(), record->Bits().end());

    const std::string library = fuzz::ScratchOutput(".icl");
    if (glyph::WriteIconLibrary(quiet, pane, library)) {
        glyph::IconVectorPane back;
        glyph::LoadIcons(quiet, back, library, false);
        FUZZ_CHECK(back.Records().size() == written.size());
        for (std::size_t i = 0; i < written.size(); ++i)
            FUZZ_CHECK(SameImage(written[i], back.Records()[i]->Bits()));
    }
    fuzz::RemoveScratch(library);

    // The 32-bit form holds exactly the images, and saving what it gives back changes nothing.
    const std::string wide = fuzz::ScratchOutput(".pe.icl");
    if (glyph::WritePeIconLibrary(quiet, pane, wide)) {
        glyph::IconVectorPane back;
        glyph::LoadIcons(quiet, back, wide, false);
        FUZZ_CHECK(back.Records().size() == written.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            const auto image =
                std::span<const std::uint8_t>(written[i])
                    .first(static_cast<std::size_t>(platform::ImageBytes(written[i])));
            const auto read = back.Records()[i]->Bits();
            FUZZ_CHECK(std::equal(image.begin(), image.end(), read.begin(), read.end()));
        }
        const std::string again = fuzz::ScratchOutput(".pe2.icl");
        FUZZ_CHECK(glyph::WritePeIconLibrary(quiet, back, again));
        platform::Bytes first, second;
        FUZZ_CHECK(platform::ReadWholeFile(wide, first) && platform::ReadWholeFile(again, second));
        FUZZ_CHECK(first == second);
        fuzz::RemoveScratch(again);
    }
    fuzz::RemoveScratch(wide);
    ExportAll(quiet, pane.Records());
    return 0;
}
