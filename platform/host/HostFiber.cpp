#include "platform/host/HostFiber.h"

#include <boost/context/fiber.hpp>
#include <boost/context/preallocated.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <cstdlib>
#include <new>
#include <utility>

#include "platform/host/HostState.h"

// g++ says that the address sanitizer is on through a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define Q9_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q9_FIBER_ASAN 1
#endif
#endif

#if defined(Q9_FIBER_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

struct HostFiberRecord {
  ctx::fiber fContinuation;  // valid while the fiber is suspended
  ctx::stack_context fStack{};  // owned here until the first switch starts the fiber on it
  size_t fAskedStack = 0;
  HostFiberProc fEntry = nullptr;
  void* fParameter = nullptr;
  HostFiberRecord* fResumedBy = nullptr;  // where a returning entry goes back to
  bool fIsThread = false;
  bool fStarted = false;
  bool fFinished = false;
  // The stack's bounds and saved frames as the address sanitizer knows them (a thread's are
  // learned on the first switch away from it).
  const void* fStackBottom = nullptr;
  size_t fStackSize = 0;
  void* fFakeStack = nullptr;
};

namespace {

using Fiber = HostFiberRecord;

HostRunState& Run() { return CurrentHostState().run; }

// The address sanitizer must be told of every change of stack, or it unpoisons the wrong stack when
// an unwinding fiber throws and reports its own stale marks later. Without it these do nothing.
// A departure without a place to save the frames kept off the stack ends them: the stack is dead.
void LeaveFor(Fiber* from, const Fiber* to) {
#if defined(Q9_FIBER_ASAN)
  __sanitizer_start_switch_fiber(from ? &from->fFakeStack : nullptr, to->fStackBottom, to->fStackSize);
#else
  (void)from;
  (void)to;
#endif
}

void ArriveFrom(Fiber* self, Fiber* from) {
#if defined(Q9_FIBER_ASAN)
  __sanitizer_finish_switch_fiber(self->fFakeStack, from ? &from->fStackBottom : nullptr,
                                  from ? &from->fStackSize : nullptr);
#else
  (void)self;
  (void)from;
#endif
}

// Fresh stack memory may carry the marks of an earlier mapping at the same place.
void ClearStackMarks(const ctx::stack_context& stack) {
#if defined(Q9_FIBER_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(stack.sp) - stack.size, stack.size);
#else
  (void)stack;
#endif
}

// Each language process runs on a fiber of its own, so a busy server maps and unmaps a stack for
// every request; a few freed stacks are kept mapped for the next fibers instead. The address
// sanitizer tracks stacks by their mappings, so it gets fresh ones.
#if !defined(Q9_FIBER_ASAN)
constexpr size_t kKeptStackLimit = 8;

void ReleaseKeptStacks() {
  HostRunState& run = Run();
  run.keptStacksReleased = true;
  for (const HostKeptStack& kept : run.keptStacks) {
    ctx::stack_context stack;
    stack.sp = kept.top;
    stack.size = kept.mappedSize;
    ctx::protected_fixedsize_stack().deallocate(stack);
  }
  run.keptStacks.clear();
}
#endif

ctx::stack_context TakeStack(size_t askedSize) {
#if !defined(Q9_FIBER_ASAN)
  std::vector<HostKeptStack>& kept = Run().keptStacks;
  for (size_t i = kept.size(); i-- > 0;) {
    if (kept[i].askedSize != askedSize) continue;
    ctx::stack_context stack;
    stack.sp = kept[i].top;
    stack.size = kept[i].mappedSize;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    return stack;
  }
#endif
  return ctx::protected_fixedsize_stack(askedSize).allocate();
}

void GiveBackStack(ctx::stack_context& stack, size_t askedSize) noexcept {
#if !defined(Q9_FIBER_ASAN)
  HostRunState& run = Run();
  if (!run.keptStacksReleased) {
    try {
      if (!run.keptStacksRegistered) {
        run.keptStacks.reserve(kKeptStackLimit);
        if (std::atexit(ReleaseKeptStacks) != 0) throw std::bad_alloc();
        run.keptStacksRegistered = true;
      }
      // The oldest goes when all are taken, so the sizes kept are those asked lately.
      if (run.keptStacks.size() >= kKeptStackLimit) {
        ctx::stack_context oldest;
        oldest.sp = run.keptStacks.front().top;
        oldest.size = run.keptStacks.front().mappedSize;
        run.keptStacks.erase(run.keptStacks.begin());
        ctx::protected_fixedsize_stack().deallocate(oldest);
      }
      run.keptStacks.push_back(HostKeptStack{stack.sp, stack.size, askedSize});
      return;
    } catch (...) {  // not kept: unmapped below
    }
  }
#else
  (void)askedSize;
#endif
  ctx::protected_fixedsize_stack().deallocate(stack);
}

// Handed to the fiber so that the stack it frees at its end goes back through GiveBackStack.
class KeepingStack {
 public:
  explicit KeepingStack(size_t askedSize) : fAskedSize(askedSize) {}
  ctx::stack_context allocate() { return TakeStack(fAskedSize); }
  void deallocate(ctx::stack_context& stack) noexcept { GiveBackStack(stack, fAskedSize); }

