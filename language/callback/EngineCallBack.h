// EngineCallBack: the one door through which the toolbox and plug-ins reach the engine: a
// selector and a parameter block, with the results and an error code in the same block.
#pragma once

#include <cstdint>

#include "language/callback/EngineBlock.h"

using EngineCallBackProc = void (*)(int16_t selector, EngineBlock* block);

// The entry dispatches on the selector's absolute value; unknown selectors and those without a
// service answer error -1.
void DispatchEngineCallBack(int16_t selector, EngineBlock* block);
