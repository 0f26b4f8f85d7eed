// A 32-bit (PE32) or 64-bit (PE32+) program or library opened as data only: the headers and
// the section table are read from the file, then the raw data of the section that holds the
// resource directory; nothing of the module is mapped or run. A resource whose data lies in
// another section has that section read when it is first asked for.
#pragma once

#include <cstddef>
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

// A resource by its place among the resources of its type, in directory order (named
// entries first, then integer identifiers, as stored): what the enumeration hands out.
struct ResourceEntry {
    std::uint16_t type = 0;
    std::size_t index = 0;
};

class PeModule {
  public:
    // The module, or null when the file is not a PE32/PE32+ image (or cannot be read).
    static std::unique_ptr<PeModule> open(const std::string& path);
    // The same over a file already open, which the module reads through and which must
    // outlive it: one open serves a whole load, whatever the file turns out to be.
    static std::unique_ptr<PeModule> open(InputFile& file);
    // The same checks over bytes already in memory; the module keeps them.
    static std::unique_ptr<PeModule> fromBytes(Bytes bytes);
    virtual ~PeModule() = default;

    // How many resources of a type the directory lists; no name is built. An entry whose
    // name string does not lie inside the resource section is not listed.
    virtual std::size_t resourceCount(std::uint16_t type) const = 0;
    // The name of one listed resource, built for this call; nullopt past the last.
    virtual std::optional<ResourceName> resourceName(const ResourceEntry& entry) const = 0;

    // The bytes of a resource (its first language), or nullopt when it is absent or its data
    // does not lie inside its section's data in the file. The span lives as long as the
    // module. By place this is a direct look-up; by integer identifier a binary search over
    // an index built once per type (the first entry of an identifier wins); by string name
    // a scan that compares names where they are stored, ignoring ASCII case.
    virtual std::optional<std::span<const std::uint8_t>> findResource(
        const ResourceEntry& entry) const = 0;
    virtual std::optional<std::span<const std::uint8_t>> findResource(
        std::uint16_t type, const ResourceName& name) const = 0;
};

// Calls fn for each resource of the type in directory order until fn returns false. False
// when the module has no resource of that type.
bool EnumResourceEntries(const PeModule& module, std::uint16_t type,
                         const std::function<bool(const ResourceEntry&)>& fn);
// The same with each resource's name, built only while fn looks at it.
bool EnumResourceNames(const PeModule& module, std::uint16_t type,
                       const std::function<bool(const ResourceName&)>& fn);

}  // namespace platform
