/*
 * Keeps this program's copy of the structure's properties, table names and table descriptors in
 * step with the structure, and rebuilds the record contexts of the processes that depend on them.
 * New properties are compared by table count with the earlier ones; for added tables the work
 * block and the descriptor array grow first, then the descriptors are read, and last the
 * processes' states follow. A client checks for changes when an interval has passed, under the
 * shared section, or sooner when a queued notification asks for it. The cache state is shared by
 * the processes: a reloader mark and a running flag keep reloads and notification handling from
 * nesting.
 */
#include "language/core/StructureCache.h"

#include "app/network/ClientServerProtocol.h"
#include "language/core/StructureTables.h"

#include <cstring>

#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/DesignServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {
constexpr int32_t kStrictByte = 3;
constexpr uint8_t kStrictBit = 0x01;
constexpr int32_t kTableNameSize = 32;

// The work block is a 2-byte table count followed by 32-byte entries, one for each table number
// from 0 to the count.
constexpr int32_t kTableWorkEntry = 32;
constexpr int32_t kTableWorkHead = 2;

StructureCacheState& Cache() { return CurrentLanguageCoreState().structureCache; }

// Takes any properties handle, so that the count of a copy made before a reload can still be read.
// Missing, short or negative data counts as no tables.
int16_t CountIn(TbHandle properties) {
  if (!properties || !*properties || TbGetHandleSize(properties) < 2) return 0;
  int16_t count;
  std::memcpy(&count, *properties, 2);
  return count < 0 ? 0 : count;
}

int16_t DescriptorNumberOf(int16_t table) {
  // Entries are addressed by the table number itself, not by number - 1 as the table names are. An
  // entry outside the data gives 0.
  int64_t at = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!Cache().properties || at + 2 > TbGetHandleSize(Cache().properties)) return 0;
  int16_t number;
  std::memcpy(&number, *Cache().properties + at, 2);
  return number;
}

// The block grows but never shrinks. For 3 tables it takes 2 + 32 * 4 = 130 bytes; going to 5
// makes it 194, and the loop clears the first 4 bytes of the new entries at 130 and 162. On
// failure the old count stays in the head.
bool GrowTableWork(int16_t count) {
  int32_t had = Cache().tableWork ? TbGetHandleSize(Cache().tableWork) : 0;
  int32_t size = kTableWorkHead + kTableWorkEntry * (int32_t(count) + 1);
  if (!Cache().tableWork) Cache().tableWork = NewMemHandle(size);
  else if (size > had && SetMemHandleSize(Cache().tableWork, size) != 0) return false;
  if (!Cache().tableWork) return false;
  for (int32_t at = had < kTableWorkHead ? kTableWorkHead : had; at + 4 <= size; at += kTableWorkEntry) {
    std::memset(*Cache().tableWork + at, 0, 4);
  }
  std::memcpy(*Cache().tableWork, &count, 2);
  return true;
}

void RebuildTable(int16_t table) {
  // A process without a record context for the table has nothing to rebuild.
  TbHandle context = Installed<ClientRecordServices>().recordContextOfTable(table);
  if (!context) return;
  unsigned char name[32];
  StructureTableName(table, name);
  RebuildSubrecordContexts(context, TableDescriptor(table), name, table);
}

// Run for each process with table states; data points to the new table count. The states are
// extended first, then all tables are rebuilt, not just the added ones.
void ExtendAndRebuild(void* data) {
  int16_t count = *static_cast<int16_t*>(data);
  Installed<ClientRecordServices>().extendProcessTableStates(count);
  for (int16_t t = 1; t <= count; ++t) RebuildTable(t);
}

void RebuildFromDescriptor(void* data) {
  TbHandle descriptor = static_cast<TbHandle>(data);
  int16_t table = DescriptorTableNumber(descriptor);
  // A descriptor with table number 0 is taken as a subtable's: its context is found by the
  // descriptor itself and rebuilt without a name, with -1 as the table.
  if (table != 0) {
    RebuildTable(table);
  } else if (TbHandle context = Installed<ClientRecordServices>().recordContextOfSubtable(descriptor)) {
    RebuildSubrecordContexts(context, descriptor, nullptr, -1);
  }
}

void UpdateSubtableStates(TbHandle subtable) { UpdateProcessTableStates(subtable); }

// Fetched again with the handle it already has: the field list it keeps stays.
bool FetchDescriptorAgain(TbHandle descriptor, bool* busy) {
  int16_t id = 0;
  TbTypeCode type = 0;
  if (!GetPseudoResourceInfo(descriptor, &id, &type)) return false;
  // Held aside because the fetch replaces the descriptor's contents, in which this list is
  // recorded.
  TbHandle list = DescriptorFieldList(descriptor);
  FetchPseudoResource(type, id, busy, false);
  SetDescriptorFieldList(descriptor, list);
  NoteDescriptorChange();
  return true;
}

