// The request that adds a table to the structure from field descriptions: the 16-bit field count,
// that many 66-byte descriptions, then the table's 32-byte name (length-prefixed; empty or absent:
// the default name). Only a user with design access may change the structure; the count is
// checked against the bytes that came before anything is copied, and the engine checks each
// description again. The reply is the new table's number.
#include <cstring>
#include <vector>

#include "server/engine/TableFromFields.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerSessionServices.h"
#include "toolbox/system/ClientServerProtocol.h"

namespace {

constexpr int32_t kTableNameBytes = 32;

bool MayChangeStructure() {
  const ServerProcessRecord* p = CurrentServerProcess();
  return p && p->sessionOpen && SessionMayChangeDesign(p->user);
}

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
  if (!MayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  BeginEngineWork();
  int16_t table = 0;
  const int16_t err = CreateTableFromFields(fields.data(), count, name, &table);
  if (err != 0) return (void)ServerReplyStatus(err);
  ServerReplyWord(table);
}

}  // namespace

void InstallTableRequestHandlers() { SetServerRequestHandler(kRequestCreateTable, CreateTableRequest); }
