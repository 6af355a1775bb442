// RequestCounters: what the request sender counts: every request, in a 64-bit total and in a 64-bit
// count of the process that sent it, and, while the detailed counters are on, the requests and the
// bytes received and sent in a window, published as the last window's figures once 181 ticks or
// more have passed since it began.
#pragma once

#include <cstdint>

struct RequestWindow {
  uint64_t requests = 0;
  uint64_t received = 0;
  uint64_t sent = 0;
};

uint64_t& TotalRequestCount();
uint64_t& ProcessRequestCount(int16_t process);
const RequestWindow& LastRequestWindow();

// The sender's notes, for the running process.
void CountSentRequest();
void CountReceivedBytes(uint64_t bytes);
void CountSentBytes(uint64_t bytes);
