// NetworkServices: what the scheduler needs of the client connection: the loaded network
// components (idle work, web-connection polling, their idle routine), the activity table the
// components raise, the depth of component calls, and the request sender. Components register
// themselves; with none, the network is quiet.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct WebConnectionRequest {
  void* callback;  // not null when a connection request was found
  int32_t words[4];
};

struct NetworkComponent {
  void (*idle)(int32_t optionWord);
  int16_t (*pollWebConnection)(WebConnectionRequest* request, int32_t processWord);  // 0: found
  void (*idleRoutine)();
};

void RegisterNetworkComponent(const NetworkComponent* component);
void UnregisterNetworkComponent(const NetworkComponent* component);
int16_t NetworkComponentCount();
void NetworkIdle(int32_t optionWord);
int16_t PollWebConnection(WebConnectionRequest* request, int32_t processWord);
void NetworkIdleRoutine();

constexpr int kNetworkActivitySlots = 60;
extern uint32_t NetworkActivityTable[kNetworkActivitySlots];  // by tick modulo 60
extern int16_t NetworkCallDepth;
extern int32_t NetworkOptionWord;
extern int32_t NetworkOpenConnections;
using NetworkHookProc = void (*)();
extern NetworkHookProc NetworkHook;  // replaces the web-connection work when installed
void NoteNetworkActivity();  // counts one unit in the slot of the current tick

// How long the request in flight has waited for its reply, kept by the request sender.
extern int32_t gRequestElapsedTicks;

// The request sender of the connection; without a server connection it answers null and
// LastMemError holds kNetNotConnected.
using ServerRequestSender = TbHandle (*)(int16_t code, const void* block, int32_t length,
                                         int16_t dataTemplate, int16_t replyTemplate);
void SetServerRequestSender(ServerRequestSender sender);
TbHandle SendServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                           int16_t replyTemplate);
constexpr int16_t kNetNotConnected = -1;
