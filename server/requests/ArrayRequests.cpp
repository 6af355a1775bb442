// The array requests: the field values of a range of the selection gathered into arrays (one array
// value per field), arrays written into the selection's records (new records for the elements
// beyond it), a selection, named selection or set made from record numbers, and the record numbers
// of a selection or of a named selection. Every count is bounded by the bytes that remain, every
// field and record number checked against the structure, and the rights checked by the engine.
#include <cstring>
#include <vector>

#include "language/core/ArrayValues.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/SelectionArrays.h"
#include "server/engine/Selections.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/ServerRequestHandlers.h"
#include "language/core/TableDescriptors.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kPairBytes = 8;
constexpr int32_t kLineHeadBytes = 4;
constexpr int16_t kLastSelectionKind = 2;

// A field of a served table, 0 standing for the record number.
bool IsColumn(int16_t table, int16_t field) {
  return IsServedTable(table) && field >= 0 && field <= StructureFieldCount(table);
}

bool IsArrayKind(int16_t kind) { return kind >= 0 && kind <= 255 && IsLangArrayType(uint8_t(kind)) && kind != kLang2DArray; }

// Each element makes or changes a record: an array whose count its bytes do not carry (kinds whose
// form holds only the count, strings of no width) would have a few bytes make millions of records.
// The least an element takes is a bit, as booleans do.
bool CarriedByItsBytes(const LangValue& array, int32_t bytes) {
  return int64_t(array.array.count) + 1 <= int64_t(bytes) * 8;
}

void DisposeArrays(std::vector<LangValue>& arrays) {
  for (LangValue& a : arrays) DisposeValue(a);
}

// First and last positions, the table, the pair count, per pair the field, its table, the array
// kind and the string width less one -> per pair one array value.
void FieldsToArrays(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int32_t first = in.Take<int32_t>();
  const int32_t last = in.Take<int32_t>();
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t pairs = in.Take<int16_t>();
  if (in.Short() || pairs < 1 || int64_t(pairs) * kPairBytes > in.Remaining())
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<LangValue> arrays(static_cast<size_t>(pairs));
  std::vector<ArrayColumn> columns;
  for (int16_t i = 0; i < pairs; ++i) {
    const int16_t field = in.Take<int16_t>(), of = in.Take<int16_t>(), kind = in.Take<int16_t>();
    const int16_t width = in.Take<int16_t>();
    if (!IsColumn(of, field) || !IsArrayKind(kind) || width < 0 || width > 254 ||
        !DeclareArray(arrays[size_t(i)], kind, 0, true, int16_t(width + 1), true)) {
      DisposeArrays(arrays);
      return (void)ServerReplyStatus(kBadRequestData);
    }
    columns.push_back({field, of, &arrays[size_t(i)]});
  }
  const int16_t status = SelectionRangeToArrays(table, columns, first, last, true);
  ByteBuffer out;
  InitWriteBuffer(&out, false, false);
  for (const LangValue& a : arrays)
    if (status == 0) WriteBufferValue(&out, a);
  DisposeArrays(arrays);
  if (status != 0 || out.error != 0) {
    DisposeWriteBuffer(&out);
    return (void)ServerReplyStatus(status != 0 ? status : out.error);
  }
  ServerReply(GetWriteBufferData(&out), GetWriteBufferPosition(&out), kReplyFinal);
  DisposeWriteBuffer(&out);
}

// Table, the field's index (named by the field) or its negated number, the field type, the array
// kind the client holds, the string width -> the serving process's number (0 here: the values are
// gathered before the reply), the value's length and the array value: of the field's kind, a
// string array of the width when one is asked for with a width.
void FieldValuesToArray(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t named = in.Take<int16_t>();
  const uint8_t type = in.Take<uint8_t>(), arrayKind = in.Take<uint8_t>();
  const int16_t width = in.Take<int16_t>();
  const int16_t field = named < 0 ? int16_t(-named) : named;
  TbHandle d = TableDescriptor(table);
  if (in.Short() || in.Remaining() != 0 || field < 1 || field > StructureFieldCount(table) || FieldType(d, field) != type ||
      type == kFieldPicture || type == kFieldBlob || type == kFieldSubtable || width < 0 || width > 255)
    return (void)ServerReplyStatus(kBadRequestData);
  const bool indexed = (uint16_t(FieldWord(d, field, kFieldEntryFlags)) & kFieldFlagIndexed) != 0;
  if (named > 0 && !indexed) return (void)ServerReplyStatus(kBadRequestData);
  LangValue array;
  const int16_t capacity = arrayKind == kLangStringArray && type == kFieldAlpha ? width : 0;
  if (!DeclareArray(array, type, 0, true, capacity, true)) return (void)ServerReplyStatus(kBadRequestData);
  std::vector<ArrayColumn> columns{{field, table, &array}};
  // The client follows the work with its gauge; the value's length and bytes come after it.
  ACadran_Reseau gauge;
  int16_t status = SelectionRangeToArrays(table, columns, 0, TableState(table)->selectionCount - 1, true);
  if (status == 0 && gauge.Stopped()) status = kOperationStopped;
  ByteBuffer out;
  InitWriteBuffer(&out, false, false);
  if (status == 0) WriteBufferValue(&out, array);
  DisposeValue(array);
  if (status == 0 && out.error != 0) status = out.error;
  if (gauge.Close(status)) {
    const int32_t valueLength = GetWriteBufferPosition(&out);
    ServerWriteRaw(&valueLength, 4);
    ServerWriteRaw(GetWriteBufferData(&out), valueLength);
  }
  DisposeWriteBuffer(&out);
}

