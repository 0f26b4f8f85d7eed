#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>

namespace platform {
namespace {

constexpr png_uint_32 kPixelsPerMetre = 3937;

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void Flush(png_structp) {}
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors, as libpng's errors leave it by longjmp.
bool WriteRows(png_structp png, png_infop info, std::vector<std::uint8_t>* out, png_bytepp rows,
               png_uint_32 width, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, WriteBytes, Flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_pHYs(png, info, kPixelsPerMetre, kPixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool EncodePng(const PixelBuffer& picture, std::vector<std::uint8_t>& out) {
    out.clear();
    if (picture.isNull()) return false;
    const int w = picture.width();
    const int h = picture.height();
    // R, G, B, A bytes per pixel, as the stream stores them.
    std::vector<std::uint8_t> bytes(4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = bytes.data() + 4 * static_cast<std::size_t>(w) * y;
        rows[static_cast<std::size_t>(y)] = row;
        const std::uint32_t* in = picture.row(y);
        for (int x = 0; x < w; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(in[x] >> 16);
            row[4 * x + 1] = static_cast<std::uint8_t>(in[x] >> 8);
            row[4 * x + 2] = static_cast<std::uint8_t>(in[x]);
            row[4 * x + 3] = static_cast<std::uint8_t>(in[x] >> 24);
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && WriteRows(png, info, &out, rows.data(), static_cast<png_uint_32>(w),
                                      static_cast<png_uint_32>(h));
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) out.clear();
    return ok;
}

}  // namespace platform
