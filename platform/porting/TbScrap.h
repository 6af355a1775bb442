// TbScrap: the desk scrap, the porting layer's clipboard: typed entries (one per type), replaced
// as a whole by TbZeroScrap, whose change count tells a reader that the scrap is not the one it
// saw. The scrap lives in the program.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbOSErr kTbNoTypeErr = -102;  // the scrap holds nothing of that type

struct TbScrapStuff {
  int32_t scrapSize;   // bytes of all entries
  int16_t scrapCount;  // changes with every TbZeroScrap
};

TbOSErr TbZeroScrap();
// Adds the data as the scrap's entry of that type, replacing one there is.
TbOSErr TbPutScrap(int32_t length, TbTypeCode type, const void* source);
// The entry's length, or kTbNoTypeErr; with a destination handle, the handle takes the data.
// offset (may be null) receives where the entry lies in the scrap.
int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset);
const TbScrapStuff* TbInfoScrap();
