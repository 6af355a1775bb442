// SemaphoreRequests: the client/server requests on the server's semaphores and their block. They lie here
// rather than with the rest of the client/server protocol because the toolbox's semaphores ask the server
// for a status themselves; the protocol's header includes it.
#pragma once

#include <cstdint>

enum : int16_t {
  kRequestSemaphore = 14,       // 32-byte name, 32-bit wait ticks, mode -> 16-bit; the name alone asks the owner
  kRequestClearSemaphore = 15,  // the same block, mode 2
};

// A semaphore's request: the name in 32 bytes (at most 31 characters), the ticks to wait and the
// mode; the serving process waits no longer than the bound.
constexpr int32_t kSemaphoreNameBytes = 32;
constexpr uint32_t kMaxSemaphoreWaitTicks = 60 * 60 * 60;
enum : int16_t {
  kSemaphoreTest = 0,
  kSemaphoreTestAndSet = 1,
  kSemaphoreClear = 2,
};
