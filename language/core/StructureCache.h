// StructureCache: the client's copies of the structure's description (the properties record
// 'PRQ9' 0, the table names 'WNQ9' 0 and one descriptor 'FIQ9' per table with its field list and
// subtables), kept current while other clients change the structure: the periodic check, the
// structure-change notifications, the use counts of descriptors, and every process's table states
// brought in line with a changed description. The runner reads the strict-condition flag here.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "language/core/SharedLocks.h"

constexpr TbTypeCode kStructurePropertiesType = TbFourCC("PRQ9");
constexpr TbTypeCode kTableNamesType = TbFourCC("WNQ9");
constexpr TbTypeCode kTableDescriptorType = TbFourCC("FIQ9");
constexpr TbTypeCode kFieldListType = TbFourCC("TFQ9");

// Fetches the structure properties and the table names again; true while the properties are busy
// (held by another user) or being reloaded already.
bool ReloadStructureProperties();
// Reads the structure properties and the table names without taking the properties' edit lock, for
// a client that only reads them (its start-up): false when they cannot be read.
bool ReadStructureProperties();
// The structure properties in memory (null before a structure is read).
TbHandle StructureProperties();
// Bit 0 of byte 3 of the properties: a condition that is not a Boolean is runtime error 55.
bool StrictConditionFlag();
int16_t PropertiesTableCount();
// The name of table t (1-based) from the table names, "" when absent.
void StructureTableName(int16_t table, unsigned char* name);

constexpr uint32_t kStructureCheckInterval = 600;  // ticks
// The offset of table t's descriptor number in the properties: 64 + 14 t.
constexpr int32_t kPropertiesTableEntries = 64;
constexpr int32_t kPropertiesTableEntrySize = 14;
// The places of a table's access groups in its entry (16-bit group numbers, 0 everybody).
enum : int32_t {
  kTableReadGroupAt = 2,
  kTableChangeGroupAt = 4,
  kTableCreateGroupAt = 6,
  kTableDeleteGroupAt = 8,
};
// The group at that place of the table's entry; 0 (everybody) for a table the list lacks.
int16_t TableAccessGroup(int16_t table, int32_t at);

// The periodic check: at most every 600 ticks, under the structure lock, the server's change stamps
// brought up to date and what changed reloaded (the properties, the table names, each table's
// descriptor and subtables), with every process's table states brought in line. Nothing on the
// server, without a database, or in a process marked as not synchronising.
void SyncStructureIfChanged();
// The same check as the routines outside the language core ask for it: the client's structure
// fetched again when it may be stale; nothing on the server.
void RefreshStructureIfStale();
// The tick of the last check; 0 makes the next call check.
uint32_t LastStructureCheck();
void SetLastStructureCheck(uint32_t tick);
// After tables were added: the names fetched, the per-table arrays grown, each new table's
// descriptor loaded, and every process's table states extended and rebuilt.
void ExtendTableArrays(int16_t oldCount);
// After this client made tables on the server: the server tells the other clients of the new
// resources, not the maker, so the mirror compares its map with the server's and the properties
// and the new tables' descriptors are read (without the head's edit lock).
void LoadTablesMadeByThisClient();
// The use counter of the descriptor's table in the current process: the first use fetches the
// descriptor again under the structure lock; true when busy (the lock or the resource held).
bool UseTableDescriptor(TbHandle descriptor);
// The last release tells the server that this client no longer holds the descriptor.
void ReleaseTableDescriptor(TbHandle descriptor);
// Every active process's state of that table (or of the record context holding that subtable)
// rebuilt from the descriptor.
void UpdateProcessTableStates(TbHandle descriptor);

// A pending structure-change notification, as the message queue holds it: the kind in the word;
// then the sub-kind, the object's id, and the resource it names (type 0: none).
struct StructureNotification {
  uint8_t subKind;
  uint8_t unused;
  int32_t object;
  TbTypeCode resourceType;
  int16_t resourceId;
  int16_t kind;
};
StructureNotification NotificationOf(const PendingMessage& message);
PendingMessage MessageOf(const StructureNotification& notification);
// The pending notifications, one by one from the message queue; only in the designated interface
// process (or in any when none is designated), never re-entered.
void ProcessStructureNotifications();
