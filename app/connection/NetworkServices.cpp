/*
 * Keeps the list of network components and the one request sender, and passes the scheduler's
 * calls on to them. The list holds borrowed pointers, so a component must stay alive until it is
 * unregistered. Idle calls reach the components in the order they registered, and null slots are
 * skipped.
 */
#include "app/connection/NetworkServices.h"

#include <algorithm>
#include <vector>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbTime.h"

uint32_t NetworkActivityTable[kNetworkActivitySlots] = {};
int16_t NetworkCallDepth = 0;
int32_t NetworkOptionWord = 0;
int32_t NetworkOpenConnections = 0;
NetworkHookProc NetworkHook = nullptr;
int32_t gRequestElapsedTicks = 0;

namespace {

std::vector<const NetworkComponent*>& Components() {
  static std::vector<const NetworkComponent*> components;
  return components;
}

ServerRequestSender gSender = nullptr;

}  // namespace

void RegisterNetworkComponent(const NetworkComponent* component) {
  // A component registered twice would get its idle work twice, so null and duplicates are
  // ignored.
  if (component && std::find(Components().begin(), Components().end(), component) == Components().end())
    Components().push_back(component);
}

void UnregisterNetworkComponent(const NetworkComponent* component) {
  auto& c = Components();
  c.erase(std::remove(c.begin(), c.end(), component), c.end());
}

int16_t NetworkComponentCount() { return int16_t(Components().size()); }

void NetworkIdle(int32_t optionWord) {
  for (const NetworkComponent* c : Components())
    if (c->idle) c->idle(optionWord);
}

int16_t PollWebConnection(WebConnectionRequest* request, int32_t processWord) {
  for (const NetworkComponent* c : Components()) {
    // The first component that answers 0 and also sets the callback ends the search; a 0 without a
    // callback does not count as found.
    if (c->pollWebConnection && c->pollWebConnection(request, processWord) == 0 && request->callback) return 0;
  }
  return -1;
}

void NetworkIdleRoutine() {
  for (const NetworkComponent* c : Components())
    if (c->idleRoutine) c->idleRoutine();
}

// Tick 125 counts in slot 125 % 60 = 5; slots are not cleared here, so counts add up from one
// round to the next.
void NoteNetworkActivity() { ++NetworkActivityTable[TbTickCount() % kNetworkActivitySlots]; }

void SetServerRequestSender(ServerRequestSender sender) { gSender = sender; }

TbHandle SendServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                           int16_t replyTemplate) {
  if (!gSender) {
    LastMemError = kNetNotConnected;
    return nullptr;
  }
  return gSender(code, block, length, dataTemplate, replyTemplate);
}