// The table, the line count, per line the field and its table followed by the array value -> the
// arrays' elements written into the selection's records, new records beyond it.
void ArraysToRecords(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int16_t lines = in.Take<int16_t>();
  if (in.Short() || lines < 1 || int64_t(lines) * (kLineHeadBytes + 1) > in.Remaining())
    return (void)ServerReplyStatus(kBadRequestData);
  TbHandle copy = TbNewHandle(in.Remaining());
  if (!copy) return (void)ServerReplyStatus(kEngineNoMemory);
  std::memcpy(*copy, in.Rest(), size_t(in.Remaining()));
  ByteBuffer values;
  InitReadBuffer(&values, false, copy);
  std::vector<LangValue> arrays(static_cast<size_t>(lines));
  std::vector<ArrayColumn> columns;
  int16_t status = 0;
  for (int16_t i = 0; i < lines && status == 0; ++i) {
    int16_t error = 0;
    const int16_t field = ReadBufferWord(&values, &error);
    const int16_t of = ReadBufferWord(&values, &error);
    LangValue& a = arrays[size_t(i)];
    const int32_t before = ReadBufferRemaining(&values);
    if (error != 0 || !IsColumn(of, field) || field == 0 || ReadBufferValue(&values, &a) != 0 || !IsArrayKind(a.tag) ||
        !CarriedByItsBytes(a, before - ReadBufferRemaining(&values)))
      status = kBadRequestData;
    else
      columns.push_back({field, of, &a});
  }
  TbDisposeHandle(copy);
  if (status == 0 && ReadBufferRemaining(&values) != 0) status = kBadRequestData;
  if (status == 0) status = ArraysToSelection(table, columns, true);
  DisposeArrays(arrays);
  ServerReplyStatus(status);
}

// The table, a name (empty: the table's selection), the kind (0 the selection, 1 a named selection,
// 2 a set), the count and the record numbers.
void RecordNumbersToSelection(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  unsigned char name[81];
  if (!TakeSelectionName(in, name)) return;
  const int16_t kind = in.Take<int16_t>();
  const int32_t count = in.Take<int32_t>();
  if (in.Short() || kind < 0 || kind > kLastSelectionKind || (kind != 0 && name[0] == 0) || count < 0 ||
      int64_t(count) * 4 != in.Remaining())
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<int32_t> records(static_cast<size_t>(count));
  if (count > 0) std::memcpy(records.data(), in.Rest(), size_t(count) * 4);
  // A record the table holds (a deleted or never used number names none), or one created in the
  // process's transaction.
  const int32_t bound = BitmapBound(table), created = TableState(table)->transactionCreated;
  for (int32_t r : records) {
    int32_t size = 0;
    const bool held = r >= 0 && r < bound && GetRecordAddress(r, table, &size) >= 0;
    if (!held && (r < kTransactionRecordBase || r >= kTransactionRecordBase + created))
      return (void)ServerReplyStatus(kBadRequestData);
  }
  ArrayToSelection(table, name, kind, count, records.data());
  ServerReplyStatus(PendingEngineError());
}

// The table and a name (empty: the table's selection) -> the record numbers in order.
void SelectionRecordNumbers(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  unsigned char name[81];
  if (!TakeSelectionName(in, name)) return;
  TbHandle numbers = SelectionToArray(table, name);
  if (!numbers) return (void)ServerReplyStatus(PendingEngineError() != 0 ? PendingEngineError() : kEngineNoMemory);
  ServerReply(*numbers, TbGetHandleSize(numbers), kReplyFinal);
  DisposeMemHandle(numbers);
}

// Table, first position -> the numbers of the records created in the process's transaction among
// the selection's, up to 64 from the first such one at that place.
void TransactionSelectionPage(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t first = in.Take<int32_t>();
  if (in.Short() || first < 0) return (void)ServerReplyStatus(kBadRequestData);
  const int32_t count = TableState(table)->selectionCount;
  std::vector<int32_t> page;
  int32_t seen = 0;
  for (int32_t pos = 0; pos < count && int32_t(page.size()) < kSelectionPageRecords; ++pos) {
    const int32_t record = SelectionGetRecord(pos, table);
    if (record < kTransactionRecordBase) continue;
    if (seen++ >= first) page.push_back(record);
  }
  ServerReply(page.data(), int32_t(page.size() * 4), kReplyFinal);
}

}  // namespace

void InstallArrayRequestHandlers() {
  SetServerRequestHandler(kRequestFieldsToArrays, FieldsToArrays);
  SetServerRequestHandler(kRequestArraysToSelection, ArraysToRecords);
  SetServerRequestHandler(kRequestFieldValuesToArray, FieldValuesToArray);
  SetServerRequestHandler(kRequestRecordNumbersToSelection, RecordNumbersToSelection);
  SetServerRequestHandler(kRequestSelectionRecordNumbers, SelectionRecordNumbers);
  SetServerRequestHandler(kRequestTransactionSelectionPage, TransactionSelectionPage);
}
