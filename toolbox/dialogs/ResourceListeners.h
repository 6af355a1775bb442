// ResourceListeners: the registry of the procedures that hear of changes to resources of one type
// (a window that shows pictures, menus or tips), each with the language process that registered
// it, and the messages waiting for each process. A change noticed in one process is posted to the
// listeners' processes and each process delivers its own messages when it next waits for events,
// so a listener always runs in the process that registered it. All processes share one thread,
// so nothing is locked.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// change: the pseudo-resource files' code (kResourceWatchChanged, Added, Removed).
using ResourceListenerProc = void (*)(TbTypeCode type, int16_t id, int16_t change);

// Answers the entry's index from 0. The same type and listener again is taken over by the current
// process rather than added twice.
int32_t RegisterResourceListener(TbTypeCode type, ResourceListenerProc listener);
// Removes the last entry of that type and listener; nothing when there is none.
void UnregisterResourceListener(TbTypeCode type, ResourceListenerProc listener);

// Posts a message to the process of every entry of that type, the last registered first.
void NotifyResourceListeners(TbTypeCode type, int16_t id, int16_t change);
// Dropped for a number outside the process table and for a process that is ending.
void PostResourceMessage(int16_t process, ResourceListenerProc listener, TbTypeCode type, int16_t id,
                         int16_t change);

// Runs the current process's messages in the order they came, also those its listeners post meanwhile.
void DeliverResourceMessages();
// The end of the current process, or of the one given: its messages and its entries go.
void DisposeProcessResourceMessages();
void DisposeResourceMessagesOfProcess(int16_t process);

int32_t CountResourceListeners();
int32_t CountResourceMessages(int16_t process);
