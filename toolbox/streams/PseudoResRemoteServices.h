// PseudoResRemoteServices: what a mirror of a server's pseudo-resource file asks of the client
// connection: a request sent on the calling process's connection and its reply, the connection's
// error, bytes that follow a reply, whether the server's byte order differs, the tick of the last
// exchange, and a yield while another process fetches the same resource. The connection installs
// its own at start-up; without it there is no server, and every request answers nothing with
// the lost-connection error.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct PseudoResRemoteServices {
  // The reply's data as a new handle the caller frees, or null.
  TbHandle (*sendRequest)(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                          int16_t replyTemplate);
  int16_t (*lastRequestError)();  // 0 when the last request was done
  int16_t (*receiveFromServer)(void* buffer, int32_t count);
  bool (*serverOrderDiffers)();
  uint32_t (*lastExchangeTick)();
  void (*yield)();
};

template <>
const PseudoResRemoteServices ServiceHook<PseudoResRemoteServices>::kStandard;
