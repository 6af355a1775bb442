// WebListenerState: the web listener process as the scheduler sees it: which process listens,
// whether it has a call-back of its own, its stop and serving flags, and the connection the
// scheduler found for it and hands over when it runs the listener. The web server writes the
// listener's part.
#pragma once

#include <cstdint>

struct WebListenerState {
  int16_t process = 0;  // 0 none, -1 while starting
  void* callback = nullptr;
  uint8_t stopFlag = 0;
  uint8_t serving = 0;
  uint8_t pending = 0;
  void* pendingCallback = nullptr;
  int32_t pendingWords[4] = {};
  uint8_t handedOver = 0;  // a connection was handed over and is not served yet
  void* handedCallback = nullptr;
  int32_t handedWords[4] = {};
};

extern WebListenerState& gWebListener;
