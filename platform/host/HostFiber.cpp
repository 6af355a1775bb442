#include "HostFiber.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <new>
#include <utility>

namespace ctx = boost::context;

namespace {

struct Fiber {
  ctx::fiber fContinuation;  // valid while the fiber is suspended
  HostFiberProc fEntry = nullptr;
  void* fParameter = nullptr;
  Fiber* fResumedBy = nullptr;  // where a returning entry goes back to
  bool fIsThread = false;
  bool fFinished = false;
};

Fiber* gCurrent = nullptr;
Fiber* gSwitchingFrom = nullptr;  // the fiber whose continuation the next resume hands over

// Runs on the new stack: keeps the continuation of the fiber that started it, then the entry.
ctx::fiber StartFiber(Fiber* self, ctx::fiber&& caller) {
  gSwitchingFrom->fContinuation = std::move(caller);
  self->fEntry(self->fParameter);
  self->fFinished = true;
  Fiber* back = self->fResumedBy;
  gSwitchingFrom = self;
  gCurrent = back;
  return std::move(back->fContinuation);
}

}  // namespace

void* ConvertThreadToFiber(void* parameter) {
  if (gCurrent) return nullptr;
  Fiber* f = new (std::nothrow) Fiber;
  if (!f) return nullptr;
  f->fParameter = parameter;
  f->fIsThread = true;
  gCurrent = f;
  return f;
}

bool ConvertFiberToThread() {
  if (!gCurrent || !gCurrent->fIsThread) return false;
  delete gCurrent;
  gCurrent = nullptr;
  return true;
}

void* CreateFiberEx(size_t, size_t reserveSize, uint32_t, HostFiberProc entry, void* parameter) {
  if (!entry) return nullptr;
  Fiber* f = new (std::nothrow) Fiber;
  if (!f) return nullptr;
  f->fEntry = entry;
  f->fParameter = parameter;
  try {
    f->fContinuation = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(reserveSize),
                                  [f](ctx::fiber&& caller) { return StartFiber(f, std::move(caller)); });
  } catch (...) {  // the stack could not be mapped
    delete f;
    return nullptr;
  }
  return f;
}

void SwitchToFiber(void* fiber) {
  Fiber* to = static_cast<Fiber*>(fiber);
  if (!to || to == gCurrent || !to->fContinuation) return;
  Fiber* from = gCurrent;
  to->fResumedBy = from;
  gSwitchingFrom = from;
  gCurrent = to;
  ctx::fiber back = std::move(to->fContinuation).resume();
  // Running again on `from`: keep the continuation of the fiber that switched here.
  gSwitchingFrom->fContinuation = std::move(back);
}

void DeleteFiber(void* fiber) {
  Fiber* f = static_cast<Fiber*>(fiber);
  if (!f || f == gCurrent || f->fIsThread) return;
  delete f;  // the continuation's destructor unwinds a suspended stack
}

void* GetCurrentFiber() { return gCurrent; }

void* GetFiberData() { return gCurrent ? gCurrent->fParameter : nullptr; }
