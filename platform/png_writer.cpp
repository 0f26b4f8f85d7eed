#include "platform/png_writer.h"

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr std::uint32_t kPixelsPerMetre = 3937;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kTruecolourAlpha = 6;
constexpr std::uint8_t kIndexed = 3;
// Rows are stored unfiltered and compressed by libdeflate at its fastest level: one and a
// half to three times as fast as zlib's fastest, at much the same size. Icons are small,
// with flat areas, runs of transparency and repeated palette patterns that the compressor
// finds as they are; filtering them first made the output larger, and trying every filter
// per row cost a quarter of the time. The higher levels save from a few per cent to a third
// of the size for one and a half times the time.
constexpr std::uint8_t kNoFilter = 0;
constexpr int kLevel = 1;

void PutU32Big(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}

void PutU32Big(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t b[4];
    PutU32Big(b, v);
    out.insert(out.end(), b, b + 4);
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::uint32_t length) {
    PutU32Big(out, length);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), data, data + length);
    PutU32Big(out, libdeflate_crc32(0, out.data() + typeAt, 4 + length));
}

// The compressor holds some hundreds of KiB of tables: made once per thread, not per picture.
class Compressor {
  public:
    Compressor() : m_compressor(libdeflate_alloc_compressor(kLevel)) {}
    ~Compressor() { libdeflate_free_compressor(m_compressor); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    libdeflate_compressor* get() const { return m_compressor; }

  private:
    libdeflate_compressor* m_compressor;
};

// The colours of a picture that has at most 256 of them, and each pixel's index among them.
// Most icons are drawn from a palette, and their indices are a quarter of the bytes (or
// less) of RGBA rows to compress. Colours with alpha come first, so that the transparency
// table ends at the last of them.
struct Palette {
    std::array<std::uint32_t, 256> colours;
    int count = 0;
    int translucent = 0;
    std::vector<std::uint8_t> indices;
};

bool FindPalette(const PixelBuffer& picture, Palette& palette) {
    // An open-addressed table of twice the largest palette; a pixel like the one before it
    // (the common case in runs) skips the lookup.
    constexpr std::uint32_t kSlots = 512;
    std::array<std::uint32_t, kSlots> keys;
    std::array<std::int16_t, kSlots> slots;
    slots.fill(-1);
    std::array<std::uint32_t, 256> seen;
    int count = 0;
    palette.translucent = 0;
    const std::vector<std::uint32_t>& pixels = picture.pixels();
    palette.indices.resize(pixels.size());
    std::uint32_t last = ~pixels[0];
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        if (p != last) {
            std::uint32_t h = (p * 0x9E3779B1u) >> 23;
            while (slots[h] >= 0 && keys[h] != p) h = (h + 1) & (kSlots - 1);
            if (slots[h] < 0) {
                if (count == 256) return false;
                keys[h] = p;
                slots[h] = static_cast<std::int16_t>(count);
                seen[count++] = p;
            }
            last = p;
            lastIndex = static_cast<std::uint8_t>(slots[h]);
        }
        palette.indices[i] = lastIndex;
    }
    // Translucent colours first, each group in the order of first use.
    std::array<std::uint8_t, 256> remap;
    int at = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
            if (((seen[i] >> 24) != 0xFF) == (pass == 0)) {
                remap[i] = static_cast<std::uint8_t>(at);
                palette.colours[at++] = seen[i];
                if (pass == 0) palette.translucent = at;
            }
    for (std::uint8_t& index : palette.indices) index = remap[index];
    palette.count = count;
    return true;
}

int BitDepth(int colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

// The stream's rows: a filter byte, then the pixels' indices packed high bits first.
std::vector<std::uint8_t> IndexedRows(const Palette& palette, std::size_t w, std::size_t h,
                                      int depth) {
    const std::size_t stride = 1 + (w * static_cast<std::size_t>(depth) + 7) / 8;
    std::vector<std::uint8_t> rows(stride * h, 0);
    const int perByte = 8 / depth;
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = rows.data() + stride * y;
        *row++ = kNoFilter;
        const std::uint8_t* in = palette.indices.data() + w * y;
        if (depth == 8) {
            std::memcpy(row, in, w);
            continue;
        }
        for (std::size_t x = 0; x < w; ++x) {
            const int shift = 8 - depth * (1 + static_cast<int>(x % perByte));
            row[x / perByte] |= static_cast<std::uint8_t>(in[x] << shift);
        }
    }
    return rows;
}

