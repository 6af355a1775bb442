#include "toolbox/system/NetworkState.h"

#include "platform/porting/TbTime.h"

uint32_t NetworkActivityTable[kNetworkActivitySlots] = {};
int16_t NetworkCallDepth = 0;
int32_t NetworkOptionWord = 0;
int32_t NetworkOpenConnections = 0;
NetworkHookProc NetworkHook = nullptr;
int32_t gRequestElapsedTicks = 0;

void NoteNetworkActivity() { ++NetworkActivityTable[TbTickCount() % kNetworkActivitySlots]; }
