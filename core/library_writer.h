// Writing a pane's records, in list order, as a 16-bit icon library (.icl or .dll, the same
// bytes): one icon group and one icon image per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/icon_pane.h"
#include "core/messages.h"
#include "platform/safe_save.h"

namespace glyph {

// True when the library was written; then every record has the library as its origin.
// On any failure the previous file at path is left as it was and a message is shown on
// messages.
bool WriteIconLibrary(MessageSink& messages, IconPane& pane, const std::string& path);

// The group of record k, as both library forms hold it: a directory of one entry naming
// image k + 1, its fields from the image's header.
void PutLibraryGroup(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bits,
                     std::size_t k);

// The end of writing a library of either form into file: committed when everything was
// written, else dropped; the progress ended; a failure shown; on success every record has
// the library at path as its origin, at its place. Returns whether the library was saved.
bool FinishLibrarySave(MessageSink& messages, IconPane& pane, platform::SafeSave& file,
                       bool written, const std::string& path);

}  // namespace glyph
