// EngineCallBack: the engine's side of the one door through which the toolbox and plug-ins reach
// it: a selector and a parameter block, with the results and an error code in the same block.
#pragma once

#include <cstdint>

#include "toolbox/values/EngineBlock.h"

// The entry dispatches on the selector's absolute value; unknown selectors and those without a
// service answer error -1.
void DispatchEngineCallBack(int16_t selector, EngineBlock* block);
