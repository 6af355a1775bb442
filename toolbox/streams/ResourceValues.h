// ResourceValues: single values kept as small pseudo-resources of the structure (one number per
// resource, as the database's settings are): a 4-byte long or one byte, or the default when the
// structure has no such resource (or no structure is open). Writing makes the resource when it is
// missing: a pseudo-resource of the structure, or one of the current resource file. The readers'
// names are their own: the language's ReadResourceLong also reads the settings file.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int32_t ReadPseudoResourceLong(TbTypeCode type, int16_t id, int32_t defaultValue);
uint8_t ReadPseudoResourceByte(TbTypeCode type, int16_t id, uint8_t defaultValue);

// 0, or the pseudo-resource or resource error.
int16_t WriteResourceValue(TbTypeCode type, int16_t id, const void* data, int32_t length, bool pseudo = true);
