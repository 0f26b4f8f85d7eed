// The JSON text of a listing: an array of one object per icon, keys in alphabetical order,
// indented by four spaces a level, strings as UTF-8 with only '"', '\' and control
// characters escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphtool {

// One image of an icon's group, as the image itself says.
struct ListedImage {
    std::optional<int> width, height, bitsPerPixel;  // none when the image cannot be read
    const char* format = nullptr;  // "png" or "bitmap"; null when neither or not there
    std::int64_t bytes = 0;
};

struct ListedIcon {
    std::string_view file;
    int position = 0;
    std::optional<int> width, height, bitsPerPixel;  // none when the image cannot be read
    std::int64_t bytes = 0;
    // With the images of the group (list --images); a module's group name and language.
    const std::vector<ListedImage>* images = nullptr;
    std::optional<std::string> group;
    std::optional<int> language;
};

class JsonListing {
  public:
    JsonListing() : m_text("[\n") {}
    void add(const ListedIcon& icon);
    // The finished text; the listing is done with.
    std::string finish();

  private:
    std::string m_text;
    bool m_first = true;
};

// s as a JSON string, quotes included; bytes that are no UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace glyphtool
