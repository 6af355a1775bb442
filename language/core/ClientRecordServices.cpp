/*
 * Gives every client database service a default that does nothing and answers as if there were no
 * server. Requests and changes answer kNoServer or false, lookups answer null, kNoRecord or their
 * own "none" value, and notifications return at once. The functions share no state and may be
 * called in any order. The table at the end ties them to the service fields, and one function
 * serves several fields where signature and answer agree.
 */
#include "language/core/ClientRecordServices.h"

namespace {
// The reply is cleared so that a caller looking at it after the failure finds null and not an
// unset handle.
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
// The block is filled even without a client, so the caller reads zeros and not uninitialised
// bytes.
void NoInformation(uint8_t block[32]) {
  for (int i = 0; i < 32; ++i) block[i] = 0;
}
TbHandle NoContext(TbHandle) { return nullptr; }
void NoRelease(TbHandle) {}
// The visitor is not called even once, so code that collects results through it must start from a
// valid empty state.
void NoProcesses(void (*)(void*), void*) {}
void NoExtension(int16_t) {}
TbHandle NoTableContext(int16_t) { return nullptr; }
int16_t* NoCounter(int16_t) { return nullptr; }
void NoRefresh() {}
// The field asks whether the process skips synchronising, so false means that it does synchronise.
bool Synchronises() { return false; }
ClientTableState* NoTableState(int16_t) { return nullptr; }
int32_t NoSelectionRecord(int16_t, int32_t) { return kNoRecord; }
TbHandle NoPackedRecord(int16_t) { return nullptr; }
int16_t NoUnpacking(int16_t, TbHandle) { return kNoServer; }
int16_t NoQuery(int16_t, const uint8_t*, int16_t) { return kNoServer; }
// The used table and position are left unwritten; read them only after an answer of 0.
int16_t NoSetOperation(int16_t, const unsigned char*, int16_t, int16_t*, int32_t*) { return kNoServer; }
bool NotConnected() { return false; }
bool NoNewRecord(int16_t) { return false; }
// -1 tells a failed count from an empty table, which would be 0.
int32_t NoCount(int16_t) { return -1; }
bool NotSelected(int16_t, int32_t) { return false; }
int16_t NoDeletion(int16_t, int32_t) { return kNoServer; }
TbHandle NoBuffer(int16_t) { return nullptr; }
int16_t NoAccessChange(int16_t, bool) { return kNoServer; }
TbHandle NoStoredRecord(int16_t, int32_t) { return nullptr; }
// 0 says the server could not be asked; -1 would claim that nobody holds the lock.
int16_t NoHolder(int16_t, int32_t) { return 0; }
// The buffer is not touched, so it still belongs to the caller, who has to release it.
bool NotTaken(int16_t, TbHandle) { return false; }
bool Unchanged(int16_t) { return false; }
int16_t NoLockKept(int16_t, int32_t, bool) { return kNoServer; }
bool NotRestored(int16_t, int32_t, TbHandle, bool, bool) { return false; }
int16_t NoSwitches(bool, bool) { return kNoServer; }
// Nothing is written to the result, so its contents mean something only after an answer of 0.
int16_t NoLongRequest(int16_t, const void*, int32_t, int16_t, void*, int32_t) { return kNoServer; }
// Answers success, unlike its neighbours: with no server there is no connection to open, and a
// process can start without one.
int16_t NoConnectionNeeded() { return 0; }

}  // namespace

// A field added to the struct needs an entry here, at the same place in the order, as designated
// initialisers follow the declaration. One left out would stay null, and calling it would crash.
template <>
const ClientRecordServices ServiceHook<ClientRecordServices>::kStandard = {
    .request = NoServer,
    .currentRecord = NoRecord,
    .releaseCurrentRecord = Nothing,
    .loadRecord = NotLoaded,
    .loadRecordAtPosition = NotLoaded,
    .updateRecord = NotDone,
    .createRecord = NotDone,
    .refreshSelectionInfo = Nothing,
    .setSelection = NoSelection,
    .tableIsReadOnly = NotReadOnly,
    .sortCriteria = NoList,
    .fieldType = NoField,
    .processInformation = NoInformation,
    .newSubrecordContext = NoContext,
    .releaseSubrecordContext = NoRelease,
    .forEachProcessWithTableStates = NoProcesses,
    .extendProcessTableStates = NoExtension,
    .recordContextOfTable = NoTableContext,
    .recordContextOfSubtable = NoContext,
    .descriptorUseCounter = NoCounter,
    .forceStructureRefresh = NoRefresh,
    .processSkipsStructureSync = Synchronises,
    .tableState = NoTableState,
    .selectionRecord = NoSelectionRecord,
    .packCurrentRecord = NoPackedRecord,
    .unpackCurrentRecord = NoUnpacking,
    .runQuery = NoQuery,
    .sortSelection = NoQuery,
    .setOperation = NoSetOperation,
    .connected = NotConnected,
    .newRecord = NoNewRecord,
    .selectAll = NoCount,
    .selectOne = NotSelected,
    .reduceSelection = NotSelected,
    .recordsInTable = NoCount,
    .deleteRecord = NoDeletion,
    .currentRecordBuffer = NoBuffer,
    .setTableReadOnly = NoAccessChange,
    .allRecordNumbers = NoBuffer,
    .storedRecord = NoStoredRecord,
    .lockHolder = NoHolder,
    .takeRecordBuffer = NotTaken,
    .markRecordChanged = Nothing,
    .recordChanged = Unchanged,
    .transaction = NotDone,
    .keepStackedLock = NoLockKept,
    .restoreStackedRecord = NotRestored,
    .automaticRelations = NoSwitches,
    .longRequest = NoLongRequest,
    .connectProcess = NoConnectionNeeded,
    .installCachedRecord = NotLoaded,
};
