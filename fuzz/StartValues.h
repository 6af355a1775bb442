// StartValues: the start-up of the toolbox's values as the programs run it, for the targets whose
// parsers stand on them: the toolbox's block heap, the program's own resources open (the current
// resource file) and the default memory manager.
#pragma once

#include "platform/porting/TbResources.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/VMemoryMgr.h"

inline void StartValuesForFuzzing() {
  static VMemoryMgr_Mac manager;
  CreateToolboxHeap();
  TbOpenModuleResFile();
  gDefaultMemoryMgr = &manager;
}
