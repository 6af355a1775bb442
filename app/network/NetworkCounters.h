// NetworkCounters: the detailed counters shared by the network layer and the request sender (off
// at start; the watch views switch them), and the dispatcher's time per operation: while they are
// on, each call of operations 0 to 34 adds its time in microseconds and one call, and every 181
// ticks or more the window's figures are published and a new window begins.
#pragma once

#include <cstdint>

constexpr int kTimedNetOperations = 35;
constexpr uint32_t kCounterWindowTicks = 181;

void SetDetailedCounters(bool on);
bool DetailedCountersOn();

struct NetOperationTimes {
  uint64_t micros[kTimedNetOperations] = {};
  uint32_t calls[kTimedNetOperations] = {};
};

// The dispatcher's note of one call; operations outside 0 to 34 are not timed.
void NoteNetOperationTime(int16_t operation, uint64_t micros);
const NetOperationTimes& PublishedNetOperationTimes();