// Can be null, so both callers test it before counting.
int16_t* UseCounterOf(TbHandle descriptor) {
  int16_t table = DescriptorTableNumber(descriptor);
  return Installed<ClientRecordServices>().descriptorUseCounter(table);
}
}  // namespace

bool ReloadStructureProperties() {
  // 0 in the reloader mark means that nobody reloads, so process 0 enters itself as -1.
  int16_t me = CurrentProcessNumber() == 0 ? -1 : CurrentProcessNumber();
  // A reload already under way is reported as busy, and the caller has to try again later.
  if (Cache().reloader != 0) return true;
  Cache().reloader = me;
  bool busy = false;
  if (ProgramIsServer()) {
    Cache().properties = FetchPseudoResource(kStructurePropertiesType, 0, &busy, false);
    Cache().tableNames = GetPseudoResource(kTableNamesType, 0, false);
    Cache().reloader = 0;
    return busy;
  }
  // The fetch can overwrite the properties in place, so the old table count is taken from a copy.
  // Without earlier properties the copy stays null, the old count is 0 and every table is loaded.
  TbHandle copy = nullptr;
  if (Cache().properties) DuplicateMemHandle(Cache().properties, &copy);
  TbHandle properties = FetchPseudoResource(kStructurePropertiesType, 0, &busy, false);
  // When the resource is busy, the cache keeps the properties it had and no arrays are extended.
  if (!busy && properties) {
    Cache().properties = properties;
    ExtendTableArrays(CountIn(copy));
  }
  // Kept across the disposal of the copy, so that the caller sees the memory error of the reload
  // and not that of the clean-up.
  int16_t error = LastMemError;
  DisposeMemHandleRef(&copy);
  LastMemError = error;
  Cache().reloader = 0;
  return busy;
}

bool ReadStructureProperties() {
  // Here a reload under way gives false, as does a structure without properties; true means that
  // the cache now holds them.
  if (Cache().reloader != 0) return false;
  Cache().reloader = CurrentProcessNumber() == 0 ? -1 : CurrentProcessNumber();
  // A stale handle is read again in place, so the old count is taken first.
  const int16_t oldCount = PropertiesTableCount();
  TbHandle properties = GetPseudoResource(kStructurePropertiesType, 0, false);
  if (properties) {
    Cache().properties = properties;
    ExtendTableArrays(oldCount);
  }
  Cache().reloader = 0;
  return properties != nullptr;
}

// oldCount is the number of tables before the properties were read again. The names are got anew
// in any case, but the arrays change only when tables were added; a lower count removes nothing.
void ExtendTableArrays(int16_t oldCount) {
  Cache().tableNames = GetPseudoResource(kTableNamesType, 0, false);
  int16_t count = PropertiesTableCount();
  if (count <= oldCount) return;
  if (!GrowTableWork(count)) return;
  ExtendDescriptorArray(count);
  // With 3 tables before and 5 now, only tables 4 and 5 are read; the descriptors of 1 to 3 keep
  // their handles.
  for (int16_t t = int16_t(oldCount + 1); t <= count; ++t) {
    TbHandle descriptor = ReadTableDefinition(DescriptorNumberOf(t));
    SetTableDescriptor(t, descriptor);
    // Stamps the table number into the descriptor, so that code given only the descriptor can find
    // its table. A table whose definition could not be read keeps a null descriptor.
    if (descriptor) std::memcpy(*descriptor + kDescriptorTableNumber, &t, 2);
  }
  // Comes last, because the rebuilding takes the descriptors from the array just filled.
  Installed<ClientRecordServices>().forEachProcessWithTableStates(ExtendAndRebuild, &count);
}

void LoadTablesMadeByThisClient() {
  ReadPseudoResMirrorsAgain();
  ReadStructureProperties();
}

void UpdateProcessTableStates(TbHandle descriptor) {
  if (!descriptor) return;
  Installed<ClientRecordServices>().forEachProcessWithTableStates(RebuildFromDescriptor, descriptor);
}

