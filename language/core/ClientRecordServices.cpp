#include "language/core/ClientRecordServices.h"

namespace {
int16_t NoServer(int16_t, const void*, int32_t, TbHandle* reply) {
  if (reply) *reply = nullptr;
  return kNoServer;
}
int32_t NoRecord(int16_t) { return kNoRecord; }
void Nothing(int16_t) {}
bool NotLoaded(int16_t, int32_t) { return false; }
int16_t NotDone(int16_t) { return kNoServer; }
void NoSelection(int16_t, int32_t, int32_t) {}
bool NotReadOnly(int16_t) { return false; }
SortCriteriaList* NoList(int16_t) { return nullptr; }
uint8_t NoField(int16_t, int16_t) { return 255; }
void NoInformation(uint8_t block[32]) {
  for (int i = 0; i < 32; ++i) block[i] = 0;
}
TbHandle NoContext(TbHandle) { return nullptr; }
void NoRelease(TbHandle) {}
void NoProcesses(void (*)(void*), void*) {}
void NoExtension(int16_t) {}
TbHandle NoTableContext(int16_t) { return nullptr; }
int16_t* NoCounter(int16_t) { return nullptr; }
void NoRefresh() {}
bool Synchronises() { return false; }
ClientTableState* NoTableState(int16_t) { return nullptr; }
int32_t NoSelectionRecord(int16_t, int32_t) { return kNoRecord; }
TbHandle NoPackedRecord(int16_t) { return nullptr; }
int16_t NoUnpacking(int16_t, TbHandle) { return kNoServer; }
int16_t NoQuery(int16_t, const uint8_t*, int16_t) { return kNoServer; }
int16_t NoSetOperation(int16_t, const unsigned char*, int16_t, int16_t*, int32_t*) { return kNoServer; }
bool NotConnected() { return false; }
bool NoNewRecord(int16_t) { return false; }
int32_t NoCount(int16_t) { return -1; }
bool NotSelected(int16_t, int32_t) { return false; }
int16_t NoDeletion(int16_t, int32_t) { return kNoServer; }
TbHandle NoBuffer(int16_t) { return nullptr; }
int16_t NoAccessChange(int16_t, bool) { return kNoServer; }
TbHandle NoStoredRecord(int16_t, int32_t) { return nullptr; }
int16_t NoHolder(int16_t, int32_t) { return 0; }
bool NotTaken(int16_t, TbHandle) { return false; }
bool Unchanged(int16_t) { return false; }
int16_t NoArrays(int16_t, int32_t, int32_t, const int16_t*, int16_t, LangValue*) { return kNoServer; }
int16_t NoLockKept(int16_t, int32_t, bool) { return kNoServer; }
bool NotRestored(int16_t, int32_t, TbHandle, bool, bool) { return false; }
int16_t NoSwitches(bool, bool) { return kNoServer; }
int16_t NoLongRequest(int16_t, const void*, int32_t, int16_t, void*, int32_t) { return kNoServer; }
int16_t NoConnectionNeeded() { return 0; }

const ClientRecordServices kDefaults{NoServer,     NoRecord,     Nothing,      NotLoaded,   NotLoaded,
                                     NotDone,      NotDone,      Nothing,      NoSelection, NotReadOnly,
                                     NoList,       NoField,      NoInformation, NoContext,  NoRelease,
                                     NoProcesses,  NoExtension,  NoTableContext, NoContext, NoCounter,
                                     NoRefresh,    Synchronises, NoTableState, NoSelectionRecord, NoPackedRecord,
                                     NoUnpacking,  NoQuery,      NoQuery,      NoSetOperation,
                                     NotConnected, NoNewRecord,  NoCount,      NotSelected, NotSelected,
                                     NoCount,      NoDeletion,   NoBuffer,     NoAccessChange, NoBuffer,
                                     NoStoredRecord, NoHolder, NotTaken,
                                     Nothing,      Unchanged,    NotDone,      NoArrays,
                                     NoLockKept,   NotRestored,  NoSwitches,
                                     NoLongRequest, NoConnectionNeeded};
ClientRecordServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}
}  // namespace

