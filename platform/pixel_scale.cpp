#include "platform/pixel_scale.h"

#include <algorithm>
#include <array>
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

// v rounded to the nearest whole number, halves up, for v from 0 on: as std::lround, without
// a library call per channel. In double precision v + 0.5 is exact, so cutting off its
// fraction rounds v itself.
unsigned RoundUp(float v) { return static_cast<unsigned>(static_cast<double>(v) + 0.5); }

std::uint32_t Straight(const Pixel& p) {
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    if (a <= 0.0f) return 0;
    auto channel = [a](float v) { return RoundUp(std::clamp(v / a, 0.0f, 1.0f) * 255.0f); };
    return Argb(RoundUp(a * 255.0f), channel(p[0]), channel(p[1]), channel(p[2]));
}

// What makes output o of n samples scaled to m: the samples it takes and their weights, in
// the order they are summed. Shrinking, the source span [o * ratio, (o + 1) * ratio), each
// sample weighted by its overlap, the sum then divided by the ratio; growing, the two
// samples around the output's centre, the second weighted by the distance from the first.
struct Tap {
    int sample;
    float weight;
};
struct Plan {
    bool shrinks = false;
    float ratio = 1;
    std::vector<std::size_t> first;  // the taps of output o: [first[o], first[o + 1])
    std::vector<Tap> taps;
};

Plan MakePlan(int n, int m) {
    Plan plan;
    const double ratio = static_cast<double>(n) / m;
    plan.shrinks = m <= n;
    plan.ratio = static_cast<float>(ratio);
    plan.first.reserve(static_cast<std::size_t>(m) + 1);
    for (int o = 0; o < m; ++o) {
        plan.first.push_back(plan.taps.size());
        if (plan.shrinks) {
            const double from = o * ratio;
            const double to = (o + 1) * ratio;
            for (int i = static_cast<int>(from); i < n && i < to; ++i) {
                const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
                plan.taps.push_back({i, static_cast<float>(w)});
            }
        } else {
            const double x = std::clamp((o + 0.5) * ratio - 0.5, 0.0, n - 1.0);
            const int i = static_cast<int>(x);
            plan.taps.push_back({i, static_cast<float>(x - i)});
            plan.taps.push_back({std::min(i + 1, n - 1), 0});
        }
    }
    plan.first.push_back(plan.taps.size());
    return plan;
}

// Output o of a plan over `count` pictures side by side: sample i of picture k is
// in[i * count + k], the result goes to out[k].
void Apply(const Plan& plan, int o, const Pixel* in, std::size_t count, Pixel* out) {
    const Tap* tap = plan.taps.data() + plan.first[static_cast<std::size_t>(o)];
    const Tap* end = plan.taps.data() + plan.first[static_cast<std::size_t>(o) + 1];
    if (plan.shrinks) {
        for (std::size_t k = 0; k < count; ++k) out[k] = Pixel{};
        for (; tap != end; ++tap) {
            const Pixel* v = in + static_cast<std::size_t>(tap->sample) * count;
            for (std::size_t k = 0; k < count; ++k)
                for (int c = 0; c < 4; ++c) out[k][c] += tap->weight * v[k][c];
        }
        for (std::size_t k = 0; k < count; ++k)
            for (float& c : out[k]) c /= plan.ratio;
    } else {
        const float t = tap[0].weight;
        const Pixel* a = in + static_cast<std::size_t>(tap[0].sample) * count;
        const Pixel* b = in + static_cast<std::size_t>(tap[1].sample) * count;
        for (std::size_t k = 0; k < count; ++k)
            for (int c = 0; c < 4; ++c) out[k][c] = a[k][c] + t * (b[k][c] - a[k][c]);
    }
}

}  // namespace

PixelBuffer ScalePicture(const PixelBuffer& picture, int width, int height) {
    if (picture.isNull() || width <= 0 || height <= 0) return {};
    const int sw = picture.width();
    const int sh = picture.height();
    const Plan across = MakePlan(sw, width);
    const Plan down = MakePlan(sh, height);
    // Rows first (sw -> width), then columns (sh -> height), each output's samples summed in
    // order; the columns a whole row at a time.
    std::vector<Pixel> wide(static_cast<std::size_t>(width) * sh);
    // Each source pixel premultiplied once, however many outputs it lends to.
    std::vector<Pixel> row(static_cast<std::size_t>(sw));
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* in = picture.row(y);
        for (int x = 0; x < sw; ++x) row[static_cast<std::size_t>(x)] = Premultiplied(in[x]);
        Pixel* out = wide.data() + static_cast<std::size_t>(y) * width;
        for (int o = 0; o < width; ++o) Apply(across, o, row.data(), 1, out + o);
    }
    PixelBuffer out(width, height);
    std::vector<Pixel> line(static_cast<std::size_t>(width));
    for (int o = 0; o < height; ++o) {
        Apply(down, o, wide.data(), static_cast<std::size_t>(width), line.data());
        std::uint32_t* to = out.row(o);
        for (int x = 0; x < width; ++x) to[x] = Straight(line[static_cast<std::size_t>(x)]);
    }
    return out;
}

}  // namespace platform
