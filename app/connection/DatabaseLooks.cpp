/*
 * Answers the look manager's questions from resources of the open structure, through the table of
 * routines that DatabaseLookServices returns. Each answer is read afresh and nothing is cached
 * here, so ReloadDatabaseLooks has to make the manager ask again after a change of database.
 */
#include "app/connection/DatabaseLooks.h"

#include <cstdint>

#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "toolbox/looks/VI_Manager.h"

namespace {

constexpr TbTypeCode kTypeLook = TbFourCC("Look");
constexpr int32_t kMacLookAutomaticByte = 74;

// A structure is open while its properties can be read.
bool StructureIsOpen() {
  uint8_t first;
  return ReadResourceData(kStructurePropertiesType, 0, &first, 1, true) == 0;
}

bool LookByte(int16_t number, uint8_t* value) {
  return ReadResourceData(kTypeLook, number, value, 1, true) == 0;
}

bool MacLookAutomatic() {
  uint8_t properties[kMacLookAutomaticByte + 1];
  return ReadResourceData(kStructurePropertiesType, 0, properties, int32_t(sizeof properties), true) == 0 &&
         properties[kMacLookAutomaticByte] != 0;
}

// Answers false and leaves the output alone, as there is no application setting to report.
bool NoApplicationLook(int8_t*) { return false; }

}  // namespace

LookPreferenceServices DatabaseLookServices() {
  return {
      .databaseOpen = StructureIsOpen,
      .databaseLookByte = LookByte,
      .macLookDefaultFlag = MacLookAutomatic,
      .applicationLookByte = NoApplicationLook,
  };
}

void ReloadDatabaseLooks() {
  // Without a look manager there is nothing to refresh.
  if (gLookManager) gLookManager->LoadLookPreferences();
}
