// Icon image decoding: DIB icon images (colour table, XOR bitmap, AND mask) and PNG streams.
// Every byte of the image is reached through ByteReader; a DIB's layout is worked out and
// checked against the span before a single pixel is written.
#include "icon_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/dib_layout.h"

namespace platform {
namespace {

constexpr int kMaxSide = 1024;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// One channel of a packed pixel: where its bits are and how they widen to 8 bits.
class Channel {
  public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : m_mask(mask) {
        if (mask == 0) return;
        m_shift = std::countr_zero(mask);
        m_max = mask >> m_shift;
        if (m_max < m_table.size()) {
            for (std::uint32_t v = 0; v <= m_max; ++v) m_table[v] = Scale(v);
        }
    }
    bool present() const { return m_mask != 0; }
    std::uint32_t mask() const { return m_mask; }
    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & m_mask) >> m_shift;
        return m_max < m_table.size() ? m_table[v] : Scale(v);
    }

  private:
    std::uint8_t Scale(std::uint32_t v) const {
        if (m_max == 0) return 0;
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + m_max / 2) / m_max);
    }
    std::uint32_t m_mask = 0;
    int m_shift = 0;
    std::uint32_t m_max = 0;
    std::array<std::uint8_t, 256> m_table{};
};

// Where everything of a DIB icon image lies, all of it checked against the span.
struct DibPlan {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint64_t tableOffset = 0;
    int tableCount = 0;  // colour table entries read (indexed images only)
    std::uint64_t xorOffset = 0;
    std::uint64_t xorStride = 0;
    bool hasMask = false;
    std::uint64_t maskOffset = 0;
    std::uint64_t maskStride = 0;
    Channel red, green, blue, alpha;  // packed 16- and 32-bit pixels
};

// What decoding takes of the layouts PlanDib gives: a header of a known size, a bottom-up
// image of one plane at most kMaxSide a side, no 2-bit pixels, and both bitmaps there.
std::optional<DibPlan> PlanDecoding(const ByteReader& in) {
    const auto layout = PlanDib(in.bytes());
    if (!layout) return std::nullopt;
    const DibLayout& l = *layout;
    const DibHeader& h = l.header;
    if (!IsKnownDibHeaderSize(h.size) || h.height < 0 || h.planes > 1 || h.bitCount == 2)
        return std::nullopt;
    if (l.width > kMaxSide || l.height > kMaxSide) return std::nullopt;
    DibPlan d;
    d.width = static_cast<int>(l.width);
    d.height = static_cast<int>(l.height);
    d.bitCount = h.bitCount;

    // Bit fields follow a 40-byte header; the V4/V5 headers hold them (and an alpha mask).
    if (h.compression == kBiBitfields) {
        const auto r = in.u32(40), g = in.u32(44), b = in.u32(48);
        if (!r || !g || !b) return std::nullopt;
        d.red = Channel(*r);
        d.green = Channel(*g);
        d.blue = Channel(*b);
        if (h.size > 40) {
            d.alpha = Channel(*in.u32(52));
        } else if (h.bitCount == 32 && ((*r | *g | *b) & 0xFF000000u) == 0) {
            // 32-bit icons carry alpha in the byte the colour masks leave free.
            d.alpha = Channel(0xFF000000u);
        }
    } else if (h.bitCount == 16) {
        d.red = Channel(0x7C00);
        d.green = Channel(0x03E0);
        d.blue = Channel(0x001F);
    } else if (h.bitCount == 32) {
        d.red = Channel(0x00FF0000u);
        d.green = Channel(0x0000FF00u);
        d.blue = Channel(0x000000FFu);
        d.alpha = Channel(0xFF000000u);
    }

    d.tableOffset = l.headerBytes;
    if (h.bitCount <= 8) d.tableCount = static_cast<int>(l.tableEntries);
    d.xorOffset = l.tableEnd();
    d.xorStride = l.colourRow;
    if (!in.has(d.xorOffset, l.colourBytes())) return std::nullopt;

    // An image that ends with its colour bitmap is opaque; a cut-off mask is not an image.
    d.maskOffset = l.maskStart();
    d.maskStride = l.maskRow;
    if (in.size() != d.maskOffset) {
        if (!in.has(d.maskOffset, l.end() - d.maskOffset)) return std::nullopt;
        d.hasMask = true;
    }
    return d;
}

