// The related-selection requests: a selection of the serving process carried along the relations
// of the structure by the engine (to the one table along a field, to the many table along a field,
// between two tables), and a table's selection made of the first or last records of a field's
// order. Every table reached is checked for the user; each answers with the client's gauge while the
// engine works, then the changed table's selection size, record count and change counter.
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RelatedSelections.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// The engine's work has ended under the client's gauge: its error closes the progress, then the
// changed table's state follows when it succeeded.
void Answer(ACadran_Reseau& gauge, int32_t count, int16_t changed) {
  int16_t error = 0;
  if (count < 0) {
    error = gauge.Stopped() ? kOperationStopped : PendingEngineError();
    if (error == 0) error = kBadRequestData;
  }
  if (!gauge.Close(error)) return;
  const TableSelectionState* s = TableState(changed);
  const int32_t values[3] = {s->selectionCount, TransactionAwareRecordCount(changed), s->changeCounter};
  ServerWriteRaw(values, kSelectionStateBytes);
}

// A field of the table that is neither a subtable nor out of the structure; the table it relates to
// (0 when none), checked for the user when there is one. False when the request was answered.
bool TakeField(const RequestData& in, int16_t table, int16_t field, int16_t* related) {
  TbHandle d = TableDescriptor(table);
  if (field < 1 || field > StructureFieldCount(table) || !d || field > DescriptorFieldCount(d) ||
      FieldType(d, field) == kFieldSubtable) {
    ServerReplyStatus(kBadRequestData);
    return false;
  }
  *related = FieldWord(d, field, kFieldEntryRelatedTable);
  return *related == 0 || CheckServedTable(in, *related);
}

// Kind, table, field: kind 3 gives the table the field relates to the records the field's values
// in the table's selection reach.
void FieldOperation(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t kind = in.Take<int16_t>();
  int16_t table, related;
  if (!TakeServedTable(in, &table)) return;
  const int16_t field = in.Take<int16_t>();
  if (in.Short() || kind != kFieldOperationRelateOne) return (void)ServerReplyStatus(kBadRequestData);
  if (!TakeField(in, table, field, &related)) return;
  ACadran_Reseau gauge;
  Answer(gauge, RelateManyToOne(table, field), related != 0 ? related : table);
}

// Table, field or second table, form.
void RelatedSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t second = in.Take<int16_t>();
  const int16_t form = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (form == kRelatedAlongField) {
    int16_t related;
    if (!TakeField(in, table, second, &related)) return;
    ACadran_Reseau gauge;
    return Answer(gauge, RelateOneToMany(table, second), table);
  }
  if (form != kRelatedBetweenTables) return (void)ServerReplyStatus(kBadRequestData);
  if (!CheckServedTable(in, second)) return;
  BeginEngineWork();
  ACadran_Reseau gauge;
  Answer(gauge, RelateTables(table, second), second);
}

// Count, field, table: its first records in the field's order, or with the table negated its last.
void FieldOrderSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t count = in.Take<int32_t>();
  const int16_t field = in.Take<int16_t>();
  const int16_t signedTable = in.Take<int16_t>();
  const int16_t table = signedTable < 0 ? int16_t(-signedTable) : signedTable;
  if (!CheckServedTable(in, table)) return;
  int16_t related;
  if (!TakeField(in, table, field, &related)) return;
  ACadran_Reseau gauge;
  Answer(gauge, ScanFieldOrder(table, field, count, signedTable < 0), table);
}

}  // namespace

void InstallRelatedSelectionRequestHandlers() {
  SetServerRequestHandler(kRequestFieldOperation, FieldOperation);
  SetServerRequestHandler(kRequestRelatedSelection, RelatedSelection);
  SetServerRequestHandler(kRequestFieldOrderSelection, FieldOrderSelection);
}
