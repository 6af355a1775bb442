// StartGraphics: the system's start-up with the graphics' hooks and QuickTime, whose importers and
// drawing of images in pictures the picture targets reach. QuickTime stays off when the command line
// holds "-s" (as on the system it comes from): the targets say so rather than fuzz without it.
#pragma once

#include <cstdio>

#include "fuzz/StartSystem.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/QuickTimeBridge.h"

inline void StartGraphicsForFuzzing() {
  StartSystemForFuzzing(InstallGraphicsHooks);
  StartQuickTime();
  if (GetQuickTimeVersion() == 0)
    std::fprintf(stderr, "WARNING: QuickTime did not start (the command line holds \"-s\"): its importers go unfuzzed\n");
}