 private:
  size_t fAskedSize;
};

// A fiber deleted while it is suspended in SwitchToFiber is unwound on its own stack: the arrival
// there is this guard's, as no resume returns.
class SuspendedSwitch {
 public:
  explicit SuspendedSwitch(Fiber* self) : fSelf(self) {}
  ~SuspendedSwitch() {
    if (fSelf) ArriveFrom(fSelf, nullptr);
  }
  SuspendedSwitch(const SuspendedSwitch&) = delete;
  SuspendedSwitch& operator=(const SuspendedSwitch&) = delete;
  void Resumed() { fSelf = nullptr; }

 private:
  Fiber* fSelf;
};

// Runs on the new stack: keeps the continuation of the fiber that started it, then the entry. The
// fiber it goes back to announces the departure: this stack still runs until then.
ctx::fiber StartFiber(Fiber* self, ctx::fiber&& caller) {
  ArriveFrom(self, Run().switchingFrom);
  Run().switchingFrom->fContinuation = std::move(caller);
  self->fEntry(self->fParameter);
  self->fFinished = true;
  Fiber* back = self->fResumedBy;
  Run().switchingFrom = self;
  Run().currentFiber = back;
  return std::move(back->fContinuation);
}

// The first switch to a fiber builds its continuation on the stack made for it.
void Start(Fiber* f) {
  f->fStarted = true;
  f->fContinuation = ctx::fiber(std::allocator_arg, ctx::preallocated(f->fStack.sp, f->fStack.size, f->fStack),
                                KeepingStack(f->fAskedStack),
                                [f](ctx::fiber&& caller) { return StartFiber(f, std::move(caller)); });
}

}  // namespace

void* ConvertThreadToFiber(void* parameter) {
  if (Run().currentFiber) return nullptr;
  Fiber* f = new (std::nothrow) Fiber;
  if (!f) return nullptr;
  f->fParameter = parameter;
  f->fIsThread = true;
  Run().currentFiber = f;
  return f;
}

bool ConvertFiberToThread() {
  if (!Run().currentFiber || !Run().currentFiber->fIsThread) return false;
  delete Run().currentFiber;
  Run().currentFiber = nullptr;
  return true;
}

void* CreateFiberEx(size_t, size_t reserveSize, uint32_t, HostFiberProc entry, void* parameter) {
  if (!entry) return nullptr;
  Fiber* f = new (std::nothrow) Fiber;
  if (!f) return nullptr;
  f->fEntry = entry;
  f->fParameter = parameter;
  try {
    f->fStack = TakeStack(reserveSize);
    f->fAskedStack = reserveSize;
  } catch (...) {  // the stack could not be mapped
    delete f;
    return nullptr;
  }
  ClearStackMarks(f->fStack);
  f->fStackBottom = static_cast<char*>(f->fStack.sp) - f->fStack.size;
  f->fStackSize = f->fStack.size;
  return f;
}

void SwitchToFiber(void* fiber) {
  Fiber* to = static_cast<Fiber*>(fiber);
  if (!to || to == Run().currentFiber) return;
  bool fresh = !to->fContinuation;
  if (fresh && (to->fStarted || to->fIsThread)) return;  // finished, or a thread never left
  Fiber* from = Run().currentFiber;
  to->fResumedBy = from;
  Run().switchingFrom = from;
  Run().currentFiber = to;
  SuspendedSwitch suspended(from);
  LeaveFor(from, to);  // a new fiber's first frames go on its own stack already
  if (fresh) Start(to);
  ctx::fiber back = std::move(to->fContinuation).resume();
  suspended.Resumed();
  // Running again on `from`: keep the continuation of the fiber that switched here.
  if (Run().switchingFrom->fFinished) LeaveFor(nullptr, from);
  ArriveFrom(from, Run().switchingFrom);
  Run().switchingFrom->fContinuation = std::move(back);
}

void DeleteFiber(void* fiber) {
  Fiber* f = static_cast<Fiber*>(fiber);
  if (!f || f == Run().currentFiber || f->fIsThread) return;
  if (f->fContinuation) {
    // The continuation's destructor unwinds the suspended stack, on that stack, and frees it.
    LeaveFor(Run().currentFiber, f);
    { ctx::fiber dying = std::move(f->fContinuation); }
    LeaveFor(nullptr, Run().currentFiber);
    ArriveFrom(Run().currentFiber, nullptr);
  } else if (!f->fStarted) {
    GiveBackStack(f->fStack, f->fAskedStack);
  }
  delete f;
}

void* GetCurrentFiber() { return Run().currentFiber; }

void* GetFiberData() { return Run().currentFiber ? Run().currentFiber->fParameter : nullptr; }