// Returns true when the descriptor is busy and the use was not obtained. A descriptor already in
// use is only counted; the first use fetches it again under the shared section, and the count
// becomes 1 only when that was not busy.
bool UseTableDescriptor(TbHandle descriptor) {
  int16_t* counter = UseCounterOf(descriptor);
  if (counter && *counter != 0) {
    ++*counter;
    return false;
  }
  // Without the shared section nothing was fetched or counted, which the caller sees as busy.
  if (!AcquireSharedSection()) return true;
  bool busy = false;
  FetchDescriptorAgain(descriptor, &busy);
  if (DescriptorHasSubtables(descriptor)) {
    int16_t fields = DescriptorFieldCount(descriptor);
    for (int16_t j = 1; j <= fields; ++j) {
      if (DescriptorFieldType(descriptor, j) != kSubtableFieldType) continue;
      // The subtable handles are looked up again from their numbers after the fetch, before the
      // processes rebuild their contexts from this descriptor.
      SetDescriptorSubtable(descriptor, j,
                            GetPseudoResource(kTableDescriptorType, DescriptorSubtableNumber(descriptor, j), false));
    }
  }
  UpdateProcessTableStates(descriptor);
  if (!busy && counter) *counter = 1;
  ReleaseSharedSection();
  return busy;
}

void ReleaseTableDescriptor(TbHandle descriptor) {
  int16_t* counter = UseCounterOf(descriptor);
  if (!counter) return;
  // The count never falls below 0. From 2 to 1 the lock stays; at 0 it is given back.
  if (*counter > 0) --*counter;
  if (*counter == 0) ReleasePseudoResourceLockOfHandle(descriptor);
}

uint32_t LastStructureCheck() { return Cache().lastCheck; }
void SetLastStructureCheck(uint32_t tick) { Cache().lastCheck = tick; }

void SyncStructureIfChanged() {
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  if (ProgramIsServer() || CurPseudoResFile() == -1 || client.processSkipsStructureSync()) return;
  // A first test without the section, so that the frequent case costs no lock. The interval must
  // be exceeded, not just reached.
  if (TbTickCount() - Cache().lastCheck <= kStructureCheckInterval) return;
  if (!AcquireSharedSection()) return;
  // Another process may have checked while this one waited for the lock.
  if (TbTickCount() - Cache().lastCheck > kStructureCheckInterval) {
    TbHandle reply = nullptr;
    client.request(kRequestPoll, nullptr, 0, &reply);
    DisposeMemHandleRef(&reply);
    // Taken before the refresh, which can change the count in the same handle.
    int16_t oldCount = PropertiesTableCount();
    if (Cache().properties && RefreshPseudoResource(Cache().properties)) {
      ExtendTableArrays(oldCount);
    } else if (Cache().tableNames) {
      RefreshPseudoResource(Cache().tableNames);
    }
    // Counted after the arrays may have grown, so tables just added are checked too.
    int16_t count = DescriptorTableCount();
    for (int16_t t = 1; t <= count; ++t) {
      TbHandle descriptor = TableDescriptor(t);
      if (!descriptor) continue;
      TbHandle list = DescriptorFieldList(descriptor);
      bool reloaded = RefreshPseudoResource(descriptor);
      // Put back whether or not the descriptor was reloaded; only a reloaded one goes on to its
      // subtables and the processes.
      SetDescriptorFieldList(descriptor, list);
      if (!reloaded) continue;
      NoteDescriptorChange();
      LoadSubtableDescriptors(descriptor, UpdateSubtableStates);
      UpdateProcessTableStates(descriptor);
    }
    // Set after the work, so the next interval starts when this check has ended.
    Cache().lastCheck = TbTickCount();
  }
  ReleaseSharedSection();
}

void RefreshStructureIfStale() { SyncStructureIfChanged(); }

// The message holds the sub-kind in byte 0, the object in bytes 2 to 5, the resource type in 6 to
// 9 and the resource id in 10 and 11; the kind travels in the separate word. MessageOf must keep
// the same layout.
StructureNotification NotificationOf(const PendingMessage& message) {
  StructureNotification n{};
  n.subKind = message.bytes[0];
  std::memcpy(&n.object, message.bytes + 2, 4);
  std::memcpy(&n.resourceType, message.bytes + 6, 4);
  std::memcpy(&n.resourceId, message.bytes + 10, 2);
  n.kind = message.word;
  return n;
}

PendingMessage MessageOf(const StructureNotification& n) {
  PendingMessage message{};
  message.bytes[0] = n.subKind;
  std::memcpy(message.bytes + 2, &n.object, 4);
  std::memcpy(message.bytes + 6, &n.resourceType, 4);
  std::memcpy(message.bytes + 10, &n.resourceId, 2);
  message.word = n.kind;
  return message;
}