// The stream's rows: a filter byte, then R, G, B, A per pixel.
std::vector<std::uint8_t> RgbaRows(const PixelBuffer& picture, std::size_t w, std::size_t h) {
    const std::size_t stride = 1 + 4 * w;
    std::vector<std::uint8_t> rows(stride * h);
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = rows.data() + stride * y;
        *row++ = kNoFilter;
        const std::uint32_t* in = picture.row(static_cast<int>(y));
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            row[4 * x] = static_cast<std::uint8_t>(p >> 16);
            row[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
            row[4 * x + 2] = static_cast<std::uint8_t>(p);
            row[4 * x + 3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return rows;
}

}  // namespace

bool EncodePng(const PixelBuffer& picture, std::vector<std::uint8_t>& out) {
    out.clear();
    if (picture.isNull()) return false;
    const auto w = static_cast<std::size_t>(picture.width());
    const auto h = static_cast<std::size_t>(picture.height());
    // A chunk's length has 32 bits: the rows, and what they compress to, must fit it. RGBA
    // rows are the largest.
    if (h > std::numeric_limits<std::uint32_t>::max() / 2 / (1 + 4 * w)) return false;
    static thread_local Compressor compressor;
    if (!compressor.get()) return false;

    static thread_local Palette palette;
    const bool indexed = FindPalette(picture, palette);
    const int depth = indexed ? BitDepth(palette.count) : 8;
    const std::vector<std::uint8_t> rows =
        indexed ? IndexedRows(palette, w, h, depth) : RgbaRows(picture, w, h);
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
    if (bound > std::numeric_limits<std::uint32_t>::max() - 64) return false;

    out.reserve(8 + 25 + 21 + 12 + 3 * 256 + 12 + 256 + 12 + bound + 12);
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    std::uint8_t header[13];
    PutU32Big(header, static_cast<std::uint32_t>(w));
    PutU32Big(header + 4, static_cast<std::uint32_t>(h));
    header[8] = static_cast<std::uint8_t>(depth);
    header[9] = indexed ? kIndexed : kTruecolourAlpha;
    header[10] = header[11] = header[12] = 0;  // deflate, filters, no interlace
    PutChunk(out, "IHDR", header, sizeof header);
    std::uint8_t phys[9];
    PutU32Big(phys, kPixelsPerMetre);
    PutU32Big(phys + 4, kPixelsPerMetre);
    phys[8] = 1;  // per metre
    PutChunk(out, "pHYs", phys, sizeof phys);
    if (indexed) {
        std::uint8_t colours[3 * 256];
        std::uint8_t alphas[256];
        for (int i = 0; i < palette.count; ++i) {
            const std::uint32_t c = palette.colours[i];
            colours[3 * i] = static_cast<std::uint8_t>(c >> 16);
            colours[3 * i + 1] = static_cast<std::uint8_t>(c >> 8);
            colours[3 * i + 2] = static_cast<std::uint8_t>(c);
            alphas[i] = static_cast<std::uint8_t>(c >> 24);
        }
        PutChunk(out, "PLTE", colours, static_cast<std::uint32_t>(3 * palette.count));
        if (palette.translucent)
            PutChunk(out, "tRNS", alphas, static_cast<std::uint32_t>(palette.translucent));
    }

    // The image data, compressed straight into its chunk.
    const std::size_t lengthAt = out.size();
    PutU32Big(out, 0);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    const std::size_t dataAt = out.size();
    out.resize(dataAt + bound);
    const std::size_t length = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(),
                                                        out.data() + dataAt, bound);
    if (!length) {
        out.clear();
        return false;
    }
    out.resize(dataAt + length);
    PutU32Big(out.data() + lengthAt, static_cast<std::uint32_t>(length));
    PutU32Big(out, libdeflate_crc32(0, out.data() + typeAt, length + 4));
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace platform
