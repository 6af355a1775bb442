#include "server/requests/ServerClientLoop.h"

#include <algorithm>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "platform/porting/TbTime.h"
#include "server/requests/ClientAdmission.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/VRequestLogger.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

// A request's data is taken in pieces of this size, the buffer growing only with what came, so that
// a head announcing much and followed by little holds little. Each piece must come within the stall
// limit: a peer that stops in the middle of a request gives its buffer back with its connection.
constexpr int32_t kReceivePiece = 256 * 1024;
// Each connection may hold a request of this size of its own; what buffers hold beyond that, all
// connections together, is at most two requests of the largest size. A few peers that announce
// large requests and stall cannot keep the others' small requests (a login) out.
constexpr size_t kOwnRequestBytes = 1 << 20;
constexpr size_t kMaxHeldRequestBytes = 2 * size_t(kMaxRequestBytes);

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return !e || e->endMark;
}

// The first byte of a head. A client with its session may stay idle for long: the process sleeps in
// an I/O wait of the scheduler until its connection has data. One without its session is given only
// the login's idle time, longer once it has asked something. Just after an answer the client is
// still reading it: the process waits first instead of asking a socket that is sure to be empty.
// The process sleeps in an I/O wait of the scheduler until its connection has data (at once when
// bytes were read ahead); false when the connection cannot be watched.
bool SleepUntilData(ServerProcessRecord& p) {
  if (NetWatchConnection(p.component, p.connection, &p.dataWait) != 0) return false;
  if (p.dataWait == 0) return true;
  const int16_t n = CurrentProcessNumber();
  ProcessTableEntry(n)->ioWait = &p.dataWait;
  p.waitingForRequest = true;
  YieldToScheduler();
  p.waitingForRequest = false;
  if (ProcessEntry* self = ProcessTableEntry(n)) self->ioWait = nullptr;
  return true;
}

bool WaitForFirstByte(ServerProcessRecord& p, uint8_t* byte, bool justAnswered) {
  if (!p.sessionOpen) {
    const uint32_t limit = p.requestCount == 0 ? LoginIdleMilliseconds() : kLoginDialogMilliseconds;
    return !AskedToEnd() && NetReceiveBytesWithin(p.component, p.connection, byte, 1, limit) == 0;
  }
  for (bool look = !justAnswered;; look = true) {
    if (AskedToEnd()) return false;
    if (ServerSendShutDownNotice() != 0) return false;
    if (look) {
      NetParamBlock b;
      b.operation = kNetReceive;
      b.connection = p.connection;
      b.data = byte;
      b.length = -1;
      const int32_t r = NetComponentCall(&b, p.component);
      if (r == 0 && b.length == 1) return true;
      if (r != kNetNoDataYet) return false;
    }
    if (!SleepUntilData(p)) return false;
  }
}

int32_t ReceivePiece(ServerProcessRecord& p, void* data, int32_t length) {
  return NetReceiveBytesWithin(p.component, p.connection, data, length, RequestStallMilliseconds());
}

size_t BeyondOwn(size_t capacity) { return capacity > kOwnRequestBytes ? capacity - kOwnRequestBytes : 0; }

enum class Received { kWhole, kOverBudget, kFailed };

// The rest of a request that the buffers cannot hold now, read and let go piece by piece.
bool Discard(ServerProcessRecord& p, int32_t length) {
  uint8_t scrap[16384];
  while (length > 0) {
    const int32_t n = std::min<int32_t>(length, int32_t(sizeof scrap));
    if (ReceivePiece(p, scrap, n) != 0) return false;
    length -= n;
  }
  return true;
}

// The request's data into the process's buffer, grown piece by piece as it arrives and within what
// all connections may hold together.
Received ReceiveRequestData(ServerProcessRecord& p, int32_t length) {
  std::vector<uint8_t>& data = p.requestData;
  data.clear();
  int32_t got = 0;
  while (got < length) {
    const int32_t piece = std::min(length - got, kReceivePiece);
    const size_t needed = size_t(got) + size_t(piece);
    if (needed > data.capacity()) {
      const size_t grown = std::min(std::max(needed, data.capacity() * 2), size_t(length));
      if (HeldRequestBytesBeyond(kOwnRequestBytes) - BeyondOwn(data.capacity()) + BeyondOwn(grown) >
          kMaxHeldRequestBytes) {
        std::vector<uint8_t>().swap(data);
        return Discard(p, length - got) ? Received::kOverBudget : Received::kFailed;
      }
      data.reserve(grown);
    }
    data.resize(needed);
    if (ReceivePiece(p, data.data() + got, piece) != 0) return Received::kFailed;
    got += piece;
  }
  return Received::kWhole;
}

int32_t MaxAnnouncedBytes(const ServerProcessRecord& p) {
  return p.sessionOpen ? kMaxRequestBytes : kMaxRequestBytesBeforeSession;
}

}  // namespace

void ServerClientLoop() {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p) return;
  p->lastRequestTick = TbTickCount();
  for (bool answered = false; !p->broken; answered = true) {
    uint8_t head[kHeadBytes];
    if (!WaitForFirstByte(*p, head, answered) || ReceivePiece(*p, head + 1, kHeadBytes - 1) != 0) break;
    const WireHead h = ReadHead(head, false);
    if (h.length < 0 || h.length > MaxAnnouncedBytes(*p)) {
      ServerRefuseRequest(kRequestTooLong);
      break;
    }
    const Received received = ReceiveRequestData(*p, h.length);
    if (received == Received::kFailed) break;
    if (received == Received::kOverBudget) {
      ServerRefuseRequest(kServerCannotAcceptNow);
      continue;
    }
    std::vector<uint8_t>& data = p->requestData;
    XorWithSessionKey(data.data(), h.length, p->sessionKey, false);
    const uint32_t start = TbTickCount();
    p->lastRequestTick = start;
    p->bytesOut = 0;
    ++p->requestCount;
    ServerDispatchRequest(h.word, data.data(), h.length);
    VRequestLogger::Get().Log(p->number, p->user, p->peer, h.word, kHeadBytes + h.length, p->bytesOut, start,
                              TbTickCount(), p->lastStatus);
    if (data.capacity() > kOwnRequestBytes) std::vector<uint8_t>().swap(data);
  }
}
