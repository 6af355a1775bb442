// FontNumber: the porting layer's number for a font name, as the tests of fonts by name compare it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/porting/TbQuickDraw.h"

inline int16_t FontNumber(const char* name) {
  unsigned char p[64];
  p[0] = uint8_t(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
  int16_t number = 0;
  TbGetFontNumber(p, &number);
  return number;
}
