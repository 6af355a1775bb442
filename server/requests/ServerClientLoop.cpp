#include "server/requests/ServerClientLoop.h"

#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "platform/porting/TbTime.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/VRequestLogger.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return !e || e->endMark;
}

// The first byte of a head, waited for without a time-out (a client may stay idle for long): the
// process sleeps in an I/O wait of the scheduler until its connection has data.
bool WaitForFirstByte(ServerProcessRecord& p, uint8_t* byte) {
  ProcessEntry* self = ProcessTableEntry(CurrentProcessNumber());
  for (;;) {
    if (AskedToEnd()) return false;
    NetParamBlock b;
    b.operation = kNetReceive;
    b.connection = p.connection;
    b.data = byte;
    b.length = -1;
    const int32_t r = NetComponentCall(&b, p.component);
    if (r == 0 && b.length == 1) return true;
    if (r != kNetNoDataYet) return false;
    if (NetWatchConnection(p.component, p.connection, &p.dataWait) != 0) return false;
    self->ioWait = &p.dataWait;
    YieldToScheduler();
    self = ProcessTableEntry(CurrentProcessNumber());
    self->ioWait = nullptr;
  }
}

}  // namespace

void ServerClientLoop() {
  ServerProcessRecord* p = CurrentServerProcess();
  if (!p) return;
  p->lastRequestTick = TbTickCount();
  std::vector<uint8_t> data;
  while (!p->broken) {
    uint8_t head[kHeadBytes];
    if (!WaitForFirstByte(*p, head) || NetReceiveBytes(p->component, p->connection, head + 1, kHeadBytes - 1) != 0)
      break;
    const WireHead h = ReadHead(head, false);
    if (h.length < 0 || h.length > kMaxRequestBytes) {
      ServerRefuseRequest(kRequestTooLong);
      break;
    }
    data.resize(size_t(h.length));
    if (NetReceiveBytes(p->component, p->connection, data.data(), h.length) != 0) break;
    XorWithSessionKey(data.data(), h.length, p->sessionKey, false);
    const uint32_t start = TbTickCount();
    p->lastRequestTick = start;
    p->bytesOut = 0;
    ++p->requestCount;
    ServerDispatchRequest(h.word, data.data(), h.length);
    VRequestLogger::Get().Log(p->number, p->user, p->peer, h.word, kHeadBytes + h.length, p->bytesOut, start,
                              TbTickCount(), p->lastStatus);
    if (data.capacity() > 1 << 20) std::vector<uint8_t>().swap(data);
  }
}
