// RecordLocks: a lock that falls outside the page array grows it on demand (up to the table's slot
// count) instead of answering "locked", so that a lock is never reported taken when it was not.
// Calls do not yield: each is atomic with respect to the other processes.
#include "server/engine/RecordLocks.h"

#include <cstring>

#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/TransactionMaps.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessTable.h"

namespace {

// Finds a record's lock at page record / 512, entry record % 512, and compares the signed owner
// there with the caller's. Whoever sets or clears an entry also adjusts the page's use count and
// the process's lock count for the table, and the three must stay in step. A page emptied by
// UnlockRecord is only remembered, and freed when a later lock falls in another page; the sweeps
// over a whole process free empty pages as they go. Plain locks on records changed in a
// transaction survive both kinds of unlocking.
constexpr int16_t kLockMessageList = 176;

// The pointer holds only until the array is resized, which may move its block, so EnsurePageRefs
// derives it again after growing.
TbHandle* PageRefs(TableRuntime* r) { return r->lockPages ? reinterpret_cast<TbHandle*>(*r->lockPages) : nullptr; }

int16_t* Owners(TbHandle page) { return reinterpret_cast<int16_t*>(*page); }


// Rounds up: 512 slots need one page, 513 need two, 0 need none.
int32_t PagesForSlots(int32_t slots) { return (slots + kLockPageRecords - 1) / kLockPageRecords; }

// The page array covers at least `pages` references; false without memory.
bool EnsurePageRefs(TableRuntime* r, int32_t pages) {
  if (pages <= r->lockPageCount && r->lockPages) return true;
  // A table without slots still gets room for one reference, while its page count stays 0.
  const int32_t bytes = (pages > 0 ? pages : 1) * int32_t(sizeof(TbHandle));
  if (!r->lockPages) {
    LowMemoryHandlerEnabled = 0;
    r->lockPages = NewMemHandle(bytes);
    // The handler is switched on again before the result is tested, so the failure path leaves it
    // on too.
    LowMemoryHandlerEnabled = 1;
    if (!r->lockPages) return false;
    std::memset(*r->lockPages, 0, size_t(bytes));
    r->lockPageCount = pages;
    r->lockPageUse.assign(size_t(pages > 0 ? pages : 1), 0);
    return true;
  }
  // A failed resize leaves the old array and its count as they were, so existing locks stay valid.
  if (SetMemHandleSizeQuiet(r->lockPages, bytes) != 0) return false;
  // Only the added references are cleared; those before them point to pages in use. A null
  // reference means that no record in its range is locked.
  std::memset(PageRefs(r) + r->lockPageCount, 0, size_t(pages - r->lockPageCount) * sizeof(TbHandle));
  r->lockPageCount = pages;
  r->lockPageUse.resize(size_t(pages), 0);
  return true;
}

void FreePageIfEmpty(TableRuntime* r, int32_t page) {
  if (page < 0 || page >= r->lockPageCount) return;
  // Taken by reference, so that the null reaches the array; a stale reference would be used as a
  // page by the next lock.
  TbHandle& h = PageRefs(r)[page];
  if (h && r->lockPageUse[size_t(page)] == 0) {
    DisposeMemHandle(h);
    h = nullptr;
  }
}

// Inside a transaction a record the transaction changed keeps its lock.
bool KeptByTransaction(EngineProcess& p, int16_t table, int32_t record) {
  return p.transaction.inTransaction && ChangedInTransaction(p, table, record);
}

void CountLock(int16_t process, int16_t table, int32_t delta) {
  if (EngineProcess* p = EngineProcessOf(process)) {
    if (table >= 1 && size_t(table) <= p->tables.size()) p->tables[size_t(table - 1)].lockCount += delta;
  }
}

// The caller has made sure that the page exists. An emptied page is not freed here but noted in
// `lastUnlockPage`, so that locking and unlocking in the same range does not allocate a page each
// time.
void Unlock(TableRuntime* r, EngineProcess& p, int16_t table, int32_t record, int16_t owner) {
  const int32_t page = record / kLockPageRecords;
  TbHandle h = PageRefs(r)[page];
  int16_t& entry = Owners(h)[record % kLockPageRecords];
  // The sign counts: an unlock for process 3 leaves an entry of -3 alone, so a plain unlock does
  // not release a pushed record.
  if (entry != owner || KeptByTransaction(p, table, record)) return;
  entry = 0;
  --r->lockPageUse[size_t(page)];
  CountLock(p.number, table, -1);
  r->lastUnlockPage = page;
}

// The dialog "messdejaoccupe2" through the shell; file-local, since the client's record helpers
// of the language show one of the same name in the same program.
void ShowRecordInUseDialog(const unsigned char* message, int16_t ownerProcess) {
  unsigned char cut[81];
  // The first byte of the string is its length; a message of 200 characters is cut to 80, which
  // with the length byte fills the 81-byte buffer.
  const int32_t length = message[0] > 80 ? 80 : message[0];
  cut[0] = uint8_t(length);
  std::memcpy(cut + 1, message + 1, size_t(length));
  Installed<EngineMessageServices>().showRecordInUseDialog(cut, ownerProcess);
}

}  // namespace

