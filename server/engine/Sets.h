// Sets: one bit per record of a table under a name, per process or (names with the interprocess
// prefix) shared by every process. A set is a handle, also the form it travels in between client
// and server: a 96-byte head (link, saved current record, table, bit count, 81-byte name, a
// reserved byte) and the bitmap. Inside a transaction every set has a second part of the same name
// whose bits count from 18,000,000 (the records created in the transaction).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/records/SetNames.h"

constexpr int32_t kNamedSetHeadSize = 96;
constexpr int32_t kNewNamedSetSize = 98;
enum : int32_t {
  kSetFieldLink = 0,
  kSetFieldSavedRecord = 4,
  kSetFieldTable = 8,
  kSetFieldBitCount = 10,
  kSetFieldName = 14,
};

TbHandle FindNamedSet(const unsigned char* name, bool transactionPart = false);
void LinkNamedSet(TbHandle set, bool transactionPart = false);
TbHandle NewNamedSet(const unsigned char* name);
TbHandle FindOrCreateNamedSet(const unsigned char* name, int16_t table, bool transactionPart = false);
void RemoveNamedSet(const unsigned char* name, bool transactionPart = false);
void ReplaceNamedSetLink(TbHandle old, TbHandle replacement, bool transactionPart = false);

int16_t GetSetTable(const unsigned char* name);
// 0 or 1 (0 for numbers outside the bitmap); -1 asks about the current record of the set's table.
int16_t IsRecordInSet(const unsigned char* name, int32_t record, int16_t* error);
int16_t SetRecordInSet(const unsigned char* name, int16_t table, bool add);
// The record's bit (of the set's transaction part from 18,000,000) set or cleared; nothing for a
// set of another table.
int16_t SetRecordMembership(const unsigned char* name, int16_t table, int32_t record, bool add);
int32_t CountRecordsInSet(const unsigned char* name);
int16_t CreateSetFromSelection(const unsigned char* name, int16_t table, int32_t position);
int16_t CreateEmptySet(const unsigned char* name, int16_t table);
int16_t CreateSetFromArray(int16_t table, const unsigned char* name, int32_t count, const int32_t* records);
int16_t ClearSet(const unsigned char* name);
int16_t CopySet(const unsigned char* source, const unsigned char* destination);
int16_t CombineSets(int16_t operation, const unsigned char* first, const unsigned char* second,
                    const unsigned char* result);
int16_t UseSet(const unsigned char* name, int16_t* table, int32_t* position);
// The same for a set handle that is not in a list, with its transaction part or none.
int16_t UseSetHandle(TbHandle set, TbHandle transactionPart, int16_t* table, int32_t* position);
// A new set handle, in no list and with an empty name, of the table's selection; null without memory.
TbHandle SelectionAsSet(int16_t table);
void SetLockedSet(int16_t table, int32_t count, const int32_t* records);

// Head fields of a set handle.
int32_t SetBitCount(TbHandle set);
int16_t SetTableOf(TbHandle set);
int32_t SetSavedRecord(TbHandle set);
uint8_t* SetBits(TbHandle set);
// Covers `bits` record numbers (the added ones clear); false without memory.
bool ExtendSet(TbHandle set, int32_t bits);

// The calling process's sets, then the interprocess ones, newest first in each.
std::vector<TbHandle> ReachableSets();

void FreeTransactionSets();
void ClearProcessSets();
void ReleaseInterprocessSets();
