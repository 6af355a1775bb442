// The selection requests: a table's current selection of the process as the client pages through
// it and changes it: all records, one record, a page of 64 numbers, a number at a position, its
// size, its first n, a record appended, a position removed, every record of it deleted, the sizes
// of every table, and a table's record count.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int16_t kAllTables = -1;

bool IsRecordNumber(int32_t record) { return record >= 0 && record < kMaxRecordSlots; }

void SelectAll(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  SelectAllRecords(table);
  ServerReplyLong(TableState(table)->selectionCount);
}

void SelectOne(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || !IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  SelectOneRecord(table, record);
  ServerReplyStatus(0);
}

// Table, first position -> the numbers of up to 64 positions from it (fewer at the end).
void SelectionPage(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t first = in.Take<int32_t>();
  const int32_t count = TableState(table)->selectionCount;
  if (in.Short() || first < 0) return (void)ServerReplyStatus(kBadRequestData);
  std::vector<int32_t> page;
  for (int32_t pos = first; pos < count && pos - first < kSelectionPageRecords; ++pos)
    page.push_back(SelectionGetRecord(pos, table));
  ServerReply(page.data(), int32_t(page.size() * 4), kReplyFinal);
}

void SetSelectionRecord(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t position = in.Take<int32_t>();
  const int32_t record = in.Take<int32_t>();
  if (in.Short() || position < 0 || position >= TableState(table)->selectionCount || !IsRecordNumber(record))
    return (void)ServerReplyStatus(kBadRequestData);
  SelectionSetRecord(position, table, record);
  ServerReplyStatus(0);
}

// The selection becomes an ordered list of its records, so that the client can put records at its
// positions (a sort the client runs).
void KeepOrdered(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  TableSelectionState* s = TableState(table);
  if (s->bitmap) {
    std::vector<int32_t> records(size_t(s->selectionCount));
    for (int32_t p = 0; p < s->selectionCount; ++p) records[size_t(p)] = SelectionGetRecord(p, table);
    const int32_t position = s->position;
    ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
    TableState(table)->position = position;
  }
  ServerReplyStatus(PendingEngineError());
}

// A selection grows no larger than the table's record numbers reach (the client fills it with 6).
void SetSelectionSize(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  // The table alone empties the selection.
  const int32_t size = in.Remaining() == 0 && !in.Short() ? 0 : in.Take<int32_t>();
  if (in.Short() || size < 0) return (void)ServerReplyStatus(kBadRequestData);
  BeginEngineWork();
  if (table == 0) {
    for (int16_t t = 1; t <= StructureTableCount(); ++t) SelectionSetCount(t, 0);
    return (void)ServerReplyStatus(0);
  }
  if (!CheckServedTable(in, table)) return;
  const int32_t bound = std::max(TableState(table)->selectionCount, BitmapBound(table));
  if (size > bound) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(SelectionSetCount(table, size));
}

void ReduceTo(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t count = in.Take<int32_t>();
  const int16_t table = in.Take<int16_t>();
  if (!CheckServedTable(in, table)) return;
  if (count < 0) return (void)ServerReplyStatus(kBadRequestData);
  if (count < TableState(table)->selectionCount) ReduceSelection(table, count);
  ServerReplyStatus(0);
}

void Append(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t record = in.Take<int32_t>();
  const int16_t table = in.Take<int16_t>();
  if (!CheckServedTable(in, table)) return;
  if (!IsRecordNumber(record)) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(AppendRecordToSelection(table, record) ? int16_t(0) : kEngineNoMemory);
}

// Position, table: the record there leaves the selection (it stays in the table); the current
// record and position stay as they are.
void RemovePosition(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t position = in.Take<int32_t>();
  const int16_t table = in.Take<int16_t>();
  if (!CheckServedTable(in, table)) return;
  if (position < 0 || position >= TableState(table)->selectionCount) return (void)ServerReplyStatus(kBadRequestData);
  RemoveSelectionPosition(table, position);
  ServerReplyStatus(0);
}

