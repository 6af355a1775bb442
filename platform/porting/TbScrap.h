// TbScrap: the scrap (the clipboard) as the porting layer keeps it: data of four-character types,
// replaced together when the scrap is emptied, and a count that changes with every emptying. This
// store lives in the program; the screen that shows the windows on a desktop may connect it to the
// desktop's clipboard.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The length of the data of that type (kTbNoTypeErr when there is none), copied into the handle when
// one is given (resized to it; kTbMemFullErr when it cannot be). The offset, when given, is 0.
int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset);
// Adds the data of a type; a second put of one type replaces the first.
TbOSErr TbPutScrap(int32_t length, TbTypeCode type, const void* source);
TbOSErr TbZeroScrap();
int16_t TbGetScrapCount();  // the change count
