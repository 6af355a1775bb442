// PointerValueServices: the block of a pointer value (kind 13) that the engine bridge hands the
// language. Pointer values are the view toolbox's; it installs this at its start-up.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VValue;

struct PointerValueServices {
  // A new block, owned by the caller, of the pointer's 40-byte record and its 16-bit type; null
  // when none could be had.
  TbHandle (*pointerToHandle)(const VValue& pointer);
};
template <>
const PointerValueServices ServiceHook<PointerValueServices>::kStandard;

TbHandle PointerValueToHandle(const VValue& pointer);
