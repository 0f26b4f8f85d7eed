#include "platform/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr std::uint32_t kPixelsPerMetre = 3937;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Rows are stored unfiltered and compressed at the fastest level. Icons are small, with
// flat areas, runs of transparency and repeated palette patterns that the compressor finds
// as they are; filtering them first made the output larger, and trying every filter per
// row cost a quarter of the time. The higher levels buy a fifth of the size for twice the
// time.
constexpr std::uint8_t kNoFilter = 0;
constexpr int kLevel = 1;

void PutU32Big(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v >> 24),
                               static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::uint32_t length) {
    PutU32Big(out, length);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), data, data + length);
    const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + length));
    PutU32Big(out, static_cast<std::uint32_t>(crc));
}

// One deflate stream serves every picture of a run: setting it up anew allocates and clears
// far more memory than a small picture holds. It is reset for each picture, which clears its
// hash table: small pictures get a stream whose window and table fit them, so that the
// clearing is not most of the work.
class Deflater {
  public:
    Deflater(int windowBits, int memLevel) : m_windowBits(windowBits), m_memLevel(memLevel) {}
    ~Deflater() {
        if (m_ready) deflateEnd(&m_stream);
    }
    z_stream* stream() {
        if (m_ready) {
            if (deflateReset(&m_stream) == Z_OK) return &m_stream;
            deflateEnd(&m_stream);
            m_ready = false;
        }
        m_stream = z_stream{};
        if (deflateInit2(&m_stream, kLevel, Z_DEFLATED, m_windowBits, m_memLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            return nullptr;
        m_ready = true;
        return &m_stream;
    }

  private:
    int m_windowBits;
    int m_memLevel;
    z_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

bool EncodePng(const PixelBuffer& picture, std::vector<std::uint8_t>& out) {
    out.clear();
    if (picture.isNull()) return false;
    const auto w = static_cast<std::size_t>(picture.width());
    const auto h = static_cast<std::size_t>(picture.height());
    const std::size_t stride = 1 + 4 * w;
    // The stream's rows: a filter byte, then R, G, B, A per pixel.
    if (h > std::numeric_limits<uInt>::max() / 2 / stride) return false;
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

    // A window of 16 KiB holds all of a 64-pixel picture; what fits it loses nothing by it.
    constexpr std::size_t kSmall = 16 * 1024;
    static thread_local Deflater small(14, 5);
    static thread_local Deflater large(15, 8);
    z_stream* z = (rows.size() <= kSmall ? small : large).stream();
    if (!z) return false;
    const uLong bound = deflateBound(z, static_cast<uLong>(rows.size()));
    if (bound > std::numeric_limits<std::uint32_t>::max() - 64) return false;

    out.reserve(8 + 25 + 21 + 12 + bound + 12);
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutU32Big(header, static_cast<std::uint32_t>(w));
    PutU32Big(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
    PutChunk(out, "IHDR", header.data(), static_cast<std::uint32_t>(header.size()));
    std::vector<std::uint8_t> phys;
    PutU32Big(phys, kPixelsPerMetre);
    PutU32Big(phys, kPixelsPerMetre);
    phys.push_back(1);  // per metre
    PutChunk(out, "pHYs", phys.data(), static_cast<std::uint32_t>(phys.size()));

    // The image data, compressed straight into its chunk.
    const std::size_t lengthAt = out.size();
    PutU32Big(out, 0);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    const std::size_t dataAt = out.size();
    out.resize(dataAt + bound);
    z->next_in = rows.data();
    z->avail_in = static_cast<uInt>(rows.size());
    z->next_out = out.data() + dataAt;
    z->avail_out = static_cast<uInt>(bound);
    if (deflate(z, Z_FINISH) != Z_STREAM_END) {
        out.clear();
        return false;
    }
    const auto length = static_cast<std::uint32_t>(z->total_out);
    out.resize(dataAt + length);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    PutU32Big(out, static_cast<std::uint32_t>(crc32(0, out.data() + typeAt, length + 4)));
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace platform
