#include "TbTime.h"

#include "HostClock.h"

uint32_t TbTickCount() { return HostTicks(); }
