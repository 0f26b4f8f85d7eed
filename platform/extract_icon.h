// Counting and extracting icons of any file by index, as the shell does.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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
Icon ExtractIcon(const std::string& path, int index);

// The best image of a group resource of the module (LookupIconIdFromDirectory), its PNG
// images counting with the size their own headers give.
std::uint16_t LookupModuleIconId(const PeModule& module, std::span<const std::uint8_t> group);

// The n-th icon group's best image of a PE module already open, as a display icon.
Icon ExtractModuleIcon(const PeModule& module, int index);
// The same of a 16-bit module whose table was read from the file, which is still open.
Icon ExtractNeIcon(InputFile& file, const NeIconTable& icons, int index);

}  // namespace platform
