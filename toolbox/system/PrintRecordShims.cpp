// PrintRecordShims: the record's idle procedure field is 32 bits wide, as the stored records are;
// it holds a number from the table kept here instead of a procedure's address.
#include "toolbox/system/PrintRecordShims.h"
#include "toolbox/system/SystemState.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/porting/TbMemory.h"

namespace {

// The table and the two remembered numbers belong to the system state, not to a record, so all
// records share them.
PrintIdleProcs& Idle() { return CurrentSystemState().tables.printIdle; }

// Gives a procedure its number, adding it at first use. Numbers start at 1 because 0 means none:
// the first procedure gets 1, a second one 2, and the first asked again still 1. A stored number
// is a position in the table, so entries must not be removed or moved.
int32_t NumberOf(PrintIdleProc procedure) {
  if (!procedure) return 0;
  auto& table = Idle().table;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == procedure) return int32_t(i + 1);
  table.push_back(procedure);
  return int32_t(table.size());
}

// A record shorter than 120 bytes is treated like a null one, which keeps the fixed offsets inside
// the block.
bool Usable(TbHandle record) { return record && *record && TbGetHandleSize(record) >= kPrintRecordSize; }

int16_t WordAt(TbHandle record, int32_t at) {
  if (!Usable(record)) return 0;
  int16_t value;
  std::memcpy(&value, *record + at, 2);
  return value;
}

void RectAt(TbHandle record, int32_t at, TbRect* rect) {
  *rect = TbRect{};
  if (Usable(record)) std::memcpy(rect, *record + at, sizeof *rect);
}

int32_t IdleNumber(TbHandle record) {
  int32_t number = 0;
  if (Usable(record)) std::memcpy(&number, *record + kPrintIdleProcAt, 4);
  return number;
}

void SetIdleNumber(TbHandle record, int32_t number) {
  if (Usable(record)) std::memcpy(*record + kPrintIdleProcAt, &number, 4);
}

}  // namespace

TbHandle NewPrintRecordHandle() { return TbNewHandleClear(kPrintRecordSize); }

TbHandle NewPrintRecordHandleFrom(const uint8_t record[kPrintRecordSize]) {
  TbHandle copy = TbNewHandle(kPrintRecordSize);
  if (copy) std::memcpy(*copy, record, kPrintRecordSize);
  return copy;
}

TbHandle DuplicatePrintRecord(TbHandle record) {
  if (!record) return nullptr;
  // TbHandToHand replaces the variable it is given by the copy, so a local one is passed and the
  // caller's handle stays.
  TbHandle copy = record;
  return TbHandToHand(&copy) == 0 ? copy : nullptr;
}

TbHandle DuplicatePrintRecord(const TbHandle* reference) { return reference ? DuplicatePrintRecord(*reference) : nullptr; }

// An unusable record leaves the buffer as it was.
void CopyPrintRecord(TbHandle record, uint8_t buffer[kPrintRecordSize]) {
  if (Usable(record)) std::memcpy(buffer, *record, kPrintRecordSize);
}

void GetPrintPageRect(TbHandle record, TbRect* rect) { RectAt(record, kPrintPageRectAt, rect); }

void GetPrintPaperRect(TbHandle record, TbRect* rect) { RectAt(record, kPrintPaperRectAt, rect); }

void GetPrintPageSize(TbHandle record, TbRect* rect) {
  *rect = TbRect{0, 0, WordAt(record, kPrintPageHeightAt), WordAt(record, kPrintPageWidthAt)};
}

int16_t GetPrintVerticalRes(TbHandle record) { return WordAt(record, kPrintVerticalResAt); }

int16_t GetPrintHorizontalRes(TbHandle record) { return WordAt(record, kPrintHorizontalResAt); }

void SetPrintIdleProc(TbHandle record, PrintIdleProc procedure) {
  PrintIdleProcs& idle = Idle();
  // The old number must be read before the new one overwrites it.
  idle.saved = IdleNumber(record);
  idle.installed = NumberOf(procedure);
  SetIdleNumber(record, idle.installed);
}

void RestorePrintIdleProc(TbHandle record) {
  PrintIdleProcs& idle = Idle();
  SetIdleNumber(record, idle.saved);
  // After the swap a second restore undoes the first: with 1 saved and 2 installed, the record
  // gets 1, then 2, then 1 again.
  std::swap(idle.saved, idle.installed);
}

PrintIdleProc PrintIdleProcOf(TbHandle record) {
  const int32_t number = IdleNumber(record);
  const auto& table = Idle().table;
  // A stored record may hold a number this table never gave out; the range test answers null for
  // it.
  return number >= 1 && number <= int32_t(table.size()) ? table[size_t(number - 1)] : nullptr;
}
