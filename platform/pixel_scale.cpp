#include "platform/pixel_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {
namespace {

using Pixel = std::array<float, 4>;  // premultiplied red, green, blue, alpha in [0, 1]

Pixel Premultiplied(std::uint32_t argb) {
    const float a = static_cast<float>(argb >> 24) / 255.0f;
    return {a * static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            a * static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            a * static_cast<float>(argb & 0xFF) / 255.0f, a};
}

std::uint32_t Straight(const Pixel& p) {
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    if (a <= 0.0f) return 0;
    auto channel = [a](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v / a, 0.0f, 1.0f) * 255.0f));
    };
    return Argb(static_cast<unsigned>(std::lround(a * 255.0f)), channel(p[0]), channel(p[1]),
                channel(p[2]));
}

// n samples to m, each read through at(i) and written through put(o, value).
template <typename At, typename Put>
void Resample(int n, int m, At at, Put put) {
    const double ratio = static_cast<double>(n) / m;
    for (int o = 0; o < m; ++o) {
        Pixel sum{};
        if (m <= n) {
            // The source span [o * ratio, (o + 1) * ratio), each sample weighted by its overlap.
            const double from = o * ratio;
            const double to = (o + 1) * ratio;
            for (int i = static_cast<int>(from); i < n && i < to; ++i) {
                const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
                const Pixel v = at(i);
                for (int c = 0; c < 4; ++c) sum[c] += static_cast<float>(w) * v[c];
            }
            for (float& c : sum) c /= static_cast<float>(ratio);
        } else {
            const double x = std::clamp((o + 0.5) * ratio - 0.5, 0.0, n - 1.0);
            const int i = static_cast<int>(x);
            const int j = std::min(i + 1, n - 1);
            const float t = static_cast<float>(x - i);
            const Pixel a = at(i);
            const Pixel b = at(j);
            for (int c = 0; c < 4; ++c) sum[c] = a[c] + t * (b[c] - a[c]);
        }
        put(o, sum);
    }
}

}  // namespace

PixelBuffer ScalePicture(const PixelBuffer& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    const int sw = picture.width();
    const int sh = picture.height();
    // Rows first (sw -> width), then columns (sh -> height).
    std::vector<Pixel> wide(static_cast<std::size_t>(width) * sh);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* row = picture.row(y);
        Resample(
            sw, width, [&](int i) { return Premultiplied(row[i]); },
            [&](int o, const Pixel& v) { wide[static_cast<std::size_t>(y) * width + o] = v; });
    }
    PixelBuffer out(width, height);
    for (int x = 0; x < width; ++x) {
        Resample(
            sh, height, [&](int i) { return wide[static_cast<std::size_t>(i) * width + x]; },
            [&](int o, const Pixel& v) { out.row(o)[x] = Straight(v); });
    }
    return out;
}

}  // namespace platform
