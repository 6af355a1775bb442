// SelectionRequests: the call-back's selection and relation services over the engine and the
// structure: fields of a range of a table's selection read into a value array (504; a client reads
// them from the server through its client database access), the table and field a field relates
// to (353), and the named-set requests (354: a set made of the selection, or a set made the
// selection) through the current program's database; and the translations between the structure's
// numbering and the virtual structure's (302, 303, 382, 383), which leave the block as it is while
// no virtual structure is defined.
#include <cstring>
#include <vector>

#include "language/callback/SelectorDatabase.h"
#include "language/commands/ACVCritArray.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureNumbering.h"
#include "language/core/ArrayValues.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/SelectionArrays.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VSelectionToArrayRequest.h"

namespace {

constexpr uint8_t kSetNameLimit = 80;

bool ValidTable(int16_t table) { return table >= 1 && table <= DescriptorTableCount() && GetTableDescriptor(table); }

// The array kind that holds a field's values (the record number for field 0); 0 for a field whose
// values no array of the reader holds.
uint8_t ArrayTagOfField(TbHandle descriptor, int16_t field) {
  if (field == 0) return kLangLongArray;
  switch (FieldType(descriptor, field)) {
    case kFieldAlpha:
    case kFieldText: return kLangTextArray;
    case kFieldReal: return kLangRealArray;
    case kFieldDate: return kLangDateArray;
    case kFieldBoolean: return kLangBooleanArray;
    case kFieldInteger: return kLangIntegerArray;
    case kFieldLong: return kLangLongArray;
    case kFieldTime: return kLangTimeArray;
    case kFieldLong8: return kLangLong8Array;
    default: return 0;
  }
}

int32_t SelectedCount(int16_t table) {
  if (!ProgramIsServer()) {
    const ClientTableState* s = Installed<ClientRecordServices>().tableState(table);
    return s ? s->count : 0;
  }
  const TableSelectionState* state = TableState(table);
  return state ? state->selectionCount : 0;
}

int16_t ReadSelection(const SelectionRequestHeader& header, const std::vector<SelectionRequestColumn>& wanted,
                      TbHandle* answer) {
  if (!ValidTable(header.table) || header.columns < 1) return kEngineBadTable;
  std::vector<LangValue> arrays(wanted.size());
  std::vector<ArrayColumn> columns;
  for (size_t n = 0; n < wanted.size(); ++n) {
    const SelectionRequestColumn& c = wanted[n];
    if (!ValidTable(c.table)) return kEngineBadTable;
    TbHandle descriptor = GetTableDescriptor(c.table);
    if (c.field < 0 || c.field > DescriptorFieldCount(descriptor)) return kEngineBadField;
    arrays[n].tag = ArrayTagOfField(descriptor, c.field);
    if (arrays[n].tag == 0) return kEngineBadField;
    arrays[n].array = LangArrayPayload{0, nullptr, 0};
    columns.push_back(ArrayColumn{c.field, c.table, &arrays[n]});
  }
  const int32_t selected = SelectedCount(header.table);
  // Positions from 1 and a count; the reader takes positions from 0, clipped to the selection.
  const int32_t first = header.first <= 0 ? 0 : header.first - 1;
  const int64_t last64 = header.first <= 0 ? int64_t(selected) - 1 : int64_t(first) + header.count - 1;
  const int32_t last = int32_t(last64 < INT32_MAX ? last64 : INT32_MAX);
  // The lines' arrays are given as values; a client's are read from the server, which clips the
  // range to the selection there.
  ACVCritArray lines(header.table);
  lines.SetTableOverride(header.table);
  for (const ArrayColumn& c : columns) lines.AddValueLineByNumber(c.array, c.table, c.field);
  int16_t error = lines.SelectionToArrays(first, last, true);
  if (error == 0) error = lines.LastCopyError();
  TbHandle result = error == 0 ? NewSelectionResult(int16_t(columns.size())) : nullptr;
  if (error == 0 && !result) error = kCallBackNoMemory;
  if (error != 0) {
    for (LangValue& a : arrays) DisposeValue(a);
    return error;
  }
  for (size_t n = 0; n < arrays.size(); ++n) {
    SelectionResultColumn* column = ResultColumn(result, int16_t(n + 1));
    column->tag = arrays[n].tag;
    column->count = arrays[n].array.count;
    column->elements = arrays[n].array.handle;
  }
  *answer = result;
  return 0;
}


void SelSelectionToArray(int16_t, EngineBlock& block) {
  const auto* request = reinterpret_cast<const uint8_t*>(block.handle);
  block.handle = 0;
  if (!request) {
    block.error = kEngineBadTable;
    return;
  }
  SelectionRequestHeader header;
  std::memcpy(&header, request, sizeof header);
  std::vector<SelectionRequestColumn> columns(size_t(header.columns > 0 ? header.columns : 0));
  if (!columns.empty())
    std::memcpy(columns.data(), request + sizeof header, columns.size() * sizeof(SelectionRequestColumn));
  TbHandle answer = nullptr;
  block.error = ReadSelection(header, columns, &answer);
  block.handle = reinterpret_cast<intptr_t>(answer);
}

void SelFieldRelationOf(int16_t, EngineBlock& block) {
  TbHandle descriptor = block.table == 0 ? reinterpret_cast<TbHandle>(block.handle)
                                         : ValidTable(block.table) ? GetTableDescriptor(block.table) : nullptr;
  if (!descriptor) {
    block.error = kEngineBadTable;
    return;
  }
  if (block.field < 1 || block.field > DescriptorFieldCount(descriptor)) {
    block.error = kEngineBadField;
    return;
  }
  const bool subtable = FieldType(descriptor, block.field) == kFieldSubtable;
  block.first = subtable ? 0 : FieldWord(descriptor, block.field, kFieldEntryRelatedTable);
  block.second = subtable ? 0 : FieldWord(descriptor, block.field, kFieldEntryRelatedField);
  block.third = 0;
}

void SelNamedSetRequest(int16_t, EngineBlock& block) {
  if (!ValidTable(block.table)) {
    block.error = kEngineBadTable;
    return;
  }
  unsigned char name[kSetNameLimit + 1];
  name[0] = block.text[0] < kSetNameLimit ? block.text[0] : kSetNameLimit;
  std::memcpy(name + 1, block.text + 1, name[0]);
  // The database reports its own errors.
  const SelectorDatabase& db = CurrentSelectorDatabase();
  if (block.flag == 1) {
    db.createSetFromSelection(name, block.table);
    return;
  }
  int16_t table = 0;
  int32_t position = 0;
  if (db.useSet(name, &table, &position) != 0) return;
  const int32_t record = db.recordAt(table, position);
  if (record >= 0) db.load(table, record);
}

constexpr int16_t kMostFieldNumber = 512;

// The virtual structure is read as it now stands; false (the block left alone) without one.
bool VirtualStructureNow() {
  SyncStructureIfChanged();
  return VirtualStructureDefined();
}

void SelVirtualToRealTable(int16_t, EngineBlock& block) {
  if (!VirtualStructureNow()) return;
  const int16_t real = RealTable(block.table, kUserStructure);
  if (real == 0) block.error = kEngineBadTable;
  else block.table = real;
}

void SelVirtualToRealField(int16_t, EngineBlock& block) {
  if (!VirtualStructureNow()) return;
  const int16_t real = RealTable(block.table, kUserStructure);
  if (real == 0) {
    block.error = kEngineBadTable;
    return;
  }
  block.table = real;
  const int16_t field = RealField(TableDescriptor(real), block.field, kUserStructure);
  if (field == 0) block.error = kEngineBadField;
  else block.field = field;
}

void SelRealToVirtualTable(int16_t, EngineBlock& block) {
  if (!VirtualStructureNow()) return;
  const int16_t place = ValidTable(block.table) ? VirtualTableOf(block.table) : 0;
  if (place == 0) block.error = kEngineBadTable;
  else block.table = place;
}

void SelRealToVirtualField(int16_t, EngineBlock& block) {
  if (!VirtualStructureNow()) return;
  const int16_t real = block.table;
  const int16_t place = ValidTable(real) ? VirtualTableOf(real) : 0;
  if (place == 0) {
    block.error = kEngineBadTable;
    return;
  }
  block.table = place;
  const int16_t field = block.field >= 1 && block.field <= kMostFieldNumber ? VirtualFieldOf(TableDescriptor(real), block.field) : 0;
  if (field == 0) block.error = kEngineBadField;
  else block.field = field;
}

const SelectorRow kRows[] = {
    {kSelVirtualToRealTable, SelVirtualToRealTable},
    {kSelVirtualToRealField, SelVirtualToRealField},
    {kSelRealToVirtualTable, SelRealToVirtualTable},
    {kSelRealToVirtualField, SelRealToVirtualField},
    {kSelFieldRelationOf, SelFieldRelationOf},
    {kSelNamedSetRequest, SelNamedSetRequest},
    {kSelSelectionToArray, SelSelectionToArray},
};

}  // namespace

std::span<const SelectorRow> SelectionRequestSelectorRows() { return kRows; }
