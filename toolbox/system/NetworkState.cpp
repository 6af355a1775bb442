/*
 * Counts network activity by tick; ticks 5 and 65 share slot 5.
 */
#include "toolbox/system/NetworkState.h"

#include "platform/porting/TbTime.h"

void NoteNetworkActivity() { ++NetworkActivityTable[TbTickCount() % kNetworkActivitySlots]; }
