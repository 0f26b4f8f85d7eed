// Skimlet's view of a file: its icons opened once through IconSource and shown one after
// another. Each count and each icon, and the picture shown of it, must be what the one-shot
// ExtractIconCount and ExtractIcon give for the same file.
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/extract_icon.h"
#include "platform/icon_qimage.h"
#include "platform/icon_source.h"

namespace {

// The first indices and the last ones of a large file: each one-shot look reads the file again.
constexpr int kEnds = 24;

const char* Suffix(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') return ".dll";
    return ".ico";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchFile(Suffix({data, size}), {data, size});
    const platform::IconSource source(path);
    const int count = source.count();
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(count == platform::ExtractIconCount(path));

    std::vector<int> indices = {-1, count, count + 1};
    for (int i = 0; i < std::min(count, kEnds); ++i) indices.push_back(i);
    for (int i = std::max(kEnds, count - kEnds); i < count; ++i) indices.push_back(i);
    for (int index : indices) {
        const platform::Icon shown = source.icon(index);
        const platform::Icon alone = platform::ExtractIcon(path, index);
        FUZZ_CHECK(shown.isNull() == alone.isNull());
        if (index < 0 || index >= count) FUZZ_CHECK(shown.isNull());
        if (shown.isNull()) continue;
        FUZZ_CHECK(shown.picture() == alone.picture());
        const QImage picture = platform::DisplayImage(shown);
        FUZZ_CHECK(!picture.isNull());
        FUZZ_CHECK(picture == platform::DisplayImage(alone));
    }
    return 0;
}
