// TbErrors: the porting layer's result codes, as the callers test them (0 = done).
#pragma once

#include "TbTypes.h"

enum : TbOSErr {
  kTbNoErr = 0,
  kTbParamErr = -50,       // a parameter the call cannot take
  kTbMemFullErr = -108,    // not enough room
  kTbNilHandleErr = -109,  // a null handle, or a handle whose block was purged
  kTbMemWZErr = -111,      // not a block of this heap (disposed, or never allocated)
  kTbMemSCErr = -116,      // a size that is not allowed (negative)
  kTbMemLockedErr = -117,  // a locked block cannot move
};
