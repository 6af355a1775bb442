// StructureUpgrades: the one-time changes an older structure's resources get when the server first
// opens it: settings moved from the structure's resource file into its pseudo-resources, the cache
// settings clamped and given their defaults, menu items' string references renumbered, the users and
// groups of structures that kept them without the users key combined with it, and the mark of an
// upgraded structure ('ALDN' -1) written last. The menu flags are cleared once per structure, each
// pass with its own mark ('VLFG' -2, 'MNFG' -2).
#pragma once

#include <cstdint>

// Runs the steps that the structure still needs; 0, or the pseudo-resource error of the update.
int16_t UpgradeStructureResources();
// Whether the structure carries the mark of an upgraded structure.
bool StructureUpgraded();
void RenumberMenuReferences();
void ClearMenuFlagsOnce();
void ClearMenuFlagsOnce2();
