// Writing a pane's records, in list order, as a 32-bit icon library: a PE32 module for i386
// that holds nothing but resources, one icon image (RT_ICON) and one icon group
// (RT_GROUP_ICON) per record, both numbered from 1 in list order. Unlike the 16-bit form it
// holds panes of any size up to the format's own limits (65,535 resources of a type, 4 GiB).
#pragma once

#include <string>

#include "core/icon_pane.h"
#include "core/messages.h"

namespace glyph {

// The two forms a pane is saved in.
enum class LibraryForm {
    Ne16,  // the 16-bit (NE) icon library, the default
    Pe32,  // the 32-bit (PE) icon library
};

// True when the library was written; then every record has the library as its origin. On
// any failure the previous file at path is left as it was and a message is shown on
// messages.
bool WritePeIconLibrary(MessageSink& messages, IconPane& pane, const std::string& path);

// The writer of either form.
bool WriteIconLibraryAs(MessageSink& messages, IconPane& pane, const std::string& path,
                        LibraryForm form);

// True when a 32-bit library can hold the records.
bool FitsPeIconLibrary(const IconRecords& records);

// The form a library file at path is in: Pe32 when it is a PE module, else Ne16 (also when
// it cannot be read).
LibraryForm FormOfLibrary(const std::string& path);

}  // namespace glyph
