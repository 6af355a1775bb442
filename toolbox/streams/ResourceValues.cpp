// ResourceValues: the resource stays with its file; a block shorter than the value reads as missing.
#include "toolbox/streams/ResourceValues.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

int32_t ReadResourceLong(TbTypeCode type, int16_t id, int32_t defaultValue) {
  TbHandle h = GetPseudoResource(type, id, false);
  if (!h || !*h || TbGetHandleSize(h) < int32_t(sizeof(int32_t))) return defaultValue;
  int32_t value;
  std::memcpy(&value, *h, sizeof value);
  return value;
}

uint8_t ReadResourceByte(TbTypeCode type, int16_t id, uint8_t defaultValue) {
  TbHandle h = GetPseudoResource(type, id, false);
  if (!h || !*h || TbGetHandleSize(h) < 1) return defaultValue;
  return uint8_t(**h);
}
