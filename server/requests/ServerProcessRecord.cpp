/*
 * Keeps one record per client process in a map keyed by process number, which lives in the shared
 * request state. Looking up a process without a record gives null, and the functions that cover
 * several clients walk the map in ascending number order.
 */
#include "server/requests/ServerProcessRecord.h"

#include "server/requests/ServerRequestsState.h"

#include "app/network/ClientServerProtocol.h"

#include <map>
#include <memory>

#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/RegisteredClients.h"

namespace {

std::map<int16_t, std::unique_ptr<ServerProcessRecord>>& Records() { return TheServerRequestsState().processRecords; }

}  // namespace

ServerProcessRecord* ServerProcessOf(int16_t process) {
  const auto found = Records().find(process);
  return found == Records().end() ? nullptr : found->second.get();
}

ServerProcessRecord* CurrentServerProcess() { return ServerProcessOf(CurrentProcessNumber()); }

ServerProcessRecord& NewServerProcessRecord(int16_t process) {
  auto& slot = Records()[process];
  // A record left under the same number is destroyed here, so pointers to it must not be kept.
  slot = std::make_unique<ServerProcessRecord>();
  slot->number = process;
  slot->arrival = ++TheServerRequestsState().connectionsAccepted;
  return *slot;
}

// A client's registration for calls ends with its connection.
void ForgetServerProcessRecord(int16_t process) {
  WithdrawClient(process);
  Records().erase(process);
}

std::vector<int16_t> ServerClientProcesses() {
  std::vector<int16_t> numbers;
  for (const auto& [n, r] : Records()) numbers.push_back(n);
  return numbers;
}

size_t HeldRequestBytesBeyond(size_t allowance) {
  size_t held = 0;
  // Capacity counts, not size: with an allowance of 100, buffers of 150 and 80 bytes give 50.
  for (const auto& [n, r] : Records())
    if (r->requestData.capacity() > allowance) held += r->requestData.capacity() - allowance;
  return held;
}

// An idle client's process is woken to send the shut-down notice at once.
void QueueNoticeForClients(int16_t status, const std::vector<uint8_t>& data, int16_t except) {
  for (auto& [n, r] : Records()) {
    if (n == except) continue;
    r->notices.Add(status, data);
    // Only a process asleep between requests has its wait cleared; one in the middle of a request
    // keeps it and finds the notice queued.
    if (status == kReplyShutDownNotice && r->waitingForRequest) r->dataWait = 0;
  }
}
