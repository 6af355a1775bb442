#include "toolbox/system/NetworkServices.h"

#include "toolbox/values/MemoryHandles.h"

namespace {

// Without a connection: no component is loaded, no web connection waits, and a request is not sent.
int16_t NoComponents() { return 0; }
void NoIdleWork(int32_t) {}
int16_t NoWebConnection(WebConnectionRequest*, int32_t) { return -1; }
void NoIdleRoutine() {}
TbHandle NotConnected(int16_t, const void*, int32_t, int16_t, int16_t) {
  LastMemError = kNetNotConnected;
  return nullptr;
}

}  // namespace

template <>
const NetworkServices ServiceHook<NetworkServices>::kStandard = {
    .componentCount = NoComponents,
    .idle = NoIdleWork,
    .pollWebConnection = NoWebConnection,
    .idleRoutine = NoIdleRoutine,
    .sendServerRequest = NotConnected,
};
