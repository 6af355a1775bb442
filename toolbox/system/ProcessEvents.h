// ProcessEvents: each process's queue of events and its rules. Activations are not queued but
// remembered and handed out as synthesised activate events; updates become update records (and
// synthesised update events); the queue is trimmed of old input past 200 events. Any code may post
// an event or a message to a process. This file also keeps the process that owns the menu bar.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

class VQ9Event;
class VQ9EventQueue;

// Program-defined event kinds.
enum : int16_t {
  kEventActivationNotice = 38,  // message = window; modifiers bit 0 = active
  kEventClickNotice = 39,       // routed like a mouse down
  kEventProcessMessage = 40,    // message = 32-bit value, modifiers = 16-bit value
};

constexpr int32_t kProcessQueueLimit = 200;
constexpr uint32_t kMessageChangeMenuBar = TbFourCC("CHTB");

void EnqueueProcessEvent(VQ9Event* event, VQ9EventQueue* queue);
VQ9Event* GetProcessEvent(int16_t n, uint16_t mask, bool remove);  // retained for the caller
void DeliverEventToProcess(VQ9Event* event, int16_t n);
void PostEventToProcess(const TbEventRecord* record, int16_t n);
void PostProcessMessage(int16_t n, uint32_t message, uint16_t value);
void PostActivateEvent(TbEventRecord* buffer, TbWindowPtr window, uint16_t modifiers);
void SwapWindowHilite(TbWindowPtr oldWindow, TbWindowPtr newWindow);
void FlushProcessInput();
VQ9Event* GetCurrentPendingEvent();

// The secondary-button flags of a process's last mouse down (false for a process out of range).
bool IsSecondaryClick(int16_t n);
bool IsSecondaryClickForMenu(int16_t n);

void SetAllEventsProcess(int16_t n);
int16_t GetAllEventsProcess();

void SetMenuBarOwner(int16_t n);
void UpdateMenuBarOwner();
bool CurrentProcessOwnsMenuBar();
// The process is the one in front (or owns the front modal window); 0 (no process) always is.
bool ProcessOwnsMenuBar(int16_t n);
int16_t GetMenuBarOwner(bool refresh);
void ClearMenuBarOwner();

// Activation state.
bool ApplicationSuspended();
void SetApplicationSuspended(bool suspended);
TbWindowPtr PendingActivatedWindow();
TbWindowPtr PendingDeactivatedWindow();
TbWindowPtr LastActivatedWindow();
void SetLastActivatedWindow(TbWindowPtr window);
bool HasPendingActivation(int16_t n);
void ForgetWindowActivations(TbWindowPtr window);  // the window is closing
void ForgetProcessInEvents(int16_t n);             // the process is being deleted
void ClearActivationState();                       // at start-up

// While on (from start-up), update events reaching a queue become update records.
void SetUpdateRecordsSwitch(bool on);
bool UpdateRecordsSwitch();
