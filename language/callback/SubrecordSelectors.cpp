// SubrecordSelectors: the subrecords of a subtable field of the table's current record, over the
// record the program holds (the engine's in the server, the one a client loaded): how many there are
// (36) and a subfield of the n-th (559), its value in the block's place for its type. The chain is
// followed through the record form's links.
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/ValueArea.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/SelectionSelectorCodes.h"

namespace {

constexpr int32_t kMaxChain = 1 << 20;
constexpr intptr_t kNoSuchSubfield = 5;

// The first subrecord of the field at 2 of the table's current record, with the subtable's
// descriptor; null when the field is no subtable field, no record is loaded or it has none.
TbHandle FirstSubrecord(const EngineBlock& block, TbHandle* subtable) {
  TbHandle d = GetTableDescriptor(block.table);
  if (!d || block.field < 1 || block.field > DescriptorFieldCount(d) || FieldType(d, block.field) != kFieldSubtable)
    return nullptr;
  TbHandle record = CurrentRecordBuffer(block.table);
  if (!record) return nullptr;
  *subtable = DescriptorSubtable(d, block.field);
  if (!*subtable) return nullptr;
  return Installed<RecordFormServices>().firstSubrecord(d, record, block.field);
}

void SelCountSubrecords(int16_t, EngineBlock& block) {
  if (!PassSelectorGuard(block)) return;
  TbHandle subtable = nullptr;
  int32_t count = 0;
  for (TbHandle sub = FirstSubrecord(block, &subtable); sub && count < kMaxChain; sub = SubrecordLink(sub, kLinkAll)) ++count;
  block.first = count;
}

void SelGetSubrecordField(int16_t, EngineBlock& block) {
  if (!PassSelectorGuard(block)) return;
  const int16_t subfield = int16_t(block.first);
  block.first = kNoSuchSubfield;
  TbHandle subtable = nullptr;
  TbHandle sub = FirstSubrecord(block, &subtable);
  for (intptr_t n = 1; sub && n < block.second; ++n) sub = SubrecordLink(sub, kLinkAll);
  if (!sub || block.second < 1 || subfield < 1 || subfield > DescriptorFieldCount(subtable)) return;
  LangValue value;
  if (!Installed<RecordFormServices>().fieldValue(subtable, sub, subfield, &value)) return;
  const uint8_t type = FieldType(subtable, subfield);
  ValueIntoArea(value, type, block);
  block.first = type;
}

const SelectorRow kRows[] = {
    {kSelCountSubrecords, SelCountSubrecords},
    {kSelGetSubrecordField, SelGetSubrecordField},
};

}  // namespace

std::span<const SelectorRow> SubrecordSelectorRows() { return kRows; }
