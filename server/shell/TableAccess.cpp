// The table list is read from the open structure's properties on each check, so a change of the
// groups made in the design environment counts from the next request on.
#include "server/shell/TableAccess.h"

#include "app/network/WireOrder.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/PassCodeModule.h"

namespace {

// The group at that place of the table's entry; 0 (everybody) for a table the list lacks.
int16_t TableGroup(int16_t table, int32_t at) {
  const TbHandle properties = gDatabase.baseParameters;
  const int64_t entry = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!properties || !*properties || table < 1 || entry + kPropertiesTableEntrySize > TbGetHandleSize(properties)) return 0;
  return ReadWire<int16_t>(*properties + entry + at, false);
}

// While the pass-code module serves the groups it answers for the connection's user; group 0 and a
// user of the design level are in every group.
bool ModuleAdmits(int16_t group) {
  const ServerProcessRecord* p = CurrentServerProcess();
  if (group == 0 || !p) return true;
  return PassCodeUserHasDesignLevel(p->user) || IsConnectedUserInGroupByModule(group);
}

bool Admits(int16_t table, int32_t at) {
  const int16_t group = TableGroup(table, at);
  return ServerPassCodeModuleActive() ? ModuleAdmits(group) : VSecurityManager::IsUserInGroup(group, nullptr);
}

bool MayCreate(int16_t table) { return Admits(table, kTableCreateGroupAt); }
bool MayChange(int16_t table) { return Admits(table, kTableChangeGroupAt); }
bool MayDelete(int16_t table) { return Admits(table, kTableDeleteGroupAt); }
bool MayRead(int16_t table) { return Admits(table, kTableReadGroupAt); }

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
