// PluginCodeResources: the code resource of a plug-in routine, which the call-back API loads.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kPluginCodeType = TbFourCC("Q9PX");
constexpr TbTypeCode kPluginCodeTypeLower = TbFourCC("Q9px");

// The plug-in routine's code resource of that number, or null.
TbHandle GetPluginCodeResource(bool lowerCase, int16_t number);
