// StartStreams: the start-up of the streams over the values', as the programs run it: the streams'
// hooks and those of the folders above that the caller names, then the values, the conversion of
// resources by type handed to the porting layer and the byte-order templates read.
#pragma once

#include "fuzz/StartValues.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"

inline void StartStreamsForFuzzing(void (*installHooksAbove)() = nullptr) {
  InstallStreamsHooks();
  if (installHooksAbove) installHooksAbove();
  StartValuesForFuzzing();
  InstallResourceTypeConversion();
  LoadByteSwapTemplates();
}
