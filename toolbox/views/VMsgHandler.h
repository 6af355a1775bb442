// VMsgHandler: the root of the window framework's objects (views, window descriptions, event
// handlers, dialogs): the messages they answer and the commands they run. Lists of handlers are
// told of a message through Notify, which hands it to HandleMessage.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

constexpr int32_t kMsgDebuggerChanged = 4242;  // broadcast by the debugger to its handlers

class VMsgHandler : public VObject {
 public:
  VMsgHandler() = default;

  virtual bool FilterMessage(VObject*, int32_t, intptr_t, intptr_t) { return false; }
  virtual bool Notify(VObject* sender, int32_t code, intptr_t parameter, intptr_t second) {
    return HandleMessage(sender, code, parameter, second);
  }
  virtual bool HandleMessage(VObject*, int32_t, intptr_t, intptr_t) { return false; }
  virtual bool DoCommand(int32_t, intptr_t, intptr_t) { return false; }

  int32_t GetHandlerValue() const { return fValue; }
  void SetHandlerValue(int32_t value) { fValue = value; }

 private:
  int32_t fValue = 0;
};