int16_t LockRecord(int16_t table, int32_t record) {
  const int16_t process = CurrentEngineProcessNumber();
  int16_t owner = process;
  if (record < 0) {
    record = ~record;
    // For process 3, a request for -8 means record 7 with owner -3.
    owner = int16_t(-process);
  }
  // Numbers of the transaction range are answered as taken without an entry, so there is nothing
  // to count or unlock.
  if (record >= kTransactionRecordBase) return kLockTaken;
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e || record >= e->slots) return kLockNotLockable;
  const int32_t page = record / kLockPageRecords;
  // The page emptied earlier is freed only when the work moves on: after unlocking record 100, a
  // lock on 200 keeps page 0, and one on 600, in page 1, frees it if it holds no lock.
  if (r->lastUnlockPage >= 0 && r->lastUnlockPage != page) {
    const int32_t last = r->lastUnlockPage;
    r->lastUnlockPage = -1;
    if (r->lockPages) FreePageIfEmpty(r, last);
  }
  if (!EnsurePageRefs(r, PagesForSlots(e->slots) > page ? PagesForSlots(e->slots) : page + 1)) {
    // Cleared so that LastLockOwner does not go on naming the owner from an earlier refusal.
    gEngineCalls.lastLockOwner = 0;
    return kLockOtherOwner;
  }
  TbHandle& h = PageRefs(r)[page];
  if (!h) {
    LowMemoryHandlerEnabled = 0;
    h = NewMemHandle(kLockPageRecords * 2);
    LowMemoryHandlerEnabled = 1;
    if (!h) {
      gEngineCalls.lastLockOwner = 0;
      return kLockOtherOwner;
    }
    std::memset(*h, 0, kLockPageRecords * 2);
  }
  int16_t& entry = Owners(h)[record % kLockPageRecords];
  // A process's plain and pushed locks exclude each other as those of two processes do; the owner
  // reported may then be negative.
  if (entry != 0 && entry != owner) {
    gEngineCalls.lastLockOwner = entry;
    return kLockOtherOwner;
  }
  // Locks do not nest: a second request by the same owner adds no count, and one unlock releases
  // the record.
  if (entry == 0) {
    entry = owner;
    ++r->lockPageUse[size_t(page)];
    CountLock(process, table, 1);
  }
  return kLockTaken;
}

// Takes the record before the table, the reverse of LockRecord; both are integers, so swapped
// arguments would still compile.
void UnlockRecord(int32_t record, int16_t table) {
  EngineProcess& p = CurrentEngineProcess();
  int16_t owner = p.number;
  if (record < 0) {
    record = ~record;
    owner = int16_t(-owner);
  }
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e || record > e->slots || record >= kTransactionRecordBase) return;
  const int32_t page = record / kLockPageRecords;
  if (!r->lockPages || page >= r->lockPageCount || !PageRefs(r)[page]) return;
  Unlock(r, p, table, record, owner);
}

int16_t LastLockOwner() { return gEngineCalls.lastLockOwner; }

int16_t GetRecordLockOwner(int16_t table, int32_t record) {
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (!r || !e || record < 0 || record >= e->slots || !r->lockPages) return 0;
  const int32_t page = record / kLockPageRecords;
  if (page >= r->lockPageCount || !PageRefs(r)[page]) return 0;
  const int16_t owner = Owners(PageRefs(r)[page])[record % kLockPageRecords];
  // Plain and pushed locks both give the positive process number, unlike LastLockOwner, which
  // keeps the sign.
  return owner < 0 ? int16_t(-owner) : owner;
}

int32_t CountLockedRecords(int16_t table, int16_t process, bool own) {
  TableRuntime* r = Runtime(table);
  if (!r || !r->lockPages) return 0;
  int32_t count = 0;
  for (int32_t page = 0; page < r->lockPageCount; ++page) {
    TbHandle h = PageRefs(r)[page];
    if (!h) continue;
    for (int32_t i = 0; i < kLockPageRecords; ++i) {
      const int16_t owner = Owners(h)[i];
      if (owner == 0) continue;
      const bool mine = owner == process || owner == -process;
      // Process 0 counts every lock; otherwise `own` chooses between the locks of the process,
      // pushed ones included, and those of all others.
      if (process == 0 || (own ? mine : !mine)) ++count;
    }
  }
  return count;
}

