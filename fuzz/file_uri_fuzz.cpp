// The operand glyphtool's thumbnailer is given: a path, or a file:// URI whose path is
// percent-encoded. Any path written as a URI (with any bytes escaped, a query and a
// fragment after it) comes back as that path; a path is taken as it is; other schemes give
// no local file.
#include <string>

#include "harness.h"
#include "tools/glyphtool/thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    // Whatever a file manager passes is taken without fault; a plain path stays as it is.
    const std::string local = glyphtool::LocalPath(raw);
    if (raw.find("://") == std::string::npos) FUZZ_CHECK(local == raw);

    const std::string path = "/" + raw;
    const bool escapeAll = size > 0 && (data[0] & 1);
    const bool lowerHex = size > 0 && (data[0] & 2);
    const std::string uri = fuzz::PercentEncoded(path, escapeAll, lowerHex);
    FUZZ_CHECK(glyphtool::LocalPath("file://" + uri) == path);
    FUZZ_CHECK(glyphtool::LocalPath("FILE://" + uri + "?size=large#top") == path);
    FUZZ_CHECK(glyphtool::LocalPath("file://LocalHost" + uri) == path);  // this machine
    FUZZ_CHECK(glyphtool::LocalPath("file://Server:21" + uri) == "//server" + path);
    FUZZ_CHECK(glyphtool::LocalPath("sftp://" + uri).empty());
    return 0;
}
