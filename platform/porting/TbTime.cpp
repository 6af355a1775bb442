/*
 * Passes the host clock's tick count through unchanged.
 */
#include "platform/porting/TbTime.h"

#include "platform/host/HostClock.h"

uint32_t TbTickCount() { return HostTicks(); }
