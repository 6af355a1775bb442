// The requests that add a table to the structure. From the designer's new table: the table's
// rectangle in the structure window (top, left, bottom, right), the table made without fields under
// its default name. From field descriptions: the 16-bit field count,
// that many 66-byte descriptions, then the table's 32-byte name (length-prefixed; empty or absent:
// the default name). Only a user with design access may change the structure; the count is
// checked against the bytes that came before anything is copied, and the engine checks each
// description again. Each answers the new table's number.
#include <cstring>
#include <vector>

#include "server/engine/EngineCodes.h"
#include "server/engine/TableCreation.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/values/StructureCounts.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kTableNameBytes = 32;
constexpr int32_t kDefinitionBox = 14;  // the table's box in its definition: top, left, bottom, right

void CreateTableRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t count = in.Take<int16_t>();
  if (in.Short() || count < 0 || int64_t(count) * kFieldDescriptionSize > in.Remaining())
    return (void)ServerReplyStatus(kBadRequestData);
  std::vector<uint8_t> fields(in.Rest(), in.Rest() + int32_t(count) * kFieldDescriptionSize);
  in.Skip(int32_t(count) * kFieldDescriptionSize);
  unsigned char name[kTableNameBytes] = {};
  if (in.Remaining() > 0) {
    if (in.Remaining() < kTableNameBytes || in.Rest()[0] > kTableNameBytes - 1)
      return (void)ServerReplyStatus(kBadRequestData);
    std::memcpy(name, in.Rest(), size_t(kTableNameBytes));
  }
  if (!SessionMayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  BeginEngineWork();
  int16_t table = 0;
  const int16_t err = CreateTableFromFields(fields.data(), count, name, &table);
  if (err != 0) return (void)ServerReplyStatus(err);
  ServerReplyWord(table);
}

// A table without fields in the structure window's rectangle (top, left, bottom, right), under its
// default name; the designer names it and adds its fields afterwards.
void CreateTableAtRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t box[4];
  for (int16_t& side : box) side = in.Take<int16_t>();
  if (in.Short() || box[0] < 0 || box[1] < 0 || box[2] <= box[0] || box[3] <= box[1])
    return (void)ServerReplyStatus(kBadRequestData);
  if (!SessionMayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  if (StructureTableCount() >= kMaxStructureTables) return (void)ServerReplyStatus(kEngineBadTable);
  BeginEngineWork();
  const int16_t table = NextTableNumber();
  unsigned char name[256];
  DefaultTableName(table, name);
  TbHandle definition = NewTableDefinition(table, box[1], box[0], name);
  if (!definition) return (void)ServerReplyStatus(kEngineNoMemory);
  std::memcpy(*definition + kDefinitionBox, box, sizeof box);
  if (const int16_t err = AddTableDefinition(definition, name)) return (void)ServerReplyStatus(err);
  ServerReplyWord(table);
}

}  // namespace

void InstallTableRequestHandlers() {
  SetServerRequestHandler(kRequestCreateTable, CreateTableRequest);
  SetServerRequestHandler(kRequestCreateTableAt, CreateTableAtRequest);
}