std::span<const std::uint8_t> Row(const ByteReader& in, std::uint64_t offset, std::uint64_t stride,
                                  int fromBottom) {
    return in.sub(offset + stride * static_cast<std::uint64_t>(fromBottom), stride)->bytes();
}

std::uint32_t* OutRow(PixelBuffer& image, int y) { return image.row(y); }

void DecodeIndexed(const ByteReader& in, const DibPlan& d, PixelBuffer& image) {
    // Indexes past the table show black; the table pads to the full 2^bpp entries.
    std::array<std::uint32_t, 256> palette;
    palette.fill(Rgb(0, 0, 0));
    for (int i = 0; i < d.tableCount; ++i) {
        const auto quad = in.sub(d.tableOffset + 4 * static_cast<std::uint64_t>(i), 4)->bytes();
        palette[i] = Rgb(quad[2], quad[1], quad[0]);
    }
    for (int y = 0; y < d.height; ++y) {
        const auto row = Row(in, d.xorOffset, d.xorStride, d.height - 1 - y);
        std::uint32_t* out = OutRow(image, y);
        switch (d.bitCount) {
            case 1:
                for (int x = 0; x < d.width; ++x)
                    out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < d.width; ++x) {
                    const std::uint8_t pair = row[x >> 1];
                    out[x] = palette[(x & 1) ? (pair & 0x0F) : (pair >> 4)];
                }
                break;
            default:
                for (int x = 0; x < d.width; ++x) out[x] = palette[row[x]];
                break;
        }
    }
}

void DecodeRgb24(const ByteReader& in, const DibPlan& d, PixelBuffer& image) {
    for (int y = 0; y < d.height; ++y) {
        const auto row = Row(in, d.xorOffset, d.xorStride, d.height - 1 - y);
        std::uint32_t* out = OutRow(image, y);
        for (int x = 0; x < d.width; ++x) {
            const std::size_t i = 3 * static_cast<std::size_t>(x);
            out[x] = Rgb(row[i + 2], row[i + 1], row[i]);
        }
    }
}

// Packed pixels; returns true when the image's alpha channel is in use.
bool DecodePacked(const ByteReader& in, const DibPlan& d, PixelBuffer& image) {
    std::uint32_t anyAlpha = 0;
    const bool wide = d.bitCount == 32;
    // The usual 32-bit layout is already an ARGB32 word (BGRA bytes, little-endian).
    const bool argbWord = wide && d.red.mask() == 0x00FF0000u && d.green.mask() == 0x0000FF00u &&
                          d.blue.mask() == 0x000000FFu &&
                          (d.alpha.mask() == 0xFF000000u || !d.alpha.present());
    const std::uint32_t keep = 0x00FFFFFFu | d.alpha.mask();
    for (int y = 0; y < d.height; ++y) {
        const auto row = Row(in, d.xorOffset, d.xorStride, d.height - 1 - y);
        std::uint32_t* out = OutRow(image, y);
        for (int x = 0; x < d.width; ++x) {
            std::uint32_t v;
            if (wide) {
                const std::size_t i = 4 * static_cast<std::size_t>(x);
                v = row[i] | (row[i + 1] << 8) | (row[i + 2] << 16) |
                    (static_cast<std::uint32_t>(row[i + 3]) << 24);
            } else {
                const std::size_t i = 2 * static_cast<std::size_t>(x);
                v = row[i] | (row[i + 1] << 8);
            }
            if (argbWord) {
                out[x] = v & keep;
                anyAlpha |= out[x];
                continue;
            }
            const std::uint8_t a = d.alpha(v);
            anyAlpha |= a;
            out[x] = Argb(a, d.red(v), d.green(v), d.blue(v));
        }
    }
    if (argbWord) anyAlpha &= 0xFF000000u;
    return d.alpha.present() && anyAlpha != 0;
}

