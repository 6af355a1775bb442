// ServerRelateSelectors: a selection carried along the relations of the structure by the server's
// own engine: between two tables (412: table 0's selection gives table 2 its records, byte 8 = 1
// when the operation completed), and along a field of table 0 to the table it relates to (413;
// -9951 when the field starts no relation). The client sends its requests through the client
// database access.
#include "language/callback/SelectorTable.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RelatedSelections.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

bool ValidTable(int16_t table) { return table >= 1 && table <= DescriptorTableCount(); }

void SelRelateSelection(int16_t, EngineBlock& block) {
  block.flag = 0;
  const int16_t to = block.field;
  if (!ValidTable(block.table) || !ValidTable(to)) {
    block.error = kEngineBadTable;
    return;
  }
  SetPendingEngineError(0);
  if (RelateTables(block.table, to) < 0) {
    block.error = PendingEngineError();
    return;
  }
  block.flag = 1;
}

void SelRelateOneSelection(int16_t, EngineBlock& block) {
  if (!ValidTable(block.table)) {
    block.error = kEngineBadTable;
    return;
  }
  if (block.field < 1 || block.field > DescriptorFieldCount(TableDescriptor(block.table))) {
    block.error = kEngineBadField;
    return;
  }
  SetPendingEngineError(0);
  if (RelateManyToOne(block.table, block.field) < 0) block.error = PendingEngineError();
}

}  // namespace

std::span<const SelectorRow> ServerRelateSelectorRows() {
  static const SelectorRow kRows[] = {
      {kSelRelateSelection, SelRelateSelection, SelectorSide::kServer},
      {kSelRelateOneSelection, SelRelateOneSelection, SelectorSide::kServer},
  };
  return kRows;
}
