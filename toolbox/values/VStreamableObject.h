// VStreamableObject: a VObject that saves itself in parts into the record stream of the window
// framework (VStreamVIT), which keeps the byte order its header announced. The defaults read and
// write nothing and answer 0, which is what the classes without persistent parts want.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VStreamVIT;

class VStreamableObject : public VObject {
 public:
  VStreamableObject() = default;

  // The context travels unchanged to the objects read in turn; the toolbox gives it no meaning.
  virtual int32_t ReadContent(VStreamVIT& stream, int32_t context);
  virtual int32_t WriteContent(VStreamVIT& stream) const;
};
