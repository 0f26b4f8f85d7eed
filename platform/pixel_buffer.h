// A decoded picture as plain memory: rows top first, each pixel a native-endian 0xAARRGGBB
// word with straight (not premultiplied) alpha. The GUIs turn it into their own images.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (std::uint32_t{a & 0xFF} << 24) | (std::uint32_t{r & 0xFF} << 16) |
           (std::uint32_t{g & 0xFF} << 8) | std::uint32_t{b & 0xFF};
}
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return Argb(0xFF, r, g, b); }

class PixelBuffer {
  public:
    PixelBuffer() = default;
    // A picture of width x height transparent black pixels; null when either is not positive.
    PixelBuffer(int width, int height) {
        if (width <= 0 || height <= 0) return;
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        m_width = width;
        m_height = height;
    }

    bool isNull() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
    std::size_t byteCount() const { return m_pixels.size() * sizeof(std::uint32_t); }

    bool operator==(const PixelBuffer&) const = default;

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

}  // namespace platform
