// ServerCallRecord: the record of a call for registered clients, as it travels in requests 176 and
// 177 and waits in the server's queue (RegisteredClients). It lies here rather than with the rest of
// the client/server protocol because the queue is the system's: the commands on the server and the
// request handling share it. The protocol's header includes it.
#pragma once

#include <cstdint>

// The method's name, the target name, 64 bytes the server clears, the call number the server gives
// it, the parameter count; the parameters follow it.
constexpr int32_t kServerCallRecordBytes = 134;
enum : int32_t {
  kCallMethodName = 0,
  kCallTargetName = 32,
  kCallNumber = 128,
  kCallParameterCount = 132,
};
// Calls waiting for one registered client: beyond it the server cannot accept another for now.
constexpr int32_t kMaxWaitingCalls = 256;
