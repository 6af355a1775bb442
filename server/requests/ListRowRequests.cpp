// The rows of a list fetched at once: for a range of positions of a table's selection, each row's
// record numbers (the list's table, then each other table its fields come from, reached through
// the first relation field of the list's table that leads there) and the fields' values, then
// the selection state of every table of the list. Rows past the selection's end carry -1 and
// empty values. The counts are bounded before anything is read and the reply by its limit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Selections.h"
#include "server/engine/Transactions.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

namespace {

struct ListField {
  int16_t table;
  int16_t field;
  uint8_t type;  // the value's type code on the wire
  size_t of;     // its table's place in the row's record numbers
};

// The type code a field's values travel as; 255 for a field the rows cannot carry.
uint8_t WireTypeOf(uint8_t fieldType) {
  switch (fieldType) {
    case kFieldAlpha: return kLangShortString;
    case kFieldReal: return kLangReal;
    case kFieldText: return kLangText;
    case kFieldPicture: return kLangPicture;
    case kFieldDate: return kLangDate;
    case kFieldBoolean: return kLangBoolean;
    case kFieldInteger: return kLangInteger;
    case kFieldLong: return kLangLong;
    case kFieldTime: return kLangTime;
    case kFieldLong8: return kLangLong8;
    case kFieldBlob: return kLangBlob;
    default: return 255;
  }
}

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

void PutBytes(std::vector<uint8_t>& out, const void* bytes, int32_t length) {
  Put(out, length);
  if (length > 0) out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
}

// One value by its type code; a value of another tag (none read) goes as the type's empty value.
void PutValue(std::vector<uint8_t>& out, uint8_t type, const LangValue& v) {
  switch (type) {
    case kLangShortString: {
      const unsigned char* s = v.tag == kLangShortString ? v.string : v.tag == kLangFixedString ? v.fixed.string : nullptr;
      const uint8_t n = s ? s[0] : 0;
      out.push_back(n);
      if (n > 0) out.insert(out.end(), s + 1, s + 1 + n);
      break;
    }
    case kLangReal: Put(out, v.tag == kLangReal ? v.real : 0.0); break;
    case kLangText:
      if (v.tag == kLangText && v.text.handle)
        PutBytes(out, *v.text.handle, std::min<int32_t>(v.text.length, TbGetHandleSize(v.text.handle)));
      else
        PutBytes(out, nullptr, 0);
      break;
    case kLangPicture:
    case kLangBlob:
      if (v.tag == type && v.sized.handle)
        PutBytes(out, *v.sized.handle, TbGetHandleSize(v.sized.handle));
      else
        PutBytes(out, nullptr, 0);
      break;
    case kLangDate: {
      const LangDatePayload d = v.tag == kLangDate ? v.date : LangDatePayload{0, 0, 0};
      Put(out, d.day);
      Put(out, d.month);
      Put(out, d.year);
      break;
    }
    case kLangBoolean: out.push_back(v.tag == kLangBoolean && v.boolean ? 1 : 0); break;
    case kLangInteger: Put(out, v.tag == kLangInteger ? v.integer : int16_t(0)); break;
    case kLangLong:
    case kLangTime: Put(out, v.tag == type ? v.longValue : int32_t(0)); break;
    default: Put(out, v.tag == kLangLong8 ? v.long8 : int64_t(0)); break;
  }
}

// The record of a related table for a record of the list's table, -1 when there is none.
int32_t RelatedRecord(int16_t table, int32_t record, int16_t related) {
  TbHandle d = TableDescriptor(table);
  const int16_t count = DescriptorFieldCount(d);
  for (int16_t f = 1; f <= count && record >= 0; ++f) {
    if (FieldType(d, f) == kFieldSubtable || FieldWord(d, f, kFieldEntryRelatedTable) != related) continue;
    LangValue v;
    if (!RecordFieldValue(table, record, f, &v)) return -1;
    const int32_t found = FirstRecordWithValue(related, FieldWord(d, f, kFieldEntryRelatedField), v);
    DisposeValue(v);
    return found;
  }
  return -1;
}

// Field count, the list's table, the first row (a position from 0), the row count, per field its
// table and number.
void PrefetchRows(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t count = in.Take<int16_t>();
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t first = in.Take<int32_t>();
  const int32_t rows = in.Take<int32_t>();
  if (in.Short() || count < 1 || in.Remaining() != int32_t(count) * 4 || first < 0 || rows < 0 ||
      rows > kMaxPrefetchRows)
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<ListField> fields;
  std::vector<int16_t> tables{table};
  for (int16_t i = 0; i < count; ++i) {
    ListField f{in.Take<int16_t>(), in.Take<int16_t>(), 255, 0};
    if (!IsServedTable(f.table) || !Installed<EngineSecurityServices>().tableAvailable(f.table) || f.field < 1 ||
        f.field > StructureFieldCount(f.table) ||
        (f.type = WireTypeOf(FieldType(TableDescriptor(f.table), f.field))) == 255)
      return (void)ServerReplyStatus(kBadRequestData);
    f.of = size_t(std::find(tables.begin(), tables.end(), f.table) - tables.begin());
    if (f.of == tables.size()) tables.push_back(f.table);
    fields.push_back(f);
  }
  std::vector<uint8_t> out;
  for (const ListField& f : fields) out.push_back(f.type);
  const int32_t size = TableState(table)->selectionCount;
  std::vector<int32_t> records(tables.size());
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t position = first + row;
    records[0] = position < size ? SelectionGetRecord(position, table) : -1;
    for (size_t t = 1; t < tables.size(); ++t) records[t] = RelatedRecord(table, records[0], tables[t]);
    for (int32_t r : records) Put(out, r);
    for (const ListField& f : fields) {
      const int32_t record = records[f.of];
      LangValue v;
      if (record >= 0) RecordFieldValue(f.table, record, f.field, &v);
      PutValue(out, f.type, v);
      DisposeValue(v);
      if (int64_t(out.size()) > kMaxReplyBytes - int64_t(tables.size() + 1) * kPrefetchTableRecordBytes)
        return (void)ServerReplyStatus(kRequestTooLong);
    }
  }
  for (int16_t t : tables) {
    const TableSelectionState* s = TableState(t);
    Put(out, t);
    Put(out, TransactionAwareRecordCount(t));
    Put(out, s->selectionCount);
    Put(out, s->changeCounter);
  }
  Put(out, int16_t(0));
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

}  // namespace

void InstallListRowRequestHandlers() { SetServerRequestHandler(kRequestPrefetchRows, PrefetchRows); }
