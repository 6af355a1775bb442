/*
 * Takes a sort table's number from the first word of a resource and keeps the current one in the
 * system state. SelectSortTable always follows the resource, while InitSortOrder and
 * SelectSortOrder set 0 for double-byte scripts.
 */
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/system/SystemState.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/TextComparisonTables.h"

namespace {

constexpr TbTypeCode kSortTableType = TbFourCC("TRI2");
constexpr int16_t kStructureSortTable = -3;
constexpr int16_t kProgramSortTableId = 3;

// A missing, emptied or too short resource gives the default number, never 0.
int16_t FirstWord(TbHandle h) {
  if (!h || !*h || TbGetHandleSize(h) < 2) return kDefaultSortTableNumber;
  int16_t value;
  std::memcpy(&value, *h, 2);
  return value;
}

}  // namespace

int16_t ProgramSortTable() { return FirstWord(TbGetResource(kSortTableType, kProgramSortTableId)); }

int16_t SelectSortTable(bool fromStructure) {
  CurrentSystemState().tables.sortTable = fromStructure ? FirstWord(GetPseudoResource(kSortTableType, kStructureSortTable, false))
                           : ProgramSortTable();
  return CurrentSystemState().tables.sortTable;
}

int16_t CurrentSortTable() { return CurrentSystemState().tables.sortTable; }

namespace {

// Texts of a double-byte script compare by the script's own tables, never by a sort table.
bool SortTablesApply() { return !LanguageTextTables().doubleByteScript; }

}  // namespace

void InitSortOrder() {
  const int16_t program = ProgramSortTable();
  // Since an absent resource gives 17476, a program value of 0 can come only from a resource that
  // holds 0.
  CurrentSystemState().tables.sortTable = program != 0 && SortTablesApply() ? program : 0;
}

int16_t SelectSortOrder(bool database) {
  // Returns before any resource is looked up.
  if (!SortTablesApply()) return CurrentSystemState().tables.sortTable = 0;
  return SelectSortTable(database);
}
