// ProcessEventCalls: the event calls of code that runs in a process: they read the process's own
// queue and give the processor away while they wait. The patched toolbox calls (SchedulerPatches)
// share ReadProcessEvent; newer code calls WaitNextProcessEvent and the plain waits directly.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

bool WaitNextProcessEvent(uint16_t mask, TbEventRecord* record, uint32_t sleepTicks);
bool ReadProcessEvent(uint32_t sleepTicks, uint16_t mask, TbEventRecord* record);
bool PeekProcessEvent(uint16_t mask, TbEventRecord* record);
bool WaitForProcessEvent(uint16_t mask, TbEventRecord* record);
// A mask of -2 means every event.
bool WaitForProcessEventBreak(int32_t mask, TbEventRecord* record);
bool WaitForProcessEventBusy(int32_t mask, TbEventRecord* record);

// A record whose kind is this when the call is made asks for the blocking wait.
constexpr int16_t kBlockingWaitMarker = -444;

// The depth of the toolbox's own event routines: calls made while it is not 0 go to them.
int16_t EventCallDepth();
void SetEventCallDepth(int16_t depth);
// Raised while a non-waiting call runs; the scheduler then counts the program as busy.
int32_t NonWaitingCallCount();

// The null event a call answers when it has none: the mouse and the modifier keys of now.
void MakeNullProcessEvent(TbEventRecord* record);
