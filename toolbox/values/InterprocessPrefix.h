// InterprocessPrefix: the length-prefixed text with which the names of interprocess variables
// begin. The language sets it when it starts; until then it is empty.
#pragma once

#include "platform/porting/TbTypes.h"

extern TbStr255& InterprocessPrefix;
