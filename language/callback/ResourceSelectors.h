// ResourceSelectors: the call-back's door to the design resources of a structure. Each selector and
// each handler works on the pseudo-resource file whose number the block carries: that file is made
// current for the call, the pseudo-resource front end does the work, its error lands in the block
// and the file current before is current again. The design-structure resource file enters the
// handlers directly; they see protected resources too.
#pragma once

#include <cstdint>

#include "language/callback/EngineBlock.h"

// Fields of the block in this family: table = the file number (and, out, a file number), field =
// a second file number out, flag = a flag in and a one-byte answer out, text = a resource name,
// handle = a resource handle (a zero-terminated path for open and create), first = the type,
// second = the id or an index, third = a count or a size.

// Serves the selectors of the family; false when the selector is not one of them.
bool DispatchResourceSelector(int16_t selector, EngineBlock* block);

void EngineResourceCount(EngineBlock* block);
void EngineResourceGet(EngineBlock* block);
void EngineResourceIDs(EngineBlock* block);
void EngineResourceIndexed(EngineBlock* block);
void EngineResourceInfo(EngineBlock* block);
void EngineResourceNames(EngineBlock* block);
void EngineResourceRemove(EngineBlock* block);
void EngineResourceSetName(EngineBlock* block);
