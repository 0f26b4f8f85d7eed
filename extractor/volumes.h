// The mounted volumes a user browses, as drives: the root volume first, then the others by
// their mount point. Pseudo and system file systems are left out.
#pragma once

#include <QString>
#include <vector>

namespace skimlet {

enum class VolumeKind { Fixed, Removable, Network, Optical };

struct Volume {
    QString root;  // mount point, ending in the separator ("/", "/media/usb/", "C:/")
    QString name;  // the volume's label, may be empty
    VolumeKind kind = VolumeKind::Fixed;
};

std::vector<Volume> MountedVolumes();

// The volume whose mount point holds path (the longest one), or "/" (on Windows the path's
// drive) when none does.
QString VolumeRootOf(const QString& path, const std::vector<Volume>& volumes);
// What VolumeRootOf gives for path with every mounted volume listed, from one look at the
// volume that holds it; empty when that volume is not one that is listed, and only the
// whole list tells.
QString VolumeRootHolding(const QString& path);

}  // namespace skimlet
