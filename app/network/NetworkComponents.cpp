/*
 * Keeps the registered components and the request sender in the shared network state and puts one
 * table of functions in front of them. The table's entries walk the components in registration
 * order and pass over a hook left null. The list holds bare pointers and is walked live, so a
 * component must outlive its registration, and a hook must not register or unregister one.
 */
#include "app/network/NetworkComponents.h"

#include <algorithm>
#include <vector>

#include "app/network/NetworkState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

std::vector<const NetworkComponent*>& Components() { return TheNetworkState().components; }

int16_t ComponentCount() { return int16_t(Components().size()); }

void IdleComponents(int32_t optionWord) {
  for (const NetworkComponent* c : Components())
    if (c->idle) c->idle(optionWord);
}

int16_t PollComponents(WebConnectionRequest* request, int32_t processWord) {
  for (const NetworkComponent* c : Components()) {
    // The callback is looked at after the poll, so the component may fill it in; a 0 without a
    // callback moves on to the next component.
    if (c->pollWebConnection && c->pollWebConnection(request, processWord) == 0 && request->callback) return 0;
  }
  return -1;
}

void RunIdleRoutines() {
  for (const NetworkComponent* c : Components())
    if (c->idleRoutine) c->idleRoutine();
}

bool AnyKeepsAwake() {
  for (const NetworkComponent* c : Components())
    if (c->keepsAwake && c->keepsAwake()) return true;
  return false;
}

TbHandle SendThroughSender(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                           int16_t replyTemplate) {
  if (!TheNetworkState().sender) {
    LastMemError = kNetNotConnected;
    return nullptr;
  }
  return TheNetworkState().sender(code, block, length, dataTemplate, replyTemplate);
}

}  // namespace

void RegisterNetworkComponent(const NetworkComponent* component) {
  // A second registration would run the component's hooks twice in each pass.
  if (component && std::find(Components().begin(), Components().end(), component) == Components().end())
    Components().push_back(component);
}

void UnregisterNetworkComponent(const NetworkComponent* component) {
  auto& c = Components();
  c.erase(std::remove(c.begin(), c.end(), component), c.end());
}

void SetServerRequestSender(ServerRequestSender sender) { TheNetworkState().sender = sender; }

const NetworkServices& NetworkComponentServices() {
  // Built once; the entries look up the list and sender at each call, so later changes show
  // through a reference already held.
  static const NetworkServices services{
      .componentCount = ComponentCount,
      .idle = IdleComponents,
      .pollWebConnection = PollComponents,
      .idleRoutine = RunIdleRoutines,
      .sendServerRequest = SendThroughSender,
      .keepsAwake = AnyKeepsAwake,
  };
  return services;
}
