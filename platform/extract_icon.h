// Counting and extracting icons of any file by index: the icon groups of a module, or the
// one icon of an icon file. Each choice is made for the display depth the caller gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/best_icon.h"
#include "platform/icon_image.h"
#include "platform/input_file.h"
#include "platform/ne_module.h"
#include "platform/pe_module.h"

namespace platform {

// index -1: the number of icon groups of a PE or NE module, 1 for an icon file, 0 otherwise.
// index n >= 0: a 32x32 display icon from the n-th group (or the icon file), else a null icon.
int ExtractIconCount(const std::string& path);
// The same count of a file already open (read through it, never reopened).
int ExtractIconCount(InputFile& file);
Icon ExtractIcon(const std::string& path, int index, int displayDepth = kDefaultDisplayDepth);

// The best image of a group resource of the module (LookupIconIdFromDirectory), its PNG
// images counting with the size their own headers give.
std::uint16_t LookupModuleIconId(const PeModule& module, std::span<const std::uint8_t> group,
                                 int displayDepth = kDefaultDisplayDepth);

// The n-th icon group's best image of a PE module already open, as a display icon.
Icon ExtractModuleIcon(const PeModule& module, int index, int displayDepth = kDefaultDisplayDepth);
// The same of a 16-bit module whose table was read from the file, which is still open.
Icon ExtractNeIcon(InputFile& file, const NeIconTable& icons, int index,
                   int displayDepth = kDefaultDisplayDepth);
// The best image of an icon file already open (reserved word 0, type 1), as a display icon.
Icon ExtractIcoIcon(InputFile& file, int displayDepth = kDefaultDisplayDepth);

}  // namespace platform
