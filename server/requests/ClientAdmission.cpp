/*
 * Admits a new connection by two measures: how many from its address still lack a session, then
 * how many descriptors are left. Room is made by asking the longest-waiting process to end, which
 * it does later; the mark on its record keeps it from being counted or picked again. The time
 * limits in force sit in the same shared state.
 */
#include "server/requests/ClientAdmission.h"

#include "app/network/NetComponentCall.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerRequestsState.h"

namespace {

bool WaitsForLogin(const ServerProcessRecord& p) { return !p.sessionOpen && !p.askedToLeave; }

// The connection without its session that came first (of the address, unless any address will do).
ServerProcessRecord* OldestWaiting(uint32_t peer, bool anyAddress) {
  ServerProcessRecord* oldest = nullptr;
  for (int16_t n : ServerClientProcesses()) {
    ServerProcessRecord* p = ServerProcessOf(n);
    if (!p || !WaitsForLogin(*p) || (!anyAddress && p->peer != peer)) continue;
    if (!oldest || p->arrival < oldest->arrival) oldest = p;
  }
  return oldest;
}

int32_t WaitingFrom(uint32_t peer) {
  int32_t count = 0;
  for (int16_t n : ServerClientProcesses())
    if (const ServerProcessRecord* p = ServerProcessOf(n); p && WaitsForLogin(*p) && p->peer == peer) ++count;
  // Connections whose process has not started have no record yet; without them a burst accepted in
  // one run would go uncounted.
  for (const auto& [process, connection] : TheServerRequestsState().waitingConnections)
    if (NetConnectionPeer(connection) == peer) ++count;
  return count;
}

void AskToLeave(ServerProcessRecord& p) {
  p.askedToLeave = true;
  AskProcessToEnd(p.number);
}

}  // namespace

bool AdmitClientConnection(int32_t connection) {
  const uint32_t peer = NetConnectionPeer(connection);
  // The new connection is not counted yet: with 512 waiting, one is asked to leave and the
  // newcomer brings the count back to 512.
  if (WaitingFrom(peer) >= kMostConnectionsBeforeLoginPerAddress) {
    if (ServerProcessRecord* oldest = OldestWaiting(peer, false)) AskToLeave(*oldest);
  }
  if (NetDescriptorsLeft(connection) >= kReservedDescriptors) return true;
  ServerProcessRecord* oldest = OldestWaiting(peer, true);
  // Nobody is left to ask, so no descriptor will come free this way and the newcomer is refused.
  if (!oldest) return false;
  AskToLeave(*oldest);
  return true;
}

void SetConnectionTimeLimits(uint32_t loginIdleMilliseconds, uint32_t requestStallMilliseconds) {
  TheServerRequestsState().loginIdleMilliseconds = loginIdleMilliseconds;
  TheServerRequestsState().requestStallMilliseconds = requestStallMilliseconds;
}

uint32_t LoginIdleMilliseconds() { return TheServerRequestsState().loginIdleMilliseconds; }
uint32_t RequestStallMilliseconds() { return TheServerRequestsState().requestStallMilliseconds; }
