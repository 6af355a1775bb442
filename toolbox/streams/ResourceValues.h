// ResourceValues: single values kept as small pseudo-resources of the structure (one number per
// resource, as the database's settings are): a 4-byte long or one byte, or the default when the
// structure has no such resource (or no structure is open).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int32_t ReadResourceLong(TbTypeCode type, int16_t id, int32_t defaultValue);
uint8_t ReadResourceByte(TbTypeCode type, int16_t id, uint8_t defaultValue);