void ApplyMask(const ByteReader& in, const DibPlan& d, PixelBuffer& image) {
    for (int y = 0; y < d.height; ++y) {
        std::uint32_t* out = OutRow(image, y);
        if (!d.hasMask) {
            for (int x = 0; x < d.width; ++x) out[x] |= 0xFF000000u;
            continue;
        }
        const auto row = Row(in, d.maskOffset, d.maskStride, d.height - 1 - y);
        for (int x = 0; x < d.width; ++x) {
            const bool transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
            out[x] = transparent ? (out[x] & 0x00FFFFFFu) : (out[x] | 0xFF000000u);
        }
    }
}

PixelBuffer DecodeDib(const ByteReader& in) {
    const auto plan = PlanDecoding(in);
    if (!plan) return {};
    const DibPlan& d = *plan;
    PixelBuffer image(d.width, d.height);
    if (image.isNull()) return {};
    bool ownAlpha = false;
    if (d.bitCount <= 8) {
        DecodeIndexed(in, d, image);
    } else if (d.bitCount == 24) {
        DecodeRgb24(in, d, image);
    } else {
        ownAlpha = DecodePacked(in, d, image);
    }
    if (!ownAlpha) ApplyMask(in, d, image);
    return image;
}

// --- PNG --------------------------------------------------------------------------------

