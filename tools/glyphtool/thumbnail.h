// glyphtool thumbnail: the picture a file manager shows for a Windows program, library,
// icon library or icon file, as a PNG of the asked size (the freedesktop thumbnailer).
#pragma once

#include <string>
#include <vector>

#include "platform/pixel_buffer.h"

namespace glyphtool {

// args after the word "thumbnail": [-s SIZE] FILE OUT.png. FILE may be a file:// URI.
// Returns the exit code.
int RunThumbnail(const std::vector<std::string>& args);

// The picture with its longer side scaled to size pixels, the other in proportion.
platform::PixelBuffer ThumbnailOf(const platform::PixelBuffer& picture, int size);

// The local path a file manager's operand names: a path as it is, a file:// URI's path
// percent-decoded (with its host, when it names one, as //host); empty for other URIs.
std::string LocalPath(const std::string& operand);

}  // namespace glyphtool
