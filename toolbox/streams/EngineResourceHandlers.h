// EngineResourceHandlers: the call-back's resource handlers, which the design-structure resource
// file enters directly; they see protected resources too. Each works on the pseudo-resource file
// whose number the block carries: that file is made current for the call, the pseudo-resource
// front end does the work, its error lands in the block and the file current before is current
// again.
#pragma once

#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/EngineBlock.h"

// Fields of the block: table = the file number, flag = a flag in and a one-byte answer out, text =
// a resource name, handle = a resource handle, first = the type, second = the id or an index,
// third = a count or a size.

void EngineResourceCount(EngineBlock* block);
void EngineResourceGet(EngineBlock* block);
void EngineResourceIDs(EngineBlock* block);
void EngineResourceIndexed(EngineBlock* block);
void EngineResourceInfo(EngineBlock* block);
void EngineResourceNames(EngineBlock* block);
void EngineResourceRemove(EngineBlock* block);
void EngineResourceSetName(EngineBlock* block);

// The block's file current for the work, the front end's error copied into the block, the previous
// file current again.
template <typename Work>
void OnBlockPseudoResFile(EngineBlock* block, Work work) {
  const int16_t saved = CurPseudoResFile();
  UsePseudoResFile(block->table);
  if (PseudoResError == 0) work();
  block->error = PseudoResError;
  if (saved) UsePseudoResFile(saved);
}
