// ProcessNotifications: what a process receives from the rest of the language runtime between
// two waits: inter-process resource messages (a resource changed by another process) and the
// runtime's notifications. Both are handed over just before the process waits for events (through
// the language services), to the routines the language runtime installs; with none installed they
// wait.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct ProcessResourceMessage {
  TbTypeCode type;
  int16_t id;
  int16_t change;
};

using ResourceMessageProc = void (*)(const ProcessResourceMessage& message);
using LanguageNotificationProc = void (*)();

void PostProcessResourceMessage(int16_t processNumber, const ProcessResourceMessage& message);
int32_t CountProcessResourceMessages(int16_t processNumber);
void SetResourceMessageProc(ResourceMessageProc proc);

void RequestLanguageNotification(int16_t processNumber);  // 0: any process may handle it
void SetLanguageNotificationProc(LanguageNotificationProc proc);
void SetNotificationProcess(int16_t processNumber);  // the designated process, 0 = none

// The hand-over before a wait, installed as the language services: the messages of the current
// process (the window framework's resource listeners first), and the notifications (guarded against re-entry; only for the designated process when
// one is set).
void DeliverMessagesOfCurrentProcess();
void HandleNotificationsOfCurrentProcess();
