// A 32-bit (PE32) or 64-bit (PE32+) program or library opened as data only: its resource
// directory is parsed from the file bytes; nothing of the module is mapped executable or run.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/input_file.h"

namespace platform {

constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtGroupIcon = 14;

// A resource type or name: an integer identifier or a (UTF-16) string.
struct ResourceName {
    bool isId = true;
    std::uint16_t id = 0;
    std::u16string name;

    static ResourceName fromId(std::uint16_t v) { return {true, v, {}}; }
    bool operator==(const ResourceName&) const = default;
};

class PeModule {
  public:
    // The module, or null when the file is not a PE32/PE32+ image (or cannot be read).
    static std::unique_ptr<PeModule> open(const QString& path);
    // The same checks over bytes already in memory; the module keeps them.
    static std::unique_ptr<PeModule> fromBytes(Bytes bytes);
    virtual ~PeModule() = default;

    // The names of every resource of a type, in the order of the resource directory
    // (named entries first, then integer identifiers ascending, as stored).
    virtual std::vector<ResourceName> resourceNames(std::uint16_t type) const = 0;
    // The bytes of a resource (its first language), or nullopt when it is absent or its
    // data does not lie inside the file. The span lives as long as the module.
    virtual std::optional<std::span<const std::uint8_t>> findResource(
        std::uint16_t type, const ResourceName& name) const = 0;
};

// Calls fn for each resource name of the type in directory order until fn returns false.
// False when the module has no resource of that type.
bool EnumResourceNames(const PeModule& module, std::uint16_t type,
                       const std::function<bool(const ResourceName&)>& fn);

}  // namespace platform
