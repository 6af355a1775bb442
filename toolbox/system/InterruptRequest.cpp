#include "toolbox/system/InterruptRequest.h"

uint8_t InterruptRequested = 0;
