// ResourceSelectors: the call-back's door to the design resources of a structure. Each selector
// works on the pseudo-resource file whose number the block carries, as the resource handlers of
// toolbox/streams do (EngineResourceHandlers.h).
#pragma once

#include <cstdint>

#include "toolbox/values/EngineBlock.h"

// Fields of the block in this family: table = the file number (and, out, a file number), field =
// a second file number out, flag = a flag in and a one-byte answer out, text = a resource name,
// handle = a resource handle (a zero-terminated path for open and create), first = the type,
// second = the id or an index, third = a count or a size.

// The plug-ins' view of the design resources (the protected ones left out).
enum : int16_t {
  kSelResRemove = 311,
  kSelResGet = 312,
  kSelResGetIndexed = 313,
  kSelResCount = 317,
  kSelResGetInfo = 318,
  kSelResSetName = 319,
  kSelResCountTypes = 320,
  kSelResGetIndexedType = 321,
  kSelResListNumbers = 324,
  kSelResListNames = 325,
  kSelResGetSize = 417,
};

// Serves the selectors of the family; false when the selector is not one of them.
bool DispatchResourceSelector(int16_t selector, EngineBlock* block);
