// DisplayLists: the two program-wide lists of display settings that methods declare for tables and
// subtables (second: the list given with the star form). An entry per table or subtable holds its
// display name and, when it sets fields, the fields to show in their order under their own names.
// A process that changes a list holds the lock; readers do not lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int16_t kAliasNameLength = 31;
constexpr int16_t kAliasSetsNoFields = -1;

#pragma pack(push, 2)
struct FieldAliasSetting {
  unsigned char name[kAliasNameLength + 1];
  int16_t field;
};
#pragma pack(pop)
static_assert(sizeof(FieldAliasSetting) == 34);

// Lives only in memory: the first word is the descriptor of the table or subtable it is about.
struct TableAliasEntry {
  TbHandle table;
  unsigned char name[kAliasNameLength + 1];  // empty: none
  int16_t fieldCount;                        // kAliasSetsNoFields when the entry sets none
  uint8_t keep;                              // marked while a declaration replaces the list
  uint8_t spare;
  FieldAliasSetting fields[1];
};
constexpr int32_t kTableAliasEntryHead = int32_t(offsetof(TableAliasEntry, fields));

inline TableAliasEntry* AliasEntryOf(TbHandle entry) { return reinterpret_cast<TableAliasEntry*>(*entry); }

// Both lists emptied, their entries freed and their table orders forgotten (a structure closed: its
// descriptors go with it).
void DisposeDisplayLists();
// The tables in the order the last table declaration gave them; empty: number order.
std::vector<int16_t>& DisplayListTableOrder(bool second);
bool DisplayListExists(bool second);  // true once the list holds an entry
int32_t DisplayListCount(bool second);
TbHandle DisplayListEntryAt(int32_t index, bool second);  // from 1; null outside

TbHandle FindTableAliasEntry(TbHandle table, bool second);
int32_t FindTableAliasIndex(TbHandle table, bool second);  // from 1, -1 when none
// The table's entry, appended when it has none (no field settings, no name); null without memory.
TbHandle FindOrAddTableAliasEntry(TbHandle table, bool second);
void RemoveTableAliasEntry(TbHandle table, bool second);
void MarkTableAliasEntry(TbHandle table, bool second);
// Frees every entry left unmarked and clears the others' marks.
void PurgeTableAliasEntries(bool second);
// The entry's field settings replaced by count settings (kAliasSetsNoFields: none); false without memory.
bool SetTableAliasFields(TbHandle entry, const FieldAliasSetting* settings, int16_t count);

// The lock of the lists: another process's hold is waited out through the scheduler.
void LockDisplayLists();
void UnlockDisplayLists();