std::uint32_t BigEndian32(std::span<const std::uint8_t> b) {
    return (static_cast<std::uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

std::optional<IconImageInfo> ReadPngInfo(const ByteReader& in) {
    // The signature, then IHDR: length 13, type, width, height, depth, colour type, ...
    const auto ihdr = in.sub(8, 8 + 13);
    if (!IsPngImage(in.bytes()) || !ihdr) return std::nullopt;
    const auto b = ihdr->bytes();
    static constexpr std::uint8_t kIhdr[4] = {'I', 'H', 'D', 'R'};
    if (BigEndian32(b.subspan(0, 4)) != 13 || !std::equal(kIhdr, kIhdr + 4, b.begin() + 4))
        return std::nullopt;
    const std::uint32_t width = BigEndian32(b.subspan(8, 4));
    const std::uint32_t height = BigEndian32(b.subspan(12, 4));
    const int depth = b[16];
    const int colourType = b[17];
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return std::nullopt;
    // Channels by colour type: grey, -, RGB, palette index, grey + alpha, -, RGBA.
    constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4};
    const int channels = colourType < 7 ? kChannels[colourType] : 0;
    if (channels == 0) return std::nullopt;
    IconImageInfo info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitCount = depth * channels;
    info.planes = 1;
    info.isPng = true;
    return info;
}

struct PngSource {
    ByteReader bytes;
    std::uint64_t position = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    const auto chunk = source->bytes.sub(source->position, length);
    if (!chunk) png_error(png, "PNG data ends early");
    std::copy(chunk->bytes().begin(), chunk->bytes().end(), out);
    source->position += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Every chunk that libpng will read (those up to the image data, and the image data
// chunks) lies inside the bytes. libpng sizes some ancillary chunks (sPLT, tEXt) from
// their length field before reading them, and a length that claims gigabytes of a
// 100-byte image would be allocated.
bool PngChunksFit(const ByteReader& in) {
    static constexpr std::uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
    std::uint64_t at = kPngSignature.size();
    bool inImageData = false;
    while (true) {
        const auto head = in.sub(at, 8);
        if (!head) return false;
        const auto b = head->bytes();
        const std::uint64_t length = BigEndian32(b.subspan(0, 4));
        const bool idat = std::equal(kIdat, kIdat + 4, b.begin() + 4);
        if (inImageData && !idat) return true;  // libpng stops reading after the image data
        if (length > 0x7FFFFFFFu || !in.has(at + 8, length + 4)) return false;
        inImageData = idat;
        at += 12 + length;
    }
}

// Reads the whole PNG as 8-bit RGBA into rows; false on any libpng error. Kept free of
// objects with destructors, as libpng's errors leave it by longjmp.
bool ReadPngRows(png_structp png, png_infop info, PngSource* source, png_bytepp rows,
                 png_uint_32 width, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, ReadPngBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(png, 128);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height)
        return false;
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;
    png_read_image(png, rows);
    return true;
}

PixelBuffer DecodePng(const ByteReader& in) {
    const auto header = ReadPngInfo(in);
    if (!header || header->width > kMaxSide || header->height > kMaxSide) return {};
    if (!PngChunksFit(in)) return {};
    PixelBuffer image(header->width, header->height);
    if (image.isNull()) return {};
    std::vector<png_bytep> rows(static_cast<std::size_t>(header->height));
    for (int y = 0; y < header->height; ++y) rows[y] = reinterpret_cast<png_bytep>(image.row(y));

    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    PngSource source{in, 0};
    const bool ok =
        info && ReadPngRows(png, info, &source, rows.data(), header->width, header->height);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return {};

    // libpng wrote bytes in R, G, B, A order; a pixel is a native-endian 0xAARRGGBB word.
    for (int y = 0; y < header->height; ++y) {
        std::uint32_t* out = image.row(y);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(out);
        for (int x = 0; x < header->width; ++x) {
            const std::size_t i = 4 * static_cast<std::size_t>(x);
            out[x] = Argb(bytes[i + 3], bytes[i], bytes[i + 1], bytes[i + 2]);
        }
    }
    return image;
}

}  // namespace

bool IsPngImage(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool IsStoredIconImage(std::span<const std::uint8_t> bytes) {
    return ReadDibFields(bytes).size == kDibInfoHeaderBytes || IsPngImage(bytes);
}

std::optional<IconImageInfo> ReadIconImageInfo(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    if (IsPngImage(bytes)) return ReadPngInfo(in);
    const DibHeader h = ReadDibFields(bytes);
    if (!IsKnownDibHeaderSize(h.size) || !in.has(0, h.size)) return std::nullopt;
    IconImageInfo info;
    info.width = h.width;
    info.height = static_cast<int>(IconHeight(h.height));
    info.bitCount = h.bitCount;
    info.planes = h.planes;
    return info;
}

std::uint64_t ImageBytes(std::span<const std::uint8_t> bytes) {
    return ImageEnd(bytes).value_or(bytes.size());
}

std::optional<std::uint64_t> ImageEnd(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    if (IsPngImage(bytes)) {
        static constexpr std::uint8_t kIend[4] = {'I', 'E', 'N', 'D'};
        for (std::uint64_t at = kPngSignature.size();;) {
            const auto head = in.sub(at, 8);
            if (!head) return std::nullopt;
            const auto b = head->bytes();
            const std::uint64_t length = BigEndian32(b.subspan(0, 4));
            if (!in.has(at + 8, length + 4)) return std::nullopt;
            at += 12 + length;
            if (std::equal(kIend, kIend + 4, b.begin() + 4)) return at;
        }
    }
    const auto d = PlanDecoding(in);
    if (!d) return std::nullopt;
    return d->hasMask ? d->maskOffset + d->maskStride * static_cast<std::uint64_t>(d->height)
                      : d->maskOffset;
}

PixelBuffer DecodeIconImage(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    return IsPngImage(bytes) ? DecodePng(in) : DecodeDib(in);
}

Icon::Icon(PixelBuffer picture) {
    if (picture.isNull()) return;
    auto data = std::make_shared<Data>();
    data->picture = std::make_shared<const PixelBuffer>(std::move(picture));
    m_data = std::move(data);
}

const PixelBuffer& Icon::picture() const {
    static const PixelBuffer kNone;
    return m_data ? *m_data->picture : kNone;
}

const std::shared_ptr<const void>& Icon::displayImage() const {
    static const std::shared_ptr<const void> kNone;
    return m_data ? m_data->display : kNone;
}

void Icon::setDisplayImage(std::shared_ptr<const void> image) const {
    if (m_data) m_data->display = std::move(image);
}

Icon CreateIconFromResource(std::span<const std::uint8_t> bits, bool isIcon,
                            std::uint32_t version) {
    // Only the 3.0 layout is known here; a cursor's image follows its 4-byte hot spot.
    if (version != kIconFormatVersion) return {};
    if (!isIcon) {
        if (bits.size() < 4) return {};
        bits = bits.subspan(4);
    }
    return Icon(DecodeIconImage(bits));
}

}  // namespace platform
