// VMsgHandlerArray: the handlers that show the debugger's state (its windows, the method editor's
// break manager); the debugger tells them of a change through it.
#pragma once

#include <cstdint>

#include "toolbox/values/VArray.h"

class VMsgHandler;
class VObject;

class VMsgHandlerArray : public VArray {
 public:
  VMsgHandlerArray();

  void AddHandler(VMsgHandler* handler);
  void RemoveHandler(VMsgHandler* handler);
  VMsgHandler* GetHandler(int32_t index) const;  // from 0
  // PostMessage (sender, code, 0, 0) to every handler, from the last to the first.
  void NotifyAll(VObject* sender, int32_t code);
};
