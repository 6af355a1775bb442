// ClientRelateSelectors: the related selections of a client, which the server makes in the client's
// process there: between two tables (412, request 122; byte 8 = 1 when the operation completed) and
// along a field of table 0 to the table it relates to (413, request 93; the record counts and
// selection sizes asked again afterwards). The changed table starts at its first record.
#include <cstdint>

#include "language/callback/SelectorTable.h"
#include "language/commands/ClientRelatedSelections.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/TableDescriptors.h"
#include "app/network/ClientServerProtocol.h"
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
  const int16_t request[3] = {block.table, to, kRelatedBetweenTables};
  block.error = ClientSelectionChange(kRequestRelatedSelection, request, sizeof request, to);
  if (block.error == 0) block.flag = 1;
}

void SelRelateOneSelection(int16_t, EngineBlock& block) {
  if (!ValidTable(block.table)) {
    block.error = kEngineBadTable;
    return;
  }
  TbHandle d = TableDescriptor(block.table);
  if (block.field < 1 || block.field > DescriptorFieldCount(d)) {
    block.error = kEngineBadField;
    return;
  }
  const int16_t one = FieldWord(d, block.field, kFieldEntryRelatedTable);
  const int16_t request[3] = {kFieldOperationRelateOne, block.table, block.field};
  const int16_t changed = ValidTable(one) ? one : block.table;
  block.error = ClientSelectionChange(kRequestFieldOperation, request, sizeof request, changed);
  Installed<ClientRecordServices>().refreshSelectionInfo(-1);
}

}  // namespace

std::span<const SelectorRow> ClientRelateSelectorRows() {
  static const SelectorRow kRows[] = {
      {kSelRelateSelection, SelRelateSelection, SelectorSide::kClient},
      {kSelRelateOneSelection, SelRelateOneSelection, SelectorSide::kClient},
  };
  return kRows;
}
