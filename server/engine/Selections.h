// Selections: each process's current selection of each table, an ordered list of record numbers
// with a current position, in one of three forms: an array of 32-bit numbers, a bitmap of the
// table's records (positions enumerate the set bits in ascending order), or pages of 1024 numbers
// kept in the table's selection file and read on first use (when memory would not hold the array).
// Numbers from 18,000,000 up are records created in the process's transaction.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VUserSet;

constexpr int32_t kSelectionPagePositions = 1024;
constexpr int32_t kSelectionPageBlock = 4100;
constexpr int32_t kSelectionFileTail = 10;
constexpr uint32_t kSelectionPagedEvent = 0x80000001;
// SetBitmapToSelection: added to the table number, leaves out the records deleted in the transaction.
constexpr int32_t kLeaveOutDeleted = 1024;

int32_t SelectionGetRecord(int32_t position, int16_t table);
void SelectionSetRecord(int32_t position, int16_t table, int32_t record);
// Table 0 empties every table's selection.
int16_t SelectionSetCount(int16_t table, int32_t count);
void ReduceSelection(int16_t table, int32_t n);
void SelectOneRecord(int16_t table, int32_t record);
int32_t SelectionBitmapRecordAt(TbHandle bitmap, int32_t position, int16_t table);
int16_t SelectionToPagedFile(int16_t table, int32_t count);
int16_t OpenSelectionFile(int16_t table);
void SetBitmapToSelection(TbHandle bitmap, int32_t tableAndFlags);
void AppendTransactionRecords(TbHandle transactionBitmap, int16_t table);
TbHandle SelectionToArray(int16_t table, const unsigned char* name);
void ArrayToSelection(int16_t table, const unsigned char* name, int16_t kind, int32_t count, const int32_t* records);
int32_t SaveSelectionTemporarily(int16_t table);
void RestoreSelectionTemporarily(int32_t n);
void SelectAllRecords(int16_t table);

bool AppendRecordToSelection(int16_t table, int32_t record);
int32_t PositionOfRecord(int16_t table, int32_t record);
bool DeleteSetRecordsFromSelection(int16_t table, VUserSet& set);
// The record at the position leaves the selection; the later positions move down by one.
void RemoveSelectionPosition(int16_t table, int32_t position);

// The number of record numbers a table's bitmaps cover (its slots; inside a transaction, for
// table -n, the records created in it).
int32_t BitmapBound(int32_t table);
int32_t BitmapBytes(int32_t bits);  // (bits + 7) / 8 + 3, rounded down to even
// The size of an array selection's handle for a count.
int32_t SelectionArrayBytes(int32_t count);
// Internal: the current selection's data handed over or taken back.
void InstallArraySelection(int16_t table, TbHandle array, int32_t count);
void InstallBitmapSelection(int16_t table, TbHandle bitmap, int32_t count);
void WriteDirtySelectionPages(int16_t table);
void CloseSelectionFileOf(int16_t table);
