// NetworkComponents: the client connection's loaded network components and its request sender.
// Components register themselves; the scheduler reaches them through the connection's network
// services (idle work, web-connection polling, their idle routine) and sends requests through the
// sender. With no component the network is quiet; with no sender a request is not sent.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/system/NetworkServices.h"

struct NetworkComponent {
  void (*idle)(int32_t optionWord);
  int16_t (*pollWebConnection)(WebConnectionRequest* request, int32_t processWord);  // 0: found
  void (*idleRoutine)();
  bool (*keepsAwake)() = nullptr;  // work is under way that the program's thread should not sleep through
};

void RegisterNetworkComponent(const NetworkComponent* component);
void UnregisterNetworkComponent(const NetworkComponent* component);

// The request sender of the connection; without one a request answers null and LastMemError holds
// kNetNotConnected.
using ServerRequestSender = TbHandle (*)(int16_t code, const void* block, int32_t length,
                                         int16_t dataTemplate, int16_t replyTemplate);
void SetServerRequestSender(ServerRequestSender sender);

// The network services over the registered components and the sender.
const NetworkServices& NetworkComponentServices();
