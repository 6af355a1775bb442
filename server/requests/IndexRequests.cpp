// The requests that change the structure's indexes: a field's index built (the table, the field's
// code, a zero word, the fill value plus 1 or 0; the reply is the index's number, which the client's
// structure keeps for the field), an index deleted (its number), and the path of a field whose index
// is about to change. A field code or index number below -10 asks not to wait for
// the work: the reply comes when it is done in both forms. Only a user with design access may change
// an index; the table, the field, its type and the index number are checked before the engine works.
#include <cstdint>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/IndexBuilding.h"
#include "server/index/IndexKeys.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int16_t kNoWaitOffset = 10;  // code -n - 10 stands for n without waiting
constexpr int16_t kMostFillValue = 100;
constexpr uint8_t kPathIndexChange = 3;
constexpr int32_t kPathWords = (kFieldPathBytes - 2) / 2;

// n, or -n - 10; 0 for anything else.
int16_t DecodeCode(int16_t code) {
  if (code >= 1) return code;
  if (code <= -kNoWaitOffset - 1) return int16_t(-code - kNoWaitOffset);
  return 0;
}

TbHandle FieldsOf(int16_t table) {
  TableRuntime* r = Runtime(table);
  return r ? r->fieldList : nullptr;
}

bool MayChangeIndexes() {
  if (SessionMayChangeStructure()) return true;
  ServerReplyStatus(kNoDesignAccess);
  return false;
}

void BuildIndexRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t table = in.Take<int16_t>();
  const int16_t field = DecodeCode(in.Take<int16_t>());
  const int16_t zero = in.Take<int16_t>();
  const int16_t fill = in.Take<int16_t>();
  if (in.Short() || zero != 0 || fill < 0 || fill > kMostFillValue + 1) return (void)ServerReplyStatus(kBadRequestData);
  if (!CheckServedTable(in, table) || !MayChangeIndexes()) return;
  TbHandle fields = FieldsOf(table);
  if (!fields || field < 1 || field > DescriptorFieldCount(fields) || !IsIndexKeyType(FieldType(fields, field)))
    return (void)ServerReplyStatus(kBadRequestData);
  if (const int16_t err = BuildFieldIndex(table, field)) return (void)ServerReplyStatus(err);
  ServerReplyWord(FieldWord(FieldsOf(table), field, kFieldEntryIndex));
}

void DeleteIndexRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t index = DecodeCode(in.Take<int16_t>());
  if (in.Short() || index < 1) return (void)ServerReplyStatus(kBadRequestData);
  if (!MayChangeIndexes()) return;
  for (int16_t table = 1; table <= TableCount(); ++table) {
    TbHandle fields = IsServedTable(table) ? FieldsOf(table) : nullptr;
    for (int16_t f = 1; fields && f <= DescriptorFieldCount(fields); ++f) {
      if (FieldType(fields, f) == kFieldSubtable || FieldWord(fields, f, kFieldEntryIndex) != index) continue;
      if (!CheckServedTable(in, table)) return;
      return (void)ServerReplyStatus(DropFieldIndex(table, f));
    }
  }
  ServerReplyStatus(kBadRequestData);  // no field of the structure has that index
}

// The path: the operation, a zero byte, the field (or the subtable field) of the table, the table,
// the subtable levels below it, then the subtable fields and last the field itself.
void IndexChangeRequest(const uint8_t* data, int32_t length) {
  if (length != kFieldPathBytes || data[0] != kPathIndexChange || data[1] != 0)
    return (void)ServerReplyStatus(kBadRequestData);
  RequestData in(data + 2, length - 2);
  int16_t field = in.Take<int16_t>();
  const int16_t table = in.Take<int16_t>();
  const int16_t levels = in.Take<int16_t>();
  if (levels < 0 || levels > kPathWords - 3) return (void)ServerReplyStatus(kBadRequestData);
  if (!CheckServedTable(in, table) || !MayChangeIndexes()) return;
  TbHandle fields = FieldsOf(table);
  for (int16_t level = 0; fields && level <= levels; ++level) {
    if (field < 1 || field > DescriptorFieldCount(fields)) break;
    if (level == levels) return (void)ServerReplyStatus(0);
    if (FieldType(fields, field) != kFieldSubtable) break;
    fields = DescriptorSubtable(fields, field);
    field = in.Take<int16_t>();
  }
  ServerReplyStatus(kBadRequestData);
}

}  // namespace

void InstallIndexRequestHandlers() {
  SetServerRequestHandler(kRequestBuildFieldIndex, BuildIndexRequest);
  SetServerRequestHandler(kRequestDeleteIndex, DeleteIndexRequest);
  SetServerRequestHandler(kRequestIndexChangeNotice, IndexChangeRequest);
}