void InstallClientRecordServices(const ClientRecordServices& s) {
  const ClientRecordServices& d = kDefaults;
  ClientRecordServices& g = gServices;
  Take(g.request, s.request, d.request);
  Take(g.currentRecord, s.currentRecord, d.currentRecord);
  Take(g.releaseCurrentRecord, s.releaseCurrentRecord, d.releaseCurrentRecord);
  Take(g.loadRecord, s.loadRecord, d.loadRecord);
  Take(g.loadRecordAtPosition, s.loadRecordAtPosition, d.loadRecordAtPosition);
  Take(g.updateRecord, s.updateRecord, d.updateRecord);
  Take(g.createRecord, s.createRecord, d.createRecord);
  Take(g.refreshSelectionInfo, s.refreshSelectionInfo, d.refreshSelectionInfo);
  Take(g.setSelection, s.setSelection, d.setSelection);
  Take(g.tableIsReadOnly, s.tableIsReadOnly, d.tableIsReadOnly);
  Take(g.sortCriteria, s.sortCriteria, d.sortCriteria);
  Take(g.fieldType, s.fieldType, d.fieldType);
  Take(g.processInformation, s.processInformation, d.processInformation);
  Take(g.newSubrecordContext, s.newSubrecordContext, d.newSubrecordContext);
  Take(g.releaseSubrecordContext, s.releaseSubrecordContext, d.releaseSubrecordContext);
  Take(g.forEachProcessWithTableStates, s.forEachProcessWithTableStates, d.forEachProcessWithTableStates);
  Take(g.extendProcessTableStates, s.extendProcessTableStates, d.extendProcessTableStates);
  Take(g.recordContextOfTable, s.recordContextOfTable, d.recordContextOfTable);
  Take(g.recordContextOfSubtable, s.recordContextOfSubtable, d.recordContextOfSubtable);
  Take(g.descriptorUseCounter, s.descriptorUseCounter, d.descriptorUseCounter);
  Take(g.forceStructureRefresh, s.forceStructureRefresh, d.forceStructureRefresh);
  Take(g.processSkipsStructureSync, s.processSkipsStructureSync, d.processSkipsStructureSync);
  Take(g.tableState, s.tableState, d.tableState);
  Take(g.selectionRecord, s.selectionRecord, d.selectionRecord);
  Take(g.packCurrentRecord, s.packCurrentRecord, d.packCurrentRecord);
  Take(g.unpackCurrentRecord, s.unpackCurrentRecord, d.unpackCurrentRecord);
  Take(g.runQuery, s.runQuery, d.runQuery);
  Take(g.sortSelection, s.sortSelection, d.sortSelection);
  Take(g.setOperation, s.setOperation, d.setOperation);
  Take(g.connected, s.connected, d.connected);
  Take(g.newRecord, s.newRecord, d.newRecord);
  Take(g.selectAll, s.selectAll, d.selectAll);
  Take(g.selectOne, s.selectOne, d.selectOne);
  Take(g.reduceSelection, s.reduceSelection, d.reduceSelection);
  Take(g.recordsInTable, s.recordsInTable, d.recordsInTable);
  Take(g.deleteRecord, s.deleteRecord, d.deleteRecord);
  Take(g.currentRecordBuffer, s.currentRecordBuffer, d.currentRecordBuffer);
  Take(g.setTableReadOnly, s.setTableReadOnly, d.setTableReadOnly);
  Take(g.allRecordNumbers, s.allRecordNumbers, d.allRecordNumbers);
  Take(g.storedRecord, s.storedRecord, d.storedRecord);
  Take(g.lockHolder, s.lockHolder, d.lockHolder);
  Take(g.takeRecordBuffer, s.takeRecordBuffer, d.takeRecordBuffer);
  Take(g.markRecordChanged, s.markRecordChanged, d.markRecordChanged);
  Take(g.recordChanged, s.recordChanged, d.recordChanged);
  Take(g.transaction, s.transaction, d.transaction);
  Take(g.fieldsToArrays, s.fieldsToArrays, d.fieldsToArrays);
  Take(g.keepStackedLock, s.keepStackedLock, d.keepStackedLock);
  Take(g.restoreStackedRecord, s.restoreStackedRecord, d.restoreStackedRecord);
  Take(g.automaticRelations, s.automaticRelations, d.automaticRelations);
  Take(g.longRequest, s.longRequest, d.longRequest);
  Take(g.connectProcess, s.connectProcess, d.connectProcess);
}

const ClientRecordServices& CurrentClientRecordServices() { return gServices; }
