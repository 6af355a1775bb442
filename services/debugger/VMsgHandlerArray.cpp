#include "services/debugger/VMsgHandlerArray.h"

#include "toolbox/views/VMsgHandler.h"

namespace {

constexpr int16_t kGrowStep = 4;

}  // namespace

VMsgHandlerArray::VMsgHandlerArray() : VArray(sizeof(VMsgHandler*), kGrowStep, 0) {}

void VMsgHandlerArray::AddHandler(VMsgHandler* handler) {
  if (handler) Add(&handler);
}

// The array's own comparison looks at element addresses, so the handler is looked for by value.
void VMsgHandlerArray::RemoveHandler(VMsgHandler* handler) {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (GetHandler(i) == handler) {
      DeleteAt(i);
      return;
    }
}

VMsgHandler* VMsgHandlerArray::GetHandler(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  VMsgHandler* handler = nullptr;
  GetAt(index, &handler);
  return handler;
}

// A handler may leave the array while it is told: the walk rereads the count at each step.
void VMsgHandlerArray::NotifyAll(VObject* sender, int32_t code) {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) continue;
    if (VMsgHandler* handler = GetHandler(i)) handler->PostMessage(sender, code, 0, 0);
  }
}
