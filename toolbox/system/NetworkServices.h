// NetworkServices: what the scheduler asks of the client connection: how many network components
// are loaded, their idle work, a web connection waiting for the web listener, their idle routine
// while one is pending or served, the sending of a request to the server, and the server
// connection dialog the call-back shows. The connection installs its own at start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct WebConnectionRequest {
  void* callback;  // not null when a connection request was found
  int32_t words[4];
};

struct NetworkServices {
  int16_t (*componentCount)();
  void (*idle)(int32_t optionWord);
  int16_t (*pollWebConnection)(WebConnectionRequest* request, int32_t processWord);  // 0: found
  void (*idleRoutine)();
  // The reply's handle, or null with the reason in LastMemError.
  TbHandle (*sendServerRequest)(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                int16_t replyTemplate);
  // The server connection dialog, connecting the calling process: true once connected, with the
  // last name chosen and the address reached (zero-terminated, cut to the capacity); false after a
  // cancel, and without a connection layer.
  bool (*askServerConnection)(char* name, char* address, int32_t capacity) = nullptr;
  // True for a moment after the server answered: its clients' next requests are due, and the
  // scheduler passes again instead of sleeping (a sleep and its wake-up cost more than a pass).
  // Without a connection layer, never.
  bool (*keepsAwake)() = nullptr;
};
template <>
const NetworkServices ServiceHook<NetworkServices>::kStandard;

constexpr int16_t kNetNotConnected = -1;

inline int16_t NetworkComponentCount() { return Installed<NetworkServices>().componentCount(); }
inline void NetworkIdle(int32_t optionWord) { Installed<NetworkServices>().idle(optionWord); }
inline int16_t PollWebConnection(WebConnectionRequest* request, int32_t processWord) {
  return Installed<NetworkServices>().pollWebConnection(request, processWord);
}
inline void NetworkIdleRoutine() { Installed<NetworkServices>().idleRoutine(); }
inline bool NetworkKeepsAwake() {
  const auto keeps = Installed<NetworkServices>().keepsAwake;
  return keeps && keeps();
}
inline bool AskServerConnectionDialog(char* name, char* address, int32_t capacity) {
  const auto ask = Installed<NetworkServices>().askServerConnection;
  return ask && ask(name, address, capacity);
}
inline TbHandle SendServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                  int16_t replyTemplate) {
  return Installed<NetworkServices>().sendServerRequest(code, block, length, dataTemplate, replyTemplate);
}
