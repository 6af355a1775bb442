// EngineVolumes: the free space of the volume that holds an open file; -34 when it cannot be read.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int16_t VolumeFreeBytes(const TbFileSpec& file, int64_t* freeBytes);
