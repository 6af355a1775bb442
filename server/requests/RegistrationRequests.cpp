// The clients registered to run calls: registration and withdrawal under a name, the list of
// registered clients, a call queued for the clients of a name and the poll that hands a client its
// oldest waiting call. A call is checked before it is queued (names, count, every parameter read
// within the request); the bytes the sender does not set are cleared and the server numbers it.
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/RegisteredClients.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

bool ValidName(const uint8_t* at) { return at[0] <= 31; }

void Register(const uint8_t* data, int32_t length) {
  if (length < kRegistrationBlockBytes || !ValidName(data) || !ValidName(data + 32))
    return (void)ServerReplyStatus(kBadRequestData);
  if (!RegisterClient(CurrentServerProcess()->number, data, data + 32)) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(0);
}

void Withdraw(const uint8_t*, int32_t) {
  WithdrawClient(CurrentServerProcess()->number);
  ServerReplyStatus(0);
}

void List(const uint8_t*, int32_t) {
  const std::vector<RegisteredClientEntry> list = RegisteredClientList();
  std::vector<uint8_t> reply(2 + list.size() * size_t(kRegisteredClientEntryBytes), 0);
  const int16_t count = int16_t(list.size());
  std::memcpy(reply.data(), &count, 2);
  uint8_t* at = reply.data() + 2;
  for (const RegisteredClientEntry& e : list) {
    std::memcpy(at, e.name, 32);
    std::memcpy(at + 32, &e.waitingCalls, 4);
    at += kRegisteredClientEntryBytes;
  }
  ServerReply(reply.data(), int32_t(reply.size()), kReplyFinal);
}

// A call record and its parameters as they must be to be queued: a method and a target name, a
// parameter count the bytes can hold, and parameters that read whole to the end.
bool WellFormedCall(const uint8_t* data, int32_t length) {
  if (length < kServerCallRecordBytes) return false;
  if (data[kCallMethodName] == 0 || !ValidName(data + kCallMethodName) || data[kCallTargetName] == 0 ||
      !ValidName(data + kCallTargetName))
    return false;
  int16_t count;
  std::memcpy(&count, data + kCallParameterCount, 2);
  const int32_t rest = length - kServerCallRecordBytes;
  if (count < 0 || int64_t(count) * kVariableRecordSize > rest) return false;
  if (count == 0) return rest == 0;
  TbHandle copy = TbNewHandle(rest);
  if (!copy) return false;
  std::memcpy(*copy, data + kServerCallRecordBytes, size_t(rest));
  ByteBuffer in;
  InitReadBuffer(&in, false, copy);
  bool whole = true;
  for (int16_t i = 0; i < count && whole; ++i) {
    VariableRecord record;
    LangValue value;
    whole = ReadBufferVariable(&in, &record, &value) == 0;
    DisposeValue(value);
  }
  whole = whole && ReadBufferRemaining(&in) == 0;
  TbDisposeHandle(copy);
  return whole;
}

void Queue(const uint8_t* data, int32_t length) {
  if (!WellFormedCall(data, length)) return (void)ServerReplyStatus(kBadRequestData);
  std::vector<uint8_t> call(data, data + length);
  std::memset(call.data() + 64, 0, 64);
  if (QueueClientCall(std::move(call)) < 0) return (void)ServerReplyStatus(kServerCannotAcceptNow);
  ServerReplyStatus(0);
}

void Poll(const uint8_t*, int32_t) {
  std::vector<uint8_t> call;
  if (!TakeClientCall(CurrentServerProcess()->number, &call)) return (void)ServerReplyStatus(0);
  ServerReply(call.data(), int32_t(call.size()), kReplyFinal);
}

}  // namespace

void InstallRegistrationRequestHandlers() {
  SetServerRequestHandler(kRequestRegisterClient, Register);
  SetServerRequestHandler(kRequestWithdrawClient, Withdraw);
  SetServerRequestHandler(kRequestRegisteredClients, List);
  SetServerRequestHandler(kRequestQueueClientCall, Queue);
  SetServerRequestHandler(kRequestPollClientCall, Poll);
}
