/*
 * Keeps a table of handlers indexed by request code and runs the one for each request, with the
 * request's code, data and reply mark noted in the serving process's record meanwhile.
 */
#include "server/requests/ServerDispatch.h"

#include <array>

#include "app/network/ClientServerProtocol.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestsState.h"

namespace {

std::array<ServerRequestHandler, kLastRequestCode + 1>& Handlers() { return TheServerRequestsState().handlers; }

}  // namespace

void SetServerRequestHandler(int16_t code, ServerRequestHandler handler) {
  if (code >= kFirstRequestCode && code <= kLastRequestCode) Handlers()[size_t(code)] = handler;
}

ServerRequestHandler GetServerRequestHandler(int16_t code) {
  // The code comes from the request head, so the range is tested before the index: a negative one
  // would turn into a huge size_t.
  return code >= kFirstRequestCode && code <= kLastRequestCode ? Handlers()[size_t(code)] : nullptr;
}

void ServerDispatchRequest(int16_t code, const uint8_t* data, int32_t length) {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p) return;
  p->currentCode = code;
  p->currentData = data;
  p->currentLength = length;
  // Set before the handler runs, since a mark still standing afterwards brings the empty final
  // reply.
  p->replyOwed = true;
  const ServerRequestHandler handler = GetServerRequestHandler(code);
  if (!handler || (!p->sessionOpen && !ServedBeforeSession(code))) {
    ServerRefuseRequest(kRequestRefused);
  } else {
    handler(data, length);
    if (p->replyOwed && !p->broken) ServerReply(nullptr, 0, kReplyFinal);
  }
  // The client loop may free a large request's buffer after this returns, so the record must not
  // keep pointing into it.
  p->currentData = nullptr;
  p->currentLength = 0;
}