// Table -> its record count, asked again after arrays made records of it.
void RecordCountAfterArrays(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  ServerReplyLong(TransactionAwareRecordCount(table));
}

// Last first, so that positions not yet reached keep their records.
void DeleteSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  if (!Installed<EngineSecurityServices>().mayDeleteRecords(table))
    return (void)ServerReplyStatus(kEngineTableNotAvailable);
  int16_t status = 0;
  for (int32_t pos = TableState(table)->selectionCount - 1; pos >= 0; --pos) {
    const int32_t record = SelectionGetRecord(pos, table);
    if (record >= 0 && !DeleteRecord(table, record, false, false) && status == 0)
      status = PendingEngineError() ? PendingEngineError() : int16_t(kRecordLockedElsewhere);
  }
  SelectionSetCount(table, 0);
  ServerReplyStatus(status);
}

// 14 bytes per table: table, record count, selection size, change stamp; ended by table 0.
// Each table's record count, selection size and change counter after its number, ended by table 0.
std::vector<uint8_t> SelectionInfoRecords(int16_t first, int16_t last) {
  std::vector<uint8_t> out;
  for (int16_t t = first; t <= last; ++t) {
    if (!Installed<EngineSecurityServices>().tableAvailable(t)) continue;
    const TableSelectionState* s = TableState(t);
    const int32_t values[3] = {TransactionAwareRecordCount(t), s->selectionCount, s->changeCounter};
    const size_t at = out.size();
    out.resize(at + 14);
    std::memcpy(out.data() + at, &t, 2);
    std::memcpy(out.data() + at + 2, values, 12);
  }
  out.resize(out.size() + 2, 0);
  return out;
}

// A table, -1 (or 0) for all; -t - 10 asks for table t with progress: its records follow the
// progress outside the framing, after their 32-bit length.
void SelectionInfo(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t asked = in.Take<int16_t>();
  if (in.Short()) return (void)ServerReplyStatus(kBadRequestData);
  if (asked < -kProgressCodeOffset) {
    const int16_t table = int16_t(-asked - kProgressCodeOffset);
    if (!IsServedTable(table)) return (void)ServerReplyStatus(kBadTable);
    ACadran_Reseau gauge;
    const std::vector<uint8_t> out = SelectionInfoRecords(table, table);
    const int32_t size = int32_t(out.size());
    if (gauge.Close(0) && ServerWriteRaw(&size, 4) == 0) ServerWriteRaw(out.data(), size);
    return;
  }
  int16_t first = asked, last = asked;
  if (asked == kAllTables || asked == 0) {
    first = 1;
    last = int16_t(StructureTableCount());
  } else if (!IsServedTable(asked)) {
    return (void)ServerReplyStatus(kBadTable);
  }
  const std::vector<uint8_t> out = SelectionInfoRecords(first, last);
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

}  // namespace

void InstallSelectionRequestHandlers() {
  SetServerRequestHandler(kRequestSelectAll, SelectAll);
  SetServerRequestHandler(kRequestSelectOne, SelectOne);
  SetServerRequestHandler(kRequestSelectionPage, SelectionPage);
  SetServerRequestHandler(kRequestSetSelectionRecord, SetSelectionRecord);
  SetServerRequestHandler(kRequestKeepSelectionOrdered, KeepOrdered);
  SetServerRequestHandler(kRequestSetSelectionSize, SetSelectionSize);
  SetServerRequestHandler(kRequestReduceSelection, ReduceTo);
  SetServerRequestHandler(kRequestAppendToSelection, Append);
  SetServerRequestHandler(kRequestDeleteSelection, DeleteSelection);
  SetServerRequestHandler(kRequestSelectionInfo, SelectionInfo);
  SetServerRequestHandler(kRequestRemovePosition, RemovePosition);
  SetServerRequestHandler(kRequestRecordCountAfterArrays, RecordCountAfterArrays);
}
