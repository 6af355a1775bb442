// CompressionSelector: the block-compression service of the call-back. Block: flag 1 compresses,
// 0 expands; handle 1 chooses the fast coder, anything else the compact one; first, second and
// third the source, the destination and a work area (unused: the coders allocate their own);
// fourth the source length; fifth in: the destination's room (for expanding, the expected
// length), out: the length produced, 0 when the coder failed (error -108 when memory ran out).
#pragma once

#include "toolbox/values/EngineBlock.h"

void CompressBlockSelector(EngineBlock& block);
