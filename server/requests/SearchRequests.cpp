// The search requests: a query of a table's records or of its selection's, by criterion lines the
// client built or by an array of values, the sort of the selection by field criteria, and a key
// looked up in a field's index. Queries and sorts leave the result as the process's selection on
// the server (or where its query settings deliver); the client then pages through it.
#include <cstring>
#include <vector>

#include "language/core/FieldKindValues.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/ArrayCriteria.h"
#include "server/engine/ColumnComputations.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Sorting.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// Table, line count, the lines, their companions -> the number of records found. A count the
// request's length does not hold is refused before anything is read.
void Query(const uint8_t* data, int32_t length, bool inSelection) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t count = in.Take<int16_t>();
  if (in.Short() || count < 1 || in.Remaining() / (kQueryLineBytes + kQueryCompanionBytes) < count)
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<CriterionLine> lines;
  const uint8_t* rows = in.Rest();
  if (!DecodeCriteria(rows, count, rows + size_t(count) * kQueryLineBytes, &lines))
    return (void)ServerReplyStatus(kBadRequestData);
  for (const CriterionLine& line : lines)
    if (line.table != 0 && !IsServedTable(line.table)) return (void)ServerReplyStatus(kBadTable);
  const int32_t found = RunQuery(table, lines, inSelection);
  if (found < 0) return (void)ServerReplyStatus(PendingEngineError() ? PendingEngineError() : int16_t(kBadRequestData));
  ServerReplyLong(found);
}

void QueryTable(const uint8_t* data, int32_t length) { Query(data, length, false); }
void QueryInSelection(const uint8_t* data, int32_t length) { Query(data, length, true); }

// A field of a served table, 1 to its count.
bool IsTableField(int16_t table, int16_t field) { return field >= 1 && field <= StructureFieldCount(table); }

// One value of the value stream filling what remains of the request; false for anything else.
bool TakeWholeValue(const RequestData& in, LangValue* value) {
  if (in.Remaining() < 1) return false;
  TbHandle copy = TbNewHandle(in.Remaining());
  if (!copy) return false;
  std::memcpy(*copy, in.Rest(), size_t(in.Remaining()));
  ByteBuffer values;
  InitReadBuffer(&values, false, copy);
  const bool read = ReadBufferValue(&values, value) == 0;
  const bool whole = read && ReadBufferRemaining(&values) == 0;
  TbDisposeHandle(copy);
  if (read && !whole) DisposeValue(*value);
  return whole;
}

// Table, field, then the array in the value stream -> the number of records whose field holds one
// of its elements, delivered as the process's query settings say. An array of a kind the field does
// not take is refused; elements that do not fit the field's type are passed over.
void QueryWithArray(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t field = in.Take<int16_t>();
  if (in.Short() || !IsTableField(table, field)) return (void)ServerReplyStatus(kBadRequestData);
  const uint8_t type = FieldType(TableDescriptor(table), field);
  LangValue array;
  if (!TakeWholeValue(in, &array)) return (void)ServerReplyStatus(kBadRequestData);
  const bool fits = ArrayFitsField(array.tag, type);
  const std::vector<CriterionLine> lines = fits ? ArrayCriteria(table, field, type, array) : std::vector<CriterionLine>{};
  DisposeValue(array);
  if (!fits) return (void)ServerReplyStatus(kBadRequestData);
  const int32_t found = RunQuery(table, lines, false);
  if (found < 0) return (void)ServerReplyStatus(PendingEngineError() ? PendingEngineError() : int16_t(kBadRequestData));
  ServerReplyLong(found);
}

// The value in a query line's value form, its kind, the index (named by its field) and the table
// negated -> the first record holding the value, -1 when none. A kind other than the field's type
// is refused.
void FindKey(const uint8_t* data, int32_t length) {
  if (length != kFindKeyRequestBytes) return (void)ServerReplyStatus(kBadRequestData);
  RequestData in(data, length);
  in.Skip(kFindKeyValueBytes);
  const int16_t kind = in.Take<int16_t>();
  const int16_t field = in.Take<int16_t>();
  const int16_t negated = in.Take<int16_t>();
  if (negated >= 0) return (void)ServerReplyStatus(kBadTable);
  if (!CheckServedTable(in, int16_t(-negated))) return;
  const int16_t table = int16_t(-negated);
  if (!IsTableField(table, field) || FieldType(TableDescriptor(table), field) != kind)
    return (void)ServerReplyStatus(kBadRequestData);
  uint8_t line[kQueryLineBytes] = {0};
  std::memcpy(line + kLineField, &field, 2);
  std::memcpy(line + kLineTable, &table, 2);
  line[kLineOperator] = kQueryEqual;
  std::memcpy(line + kLineValue, data, size_t(kFindKeyValueBytes));
  std::memcpy(line + kLineKind, &kind, 2);
  std::vector<CriterionLine> decoded;
  // Kinds with no key value (pictures, BLOBs, subtables) decode to nothing.
  if (!DecodeCriteria(line, 1, nullptr, &decoded) || decoded[0].value.tag == kLangUndefined)
    return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyLong(FirstRecordWithValue(table, field, decoded[0].value));
}