void UnlockAllRecordsOfProcess(int16_t table, int16_t process) {
  if (table == 0) {
    for (int16_t t = 1; t <= TableCount(); ++t) UnlockAllRecordsOfProcess(t, process);
    return;
  }
  TableRuntime* r = Runtime(table);
  EngineProcess* p = EngineProcessOf(process);
  if (!r || !p || !r->lockPages || (process > 0 && !ProcessIsAlive(process) && process != CurrentProcessNumber()))
    return;
  // The current record keeps its lock if it is loaded for writing. Left at -1, `keep` matches no
  // record, as numbers here start at 0.
  int32_t keep = -1;
  if (size_t(table) <= p->tables.size()) {
    const TableSelectionState& state = p->tables[size_t(table - 1)];
    if (state.loaded && !state.readOnly) keep = state.currentRecord;
  }
  for (int32_t page = r->lockPageCount - 1; page >= 0; --page) {
    TbHandle& h = PageRefs(r)[page];
    if (!h) continue;
    for (int32_t i = kLockPageRecords - 1; i >= 0; --i) {
      int16_t& owner = Owners(h)[i];
      const int32_t record = page * kLockPageRecords + i;
      // Only the positive number matches, so pushed records stay locked until
      // UnlockStackedRecordsOfProcess.
      if (owner != process || record == keep || KeptByTransaction(*p, table, record)) continue;
      owner = 0;
      --r->lockPageUse[size_t(page)];
      CountLock(process, table, -1);
    }
    FreePageIfEmpty(r, page);
  }
  // The sweep has already freed the empty pages, so none is left to remember.
  r->lastUnlockPage = -1;
}

void UnlockStackedRecordsOfProcess(int16_t table, int16_t process) {
  TableRuntime* r = Runtime(table);
  // Process 0 must not get through: its negation is also 0, which would match the free entries and
  // drive the counts below zero.
  if (!r || !r->lockPages || process <= 0) return;
  for (int32_t page = r->lockPageCount - 1; page >= 0; --page) {
    TbHandle h = PageRefs(r)[page];
    if (!h) continue;
    for (int32_t i = 0; i < kLockPageRecords; ++i) {
      int16_t& owner = Owners(h)[i];
      if (owner != -process) continue;
      owner = 0;
      --r->lockPageUse[size_t(page)];
      CountLock(process, table, -1);
    }
    FreePageIfEmpty(r, page);
  }
  r->lastUnlockPage = -1;
}

void ExtendLockTables(int32_t oldTableCount) {
  for (int16_t t = int16_t(oldTableCount + 1); t <= TableCount(); ++t) {
    TableRuntime* r = Runtime(t);
    r->lastUnlockPage = -1;
    // The result may be ignored: LockRecord makes the array itself if it is still absent.
    if (const TableDirectoryEntry* e = DirectoryEntry(t)) EnsurePageRefs(r, PagesForSlots(e->slots));
  }
}

// AssignRecordNumber calls this as the slot count enters a new page, for instance at 513 slots,
// when a second reference is needed.
void GrowTableLockPages(int16_t table) {
  TableRuntime* r = Runtime(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (r && e) EnsurePageRefs(r, PagesForSlots(e->slots));
}

void ReleaseLockTables() {
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TableRuntime* r = Runtime(t);
    if (!r->lockPages) continue;
    // The pages go before the array, which holds the only references to them.
    for (int32_t page = 0; page < r->lockPageCount; ++page) DisposeMemHandle(PageRefs(r)[page]);
    DisposeMemHandle(r->lockPages);
    r->lockPages = nullptr;
    r->lockPageCount = 0;
    r->lockPageUse.clear();
    r->lastUnlockPage = -1;
  }
}

void ShowRecordLockedMessage(int16_t table) {
  TableSelectionState* state = TableState(table);
  if (!state) return;
  unsigned char text[256];
  const EngineMessageServices& show = Installed<EngineMessageServices>();
  if (state->tableReadOnly) {
    TbGetIndString(text, kLockMessageList, 2);
    show.showAttentionAlert(text);
    return;
  }
  const int16_t owner = GetRecordLockOwner(table, state->currentRecord);
  int32_t size = 0;
  const bool exists = state->currentRecord >= 0 && GetRecordAddress(state->currentRecord, table, &size) > 0;
  // A record that exists but shows no owner gets the same dialog, with owner 0; this can happen if
  // the lock was released in the meantime.
  if (owner != 0 || exists) {
    TbGetIndString(text, kLockMessageList, 3);
    ShowRecordInUseDialog(text, owner);
    return;
  }
  TbGetIndString(text, kLockMessageList, 4);
  show.showAttentionAlert(text);
}

int16_t GetSemaphoreOwner(const unsigned char* name) {
  ASemaList* list = GetSemaphoreList(false);
  if (!list) return 0;
  unsigned char cut[32];
  CutSemaphoreName(name, cut);
  return list->OwnerOf(cut);
}
