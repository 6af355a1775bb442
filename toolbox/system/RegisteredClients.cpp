/*
 * Keeps the list of client registrations in the system state, each holding a queue of calls.
 * Queuing a call matches its target name against the registrations and appends one shared,
 * numbered record to every match; taking a call copies the front record out and drops that
 * client's share.
 */
#include "toolbox/system/RegisteredClients.h"
#include "toolbox/system/SystemState.h"

#include <cstring>
#include <deque>

#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ServerCallRecord.h"

namespace {

std::vector<ClientRegistration>& Registrations() {
  return CurrentSystemState().tables.clients;
}

int32_t& CallCounter() {
  return CurrentSystemState().tables.clientCallCounter;
}

void CopyName(unsigned char* to, const unsigned char* from) {
  // A null name or one longer than 31 bytes becomes empty, and the cleared tail lets all 32 bytes
  // be copied later.
  const uint8_t n = from && from[0] <= 31 ? from[0] : 0;
  std::memset(to, 0, 32);
  to[0] = n;
  if (n) std::memcpy(to + 1, from + 1, n);
}

}  // namespace

bool RegisterClient(int16_t process, const unsigned char* owner, const unsigned char* name) {
  if (!name || name[0] == 0 || name[0] > 31) return false;
  // The name is checked first, so a refused one leaves the old registration alone; withdrawing
  // also discards the calls still waiting there.
  WithdrawClient(process);
  ClientRegistration r;
  r.process = process;
  CopyName(r.owner, owner);
  CopyName(r.name, name);
  Registrations().push_back(std::move(r));
  return true;
}

void WithdrawClient(int16_t process) {
  auto& all = Registrations();
  for (auto it = all.begin(); it != all.end();) it = it->process == process ? all.erase(it) : it + 1;
}

bool ClientIsRegistered(int16_t process) {
  for (const ClientRegistration& r : Registrations())
    if (r.process == process) return true;
  return false;
}

std::vector<RegisteredClientEntry> RegisteredClientList() {
  std::vector<RegisteredClientEntry> list;
  for (const ClientRegistration& r : Registrations()) {
    RegisteredClientEntry e;
    std::memcpy(e.name, r.name, 32);
    e.waitingCalls = int32_t(r.calls.size());
    list.push_back(e);
  }
  return list;
}

int32_t QueueClientCall(std::vector<uint8_t> call) {
  if (call.size() < size_t(kServerCallRecordBytes) || call[kCallTargetName] > 31) return 0;
  const unsigned char* target = call.data() + kCallTargetName;
  std::vector<ClientRegistration*> targets;
  for (ClientRegistration& r : Registrations()) {
    if (CompareNames(r.name, target) != 0) continue;
    // One full queue refuses the call for all: nothing has been queued or numbered yet, so no
    // client gets it alone.
    if (r.calls.size() >= size_t(kMaxWaitingCalls)) return -1;
    targets.push_back(&r);
  }
  if (targets.empty()) return 0;
  const int32_t number = ++CallCounter();
  // The number must go in before the record is moved into shared, constant storage.
  std::memcpy(call.data() + kCallNumber, &number, 4);
  const SharedClientCall shared = std::make_shared<const std::vector<uint8_t>>(std::move(call));
  for (ClientRegistration* r : targets) r->calls.push_back(shared);
  return int32_t(targets.size());
}

bool TakeClientCall(int16_t process, std::vector<uint8_t>* call) {
  for (ClientRegistration& r : Registrations()) {
    if (r.process != process || r.calls.empty()) continue;
    *call = *r.calls.front();
    r.calls.pop_front();
    return true;
  }
  return false;
}

void ForgetRegisteredClients() { Registrations().clear(); }
