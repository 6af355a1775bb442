// ServerListenerState: the server's listener process as the scheduler sees it, and the current
// process's open file that the server's process context carries. The housekeeping polls the
// listener's network component at each pass for a client connection and hands the one found to
// the listener when it runs. The server's request handling writes the listener's part.
#pragma once

#include <cstdint>

// Answers 0 and the connection's two words when a client connection was found.
using ServerConnectionPoll = int16_t (*)(int32_t words[2]);

struct ServerListenerState {
  int16_t process = 0;
  uint8_t busy = 0;
  uint8_t pending = 0;
  int32_t pendingWords[2] = {};
  uint8_t handedOver = 0;
  int32_t handedWords[2] = {};
  ServerConnectionPoll poll = nullptr;
  uint32_t lastPollTick = 0;
};

extern ServerListenerState& gServerListener;

// The current process's open file on the server (0 = none) and one state word of its requests.
extern int16_t& gServerCurrentFileRef;
extern int16_t& gServerRequestStateWord;
