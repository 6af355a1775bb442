// VMsgHandler: the root of the window framework's objects (views, window descriptions, event
// handlers, dialogs): the messages they answer and the commands they run. A message posted to a
// handler goes to its ReceiveMessage; the framework's windows send their views the edit commands
// as negative command codes.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

constexpr int32_t kMsgDebuggerChanged = 4242;  // broadcast by the debugger to its handlers

class VMsgHandler : public VObject {
 public:
  VMsgHandler() = default;

  virtual bool Query(VObject*, int32_t, intptr_t, intptr_t) { return false; }
  virtual bool PostMessage(VObject* sender, int32_t code, intptr_t parameter, intptr_t second) {
    return ReceiveMessage(sender, code, parameter, second);
  }
  virtual bool ReceiveMessage(VObject*, int32_t, intptr_t, intptr_t) { return false; }
  virtual bool DoCommand(int32_t, intptr_t, intptr_t) { return false; }

  int32_t GetHandlerValue() const { return fValue; }
  void SetHandlerValue(int32_t value) { fValue = value; }

 private:
  int32_t fValue = 0;
};