// Table, count, per criterion: ascending byte, field flag byte (1: a field; formulas do not travel),
// field, its table (0: the sorted one).
void SortSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t count = in.Take<int16_t>();
  if (in.Short() || count < 1 || in.Remaining() / kSortEntryBytes < count)
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<SortCriterion> criteria(static_cast<size_t>(count));
  for (SortCriterion& c : criteria) {
    c.ascending = in.Take<uint8_t>() != 0;
    const uint8_t isField = in.Take<uint8_t>();
    c.field = in.Take<int16_t>();
    c.table = in.Take<int16_t>();
    const int16_t of = c.table == 0 ? table : c.table;
    if (isField != 1 || !IsServedTable(of) || c.field < 1 || c.field > StructureFieldCount(of))
      return (void)ServerReplyStatus(kBadRequestData);
  }
  SetSortCriteria(table, criteria);
  const bool sorted = EngineSortSelection(table, false, false);
  ServerReplyStatus(sorted ? PendingEngineError() : (PendingEngineError() ? PendingEngineError() : kEngineStackExhausted));
}

// The 132-byte settings: how the process's next queries deliver, kept as the engine's options.
// Request 150: the process's index-scan limit, a long.
void IndexScanLimit(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t limit = in.Take<int32_t>();
  if (in.Short() || length != int32_t(sizeof limit)) return (void)ServerReplyStatus(kBadRequestData);
  CurrentEngineProcess().queryOptions.indexScanLimit = limit;
  ServerReplyStatus(0);
}

void QuerySettings(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t destination = in.Take<int16_t>();
  const int16_t limitFlag = in.Take<int16_t>();
  const int32_t limit = in.Take<int32_t>();
  unsigned char name[81];
  if (in.Short() || destination < kQueryToSelection || destination > kQueryCountOnly || limitFlag < 0 ||
      limitFlag > 1 || limit < 0 || length < kQuerySettingsBytes)
    return (void)ServerReplyStatus(kBadRequestData);
  if (!TakeSelectionName(in, name)) return;
  QueryOptions& options = CurrentEngineProcess().queryOptions;
  options.destination = destination;
  options.limit = limitFlag == 1 ? limit : 0;
  std::memcpy(options.name, name, sizeof options.name);
  ServerReplyStatus(0);
}

// 32 bytes, one bit per table: the tables under entry in the process (a query by formula's table
// among them while the client walks it).
void TableMask(const uint8_t* data, int32_t length) {
  uint8_t* mask = CurrentEngineProcess().tableMask;
  if (length != int32_t(sizeof CurrentEngineProcess().tableMask)) return (void)ServerReplyStatus(kBadRequestData);
  std::memcpy(mask, data, size_t(length));
  ServerReplyStatus(0);
}

// Table, field, the client's current record's value of the field (a 10-byte extended real) and its
// number (-1 none) -> the statistic over the process's selection as a 10-byte extended real; the
// current record counts with the client's value in place of the stored one.
void Column(const uint8_t* data, int32_t length, int16_t kind) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t field = in.Take<int16_t>();
  uint8_t extended[10];
  for (uint8_t& b : extended) b = in.Take<uint8_t>();
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || field < 1 || field > StructureFieldCount(table) || record < -1)
    return (void)ServerReplyStatus(kBadRequestData);
  double value = 0;
  MacExtendedToDouble(extended, &value);
  uint8_t reply[10];
  DoubleToMacExtended(ComputeColumn(kind, table, field, record, value), reply);
  ServerReply(reply, int32_t(sizeof reply), kReplyFinal);
}

void ColumnSum(const uint8_t* data, int32_t length) { Column(data, length, kColumnSum); }
void ColumnAverage(const uint8_t* data, int32_t length) { Column(data, length, kColumnAverage); }
void ColumnMinimum(const uint8_t* data, int32_t length) { Column(data, length, kColumnMinimum); }
void ColumnMaximum(const uint8_t* data, int32_t length) { Column(data, length, kColumnMaximum); }

}  // namespace

void InstallSearchRequestHandlers() {
  SetServerRequestHandler(kRequestColumnSum, ColumnSum);
  SetServerRequestHandler(kRequestColumnAverage, ColumnAverage);
  SetServerRequestHandler(kRequestColumnMinimum, ColumnMinimum);
  SetServerRequestHandler(kRequestColumnMaximum, ColumnMaximum);
  SetServerRequestHandler(kRequestQuery, QueryTable);
  SetServerRequestHandler(kRequestQueryInSelection, QueryInSelection);
  SetServerRequestHandler(kRequestQueryWithArray, QueryWithArray);
  SetServerRequestHandler(kRequestFindKey, FindKey);
  SetServerRequestHandler(kRequestSortSelection, SortSelection);
  SetServerRequestHandler(kRequestQuerySettings, QuerySettings);
  SetServerRequestHandler(kRequestIndexScanLimit, IndexScanLimit);
  SetServerRequestHandler(kRequestProcessInformation, TableMask);
}