namespace {

void ForceRefresh() { Installed<ClientRecordServices>().forceStructureRefresh(); }

// The object known, after one forced refresh and check when it was not; with clearTick the check
// runs whatever the interval.
bool KnownAfterCheck(int32_t object, bool clearTick) {
  const DesignServices& design = Installed<DesignServices>();
  if (design.objectKnown(object)) return true;
  ForceRefresh();
  if (clearTick) Cache().lastCheck = 0;
  SyncStructureIfChanged();
  return design.objectKnown(object);
}

// Objects still unknown after a refresh are dropped without a word. The display calls run only
// when interface is set, the data is brought up to date either way.
void HandleNotification(const StructureNotification& n, bool interface) {
  const DesignServices& design = Installed<DesignServices>();
  switch (n.kind) {
    case 2:
      if (!KnownAfterCheck(n.object, true)) return;
      // An object known from the start came through without any check, so the check is forced here
      // by clearing its time.
      Cache().lastCheck = 0;
      SyncStructureIfChanged();
      if (interface) design.refreshTableDisplay(n.object);
      return;
    case 3:
      if (!KnownAfterCheck(n.object, false)) return;
      design.refreshObjectResource(n.object, n.resourceType, n.resourceId);
      if (interface) design.refreshObjectDisplay(n.object);
      return;
    case 4:
      if (n.subKind == 1) {
        ForceRefresh();
        design.refreshSharedList();
      } else if (n.subKind == 2) {
        LoadMethodNameList();
        if (interface) design.refreshMethodListDisplay();
      } else if (n.subKind == 3) {
        // Without a resource type the message only asks for the ordinary check, which still keeps
        // to the interval.
        if (n.resourceType == 0) {
          SyncStructureIfChanged();
        } else if (KnownAfterCheck(n.object, false)) {
          design.refreshObjectResource(n.object, n.resourceType, n.resourceId);
        }
      }
      return;
    case 5:
      ForceRefresh();
      design.refreshSharedResource();
      return;
    case 6:
    case 7: design.passOnNotification(n); return;
    default: return;
  }
}

}  // namespace

void ProcessStructureNotifications() {
  // Handling a message can run checks and requests, so a call that arrives meanwhile leaves the
  // queue to the loop already running.
  if (Cache().notificationsRunning || ProgramIsServer()) return;
  int16_t designated = Installed<DesignServices>().interfaceProcess();
  int16_t me = CurrentProcessNumber();
  // When another process is designated, the messages stay queued for it. With none designated (0)
  // any process empties the queue, but without touching the displays.
  if (designated != 0 && designated != me) return;
  Cache().notificationsRunning = true;
  bool interface = designated != 0 && designated == me;  // the displays are the design environment's
  PendingMessage message;
  while (PopMessage(&message)) HandleNotification(NotificationOf(message), interface);
  Cache().notificationsRunning = false;
}

TbHandle StructureProperties() { return Cache().properties; }

// at is a byte offset inside the table's entry. Only the entry as a whole is checked against the
// data, so the caller must pass an offset that leaves room for 2 bytes in it.
int16_t TableAccessGroup(int16_t table, int32_t at) {
  const TbHandle properties = Cache().properties;
  const int64_t entry = kPropertiesTableEntries + int64_t(kPropertiesTableEntrySize) * table;
  if (!properties || !*properties || table < 1 || entry + kPropertiesTableEntrySize > TbGetHandleSize(properties))
    return 0;
  int16_t group = 0;
  std::memcpy(&group, *properties + entry + at, sizeof group);
  return group;
}

bool StrictConditionFlag() {
  return Cache().properties && TbGetHandleSize(Cache().properties) > kStrictByte && ((*Cache().properties)[kStrictByte] & kStrictBit) != 0;
}

int16_t PropertiesTableCount() {
  if (!Cache().properties || TbGetHandleSize(Cache().properties) < 2) return 0;
  int16_t count;
  std::memcpy(&count, *Cache().properties, 2);
  return count < 0 ? 0 : count;
}

void StructureTableName(int16_t table, unsigned char* name) {
  name[0] = 0;
  // The names were fetched without their data (a client's cache): they are read once asked for.
  if (!Cache().tableNames || !*Cache().tableNames) Cache().tableNames = GetPseudoResource(kTableNamesType, 0, true);
  // Each name takes 32 bytes, a length byte and up to 31 characters: table 3 starts at offset 64
  // and needs at least 96 bytes of data. Otherwise the name stays empty.
  if (!Cache().tableNames || table < 1 || int64_t(table) * kTableNameSize > TbGetHandleSize(Cache().tableNames)) return;
  const char* entry = *Cache().tableNames + int64_t(table - 1) * kTableNameSize;
  // A longer length byte is cut to 31, so a caller's buffer of 32 bytes is enough.
  uint8_t n = uint8_t(entry[0]) > 31 ? 31 : uint8_t(entry[0]);
  name[0] = n;
  std::memcpy(name + 1, entry + 1, n);
}
