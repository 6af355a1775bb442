// ScrapBlock: the bytes of the scrap's first block of a type, through TbGetScrap into a handle;
// empty when the scrap has none.
#pragma once

#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"

inline std::string ScrapBlock(TbTypeCode type) {
  TbHandle h = TbNewHandle(0);
  int32_t length = TbGetScrap(h, type, nullptr);
  std::string bytes = length > 0 ? std::string(*h, size_t(length)) : std::string();
  TbDisposeHandle(h);
  return bytes;
}
