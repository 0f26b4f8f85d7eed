/*
 * Finds the table entry closest to a colour by scanning it from index 0; the packed form strips
 * out its three colour bytes and joins the same scan.
 */
#include "standard_colours.h"

namespace platform {

int NearestStandardColour(RgbColour colour) {
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < kStandardColourCount; ++i) {
        const RgbColour& entry = kStandardColours[static_cast<std::size_t>(i)];
        const int dr = int(colour.r) - int(entry.r);
        const int dg = int(colour.g) - int(entry.g);
        const int db = int(colour.b) - int(entry.b);
        const int distance = dr * dr + dg * dg + db * db;
        // Colour 64,0,0 lies 4096 from both black and dark red; the strict < keeps index 0.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

int NearestStandardColour(std::uint32_t argb) {
    return NearestStandardColour(RgbColour{static_cast<std::uint8_t>(argb >> 16),
                                           static_cast<std::uint8_t>(argb >> 8),
                                           static_cast<std::uint8_t>(argb)});
}

}  // namespace platform
