// StructureUpgrades: the one-time changes an older structure's resources get when the server first
// opens it: settings moved from the structure's resource file into its pseudo-resources, the cache
// settings clamped and given their defaults, menu items' string references renumbered, the users and
// groups of structures that kept them without the users key combined with it, enumerations turned
// into choice lists, and the version of the
// program that saved the structure ('XXQ9' 256) written last: a structure saved by this version is
// not upgraded again. The menu flags are cleared once per structure, each pass with its own mark
// ('VLFG' -2, 'MNFG' -2).
#pragma once

#include <cstdint>

// Runs the steps that the structure still needs; 0, or the pseudo-resource error of the update.
int16_t UpgradeStructureResources();
// Whether this version (or a later one) saved the structure.
bool StructureUpgraded();
// Whether an earlier version saved it (a structure that names no saving version is not older): its
// opening loads the table definitions in upgrade mode.
bool StructureSavedByEarlierVersion();
void RenumberMenuReferences();
void ClearMenuFlagsOnce();
void ClearMenuFlagsOnce2();
// An older structure's enumerations: those of its resource file moved into the structure
// (`AddEnumeration`), and each one the index names turned into the list of the same number.
void ConvertEnumerationResources();
void ConvertEnumerations();
