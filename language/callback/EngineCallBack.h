// EngineCallBack: the engine's side of the one door through which the toolbox, plug-ins and
// components reach it: a selector and a parameter block, with the results and an error code in the
// same block.
#pragma once

#include <cstdint>

#include "toolbox/values/EngineBlock.h"

// The entry dispatches on the selector's absolute value; numbers outside 1 to 601 and those
// without a service answer error -1. Nothing but the fields a selector names is touched, besides
// the error and the form marker.
void DispatchEngineCallBack(int16_t selector, EngineBlock* block);
// The chart component's way in: the selector made negative when it is positive.
void CallEngineFromComponent(int16_t selector, void* block);
