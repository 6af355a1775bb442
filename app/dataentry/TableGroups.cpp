/*
 * Turns the group number stored for a table and an action into a yes or no for the current user.
 * The four public questions differ only in the offset they pass to one shared lookup, and refusals
 * can then be told through an indexed message.
 */
#include "app/dataentry/TableGroups.h"

#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

bool Admits(int16_t table, int32_t at) {
  const TbHandle properties = StructureProperties();
  const int64_t entry = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  // The offset is computed in 64 bits and the whole entry must fit in the handle before it is
  // read.
  if (!properties || !*properties || table < 1 || entry + kPropertiesTableEntrySize > TbGetHandleSize(properties))
    return true;
  int16_t group = 0;
  std::memcpy(&group, *properties + entry + at, sizeof group);
  const auto inGroup = Installed<ApplicationServices>().isUserInGroup;
  // Without the users' module nobody can be found in a group: a group is then closed to all.
  return group == 0 || (inGroup && inGroup(group));
}

}  // namespace

bool UserMayReadTable(int16_t table) { return Admits(table, kTableReadGroupAt); }
bool UserMayChangeTable(int16_t table) { return Admits(table, kTableChangeGroupAt); }
bool UserMayAddToTable(int16_t table) { return Admits(table, kTableCreateGroupAt); }
bool UserMayDeleteFromTable(int16_t table) { return Admits(table, kTableDeleteGroupAt); }

void TellEntryAccessRefused(int16_t item) {
  if (!AlertsAllowed()) return;
  unsigned char text[256];
  GetIndexedString(text, kEntryAccessStrings, item);
  // An empty text, its first byte zero, raises no alert.
  if (text[0] != 0) ShowAttentionAlert(text);
}
