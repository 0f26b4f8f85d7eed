// Icons of 16-bit (NE) modules: icon libraries and 16-bit programs and libraries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/icon_readers.h"
#include "core/read_budget.h"
#include "platform/best_icon.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"

namespace glyph {

// One module's icons read one by one over a file opened once: its resource table is read
// when the reader opens, the image index and each group block's choice when first needed.
// The file is the caller's and must stay open while the reader is used.
class ModuleIconReader {
  public:
    // False, silently, when the file is no NE module with a resource table.
    bool Open(platform::InputFile& file);
    // The count of the first icon-group or icon-image type of the table.
    int Count() const;
    // The entries of the first icon-group type, as the platform counts a module's icons.
    int GroupCount() const;
    // The best image of the index-th icon group for the colour limit of a display of
    // displayDepth bits. Group blocks read from the file count against the budget, when one
    // is given; past it the result is none and the budget says it is exhausted.
    // Out of memory is reported to messages.
    std::optional<ImageBlock> Read(MessageSink& messages, int index, ReadBudget* budget = nullptr,
                                   int displayDepth = platform::kDefaultDisplayDepth);
    // The last Read found its image cut short by the end of the file (and gave none).
    bool LastImageWasCut() const { return m_cut; }

  private:
    platform::InputFile* m_file = nullptr;
    platform::NeIconTable m_icons;
    // The image chosen from each group block at each colour limit (many entries may share
    // one block).
    std::unordered_map<std::uint64_t, std::uint16_t> m_choiceByGroup;
    bool m_cut = false;
};

// One-shot forms: each opens the file, reports "Unable to open file" to messages when it
// cannot, and closes it again.
std::optional<ImageBlock> ReadModuleIcon(MessageSink& messages, const std::string& path, int index,
                                         int displayDepth = platform::kDefaultDisplayDepth);
int CountModuleIcons(MessageSink& messages, const std::string& path);
// The count of CountModuleIcons for a file the caller opened (opened false: it could not
// be, which is reported here as the one-shot form would).
int CountModuleIcons(MessageSink& messages, const std::string& path, platform::InputFile& file,
                     bool opened);
// The same for a file whose 16-bit table the reader has read already.
int CountModuleIcons(const std::string& path, const ModuleIconReader& module);

}  // namespace glyph
