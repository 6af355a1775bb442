// The database parameter a client asks of the server: the 12-byte block (set flag, 0, table,
// selector, value) answered with the parameter's 32-bit value by the server's own table. Only a
// user with design access may set one; a parameter the server cannot give is refused (-50).
#include <cstdint>

#include "language/commands/DatabaseParameters.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

void DatabaseParameterRequest(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const uint8_t set = in.Take<uint8_t>();
  const uint8_t zero = in.Take<uint8_t>();
  const int16_t table = in.Take<int16_t>();
  const int32_t selector = in.Take<int32_t>();
  const int32_t value = in.Take<int32_t>();
  if (in.Short() || set > 1 || zero != 0) return (void)ServerReplyStatus(kBadRequestData);
  if (set && !SessionMayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  BeginEngineWork();
  int16_t error = 0;
  const int32_t answer = DoServerDatabaseParameter(table, selector, set != 0, value, &error);
  if (error != 0) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyLong(answer);
}

}  // namespace

void InstallDatabaseParameterRequestHandlers() {
  SetServerRequestHandler(kRequestDatabaseParameter, DatabaseParameterRequest);
}
