// PrintSettingsSelectorServices: form printing's side of the call-back's print-settings selectors
// (130, 581, 582, 584): the program's own print record with its two resolutions, the portable block
// of the print settings made, its print record taken as the settings, the block converted between
// byte orders. Standard: there are no print settings, so no record is given and no block is made,
// taken or converted.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct PrintSettingsSelectorServices {
  // Whether there are print settings to give or take.
  bool (*hasPrintSettings)();
  // A new block of the settings, null when it could not be allocated.
  TbHandle (*newPrintInfo)();
  // The block's print record becomes the settings; with allPages every page prints, once.
  bool (*setPrintSettings)(const uint8_t* block, int32_t size, bool allPages);
  void (*swapPrintInfo)(uint8_t* block, int32_t size);
  // The program's own print record (not a copy), null without one; with askValues its horizontal
  // and vertical resolution as the print manager answers them for it.
  void* (*programPrintRecord)(bool askValues, int32_t* horizontal, int32_t* vertical);
};
template <>
const PrintSettingsSelectorServices ServiceHook<PrintSettingsSelectorServices>::kStandard;
