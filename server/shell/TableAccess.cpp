// The table list is read from the open structure's properties on each check, so a change of the
// groups made in the design environment counts from the next request on.
#include "server/shell/TableAccess.h"

#include "app/network/WireOrder.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "server/shell/CurrentDatabase.h"

namespace {

enum : int32_t {
  kReadGroupAt = 2,
  kChangeGroupAt = 4,
  kCreateGroupAt = 6,
  kDeleteGroupAt = 8,
};

// The group at that place of the table's entry; 0 (everybody) for a table the list lacks.
int16_t TableGroup(int16_t table, int32_t at) {
  const TbHandle properties = gDatabase.baseParameters;
  const int64_t entry = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!properties || !*properties || table < 1 || entry + kPropertiesTableEntrySize > TbGetHandleSize(properties)) return 0;
  return ReadWire<int16_t>(*properties + entry + at, false);
}

bool Admits(int16_t table, int32_t at) { return VSecurityManager::IsUserInGroup(TableGroup(table, at), nullptr); }

bool MayCreate(int16_t table) { return Admits(table, kCreateGroupAt); }
bool MayChange(int16_t table) { return Admits(table, kChangeGroupAt); }
bool MayDelete(int16_t table) { return Admits(table, kDeleteGroupAt); }
bool MayRead(int16_t table) { return Admits(table, kReadGroupAt); }

int16_t OwnerGroup() {
  const int32_t owner = VSecurityManager::GetCurrentUserDefaultOwner();
  return owner != 0 ? int16_t(owner) : int16_t(1);
}

}  // namespace

EngineSecurityServices ServerTableAccess() {
  EngineSecurityServices access = Installed<EngineSecurityServices>();
  access.mayCreateRecords = MayCreate;
  access.mayModifyRecords = MayChange;
  access.mayDeleteRecords = MayDelete;
  access.tableAvailable = MayRead;
  access.ownerGroup = OwnerGroup;
  return access;
}
