// SharedLocks: the locks between cooperative language processes: a re-entrant shared section (the
// structure's lock among others), which a process holds across yields while the others wait by
// yielding, and a queue of pending 50-byte messages taken under a lock word of its own. No
// operating-system lock is used: every process runs on the program's one thread.
#pragma once

#include <cstdint>

constexpr uint32_t kSharedSectionWaitTicks = 1200;

// True when the current process holds the section (again, when it held it already); while another
// process holds it, the current one yields for at most 1200 ticks.
bool AcquireSharedSection();
// Ends one hold (the last frees the section), then yields when the time slice is used up.
void ReleaseSharedSection();
int16_t SharedSectionOwner();  // 0 when free
int32_t SharedSectionWaiters();

constexpr int32_t kMessageSize = 50;
struct PendingMessage {
  uint8_t bytes[48];
  int16_t word;
};
static_assert(sizeof(PendingMessage) == kMessageSize);

void InitMessageQueue();
void ClearMessageQueue();
// Appends an entry; on failure the queue stays as it was and the memory error is left in
// LastMemError.
bool PushMessage(const PendingMessage& message);
// The oldest entry, removed; false when the queue is empty.
bool PopMessage(PendingMessage* message);
int16_t MessageCount();
