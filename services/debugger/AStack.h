// AStack: the call chain of one language process, one entry per running call from the outermost to
// the innermost: what is called (a code descriptor), the method frame once the call runs, its line
// handles and the locals of its level. The debugger window, its views and the watch items read it;
// the interpreter's hooks (DebugHooks) keep it. A change counter tells the views when to refill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/core/LanguageTask.h"
#include "language/core/MethodDebuggerServices.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/system/ProcessControl.h"

class ACodeDesc;
class AProcDesc;
class VQ9Variables;
struct MethodCall;
struct LanguageTask;

struct AStackDesc {
  MethodCall* frame = nullptr;  // none before the entry and after the exit
  int32_t callNumber = 0;
  VQ9Variables* locals = nullptr;
  ACodeDesc* code = nullptr;    // owned
  void* self = nullptr;
  TbHandle lines = nullptr;     // the running code's line handles
  int16_t lineCount = 0;
  int16_t endMark = 0;          // the mark of the position after the last line
  bool pushedAtEntry = false;   // no caller described the call: the entry goes at the exit
  bool spare = false;           // code is one of the chain's reused method descriptors
};

// The call entries, outermost first; a push or pop allocates only the code descriptor.
using AStackDescArray = std::vector<AStackDesc>;

class AStack {
 public:
  explicit AStack(int16_t owner) : fOwner(owner) {}
  ~AStack();
  AStack(const AStack&) = delete;
  AStack& operator=(const AStack&) = delete;

  int32_t PushCall(ACodeDesc* code);
  // PushMethod and EnterCall for a call the runner held (see HeldChainEntry), with the locals and
  // self it had then, for any process's chain.
  void PushEntered(int16_t methodNumber, MethodCall* frame, TbHandle lines, int16_t lineCount,
                   VQ9Variables* callerLocals);
  // A project method by number, its descriptor one given back by an earlier pop: a call costs no
  // allocation once the chain has been as deep.
  int32_t PushMethod(int16_t methodNumber);
  void PopCall();
  void EnterCall(MethodCall* frame, TbHandle lines, int16_t lineCount);
  void LeaveCall();

  int32_t Count() const { return int32_t(fEntries.size()); }
  const AStackDesc* Entry(int32_t index) const;  // 0 the outermost
  AStackDesc* Top() { return fEntries.empty() ? nullptr : &fEntries.back(); }
  AStackDesc* FindFrame(const MethodCall* frame);
  int32_t IndexOfFrame(const MethodCall* frame) const;
  VQ9Variables* GetLocals(const MethodCall* frame) const;
  int32_t GetCurrentCallNumber() const { return fEntries.empty() ? 0 : fEntries.back().callNumber; }
  int32_t ChangeCounter() const { return fChanges; }

  void SetStopReason(int16_t kind, const std::string* descriptorKindName);
  std::string GetStopReason() const { return fStopReason; }
  void ClearStopReason() { fStopReason.clear(); }

  int16_t Owner() const { return fOwner; }
  int32_t LowestFreeStack() const { return fLowestFreeStack; }
  void NoteFreeStack(int32_t freeBytes);
  bool& IgnoreTrace() { return fIgnoreTrace; }
  // Step over and step out: the process stops at the next line run at this depth or above (0 none).
  int32_t StopDepth() const { return fStopDepth; }
  void SetStopDepth(int32_t depth);

 private:
  int32_t PushCallOver(ACodeDesc* code, VQ9Variables* callerLocals);
  AProcDesc* SpareMethodDesc(int16_t methodNumber);
  void EnterCallWith(MethodCall* frame, TbHandle lines, int16_t lineCount, VQ9Variables* locals, void* self);

  AStackDescArray fEntries;
  std::vector<AProcDesc*> fSpares;  // owned
  int32_t fChanges = 0;
  std::string fStopReason;
  int16_t fOwner;
  int32_t fLowestFreeStack = -1;
  bool fIgnoreTrace = false;
  int32_t fStopDepth = 0;
};

// The running process starts its life in the debugger: a new chain, no window, no layout kept. It is
// told at the process's first call, which a new process in the slot of an ended one makes too.
void DebugProcessStarted();
// The running process's chain, made at its first call; null outside a language process. Both make
// the entries the runner held for the process's calls first (see HeldChainEntry).
AStack* CurrentStack();
// The chain of process n, null when it has none.
AStack* StackOfProcess(int16_t n);
// The task's held entries made in its chain, outermost first, when any is not yet.
void MakeHeldEntriesOf(AStack* stack, LanguageTask* task);
inline AStack* WithHeldEntries(AStack* stack, LanguageTask* task) {
  if (stack && task && task->heldChain && !task->heldChain->made) [[unlikely]] MakeHeldEntriesOf(stack, task);
  return stack;
}

// For its lifetime the code runs as the process (its records, its variables, its call chain), so
// that watches read what that process sees; nothing is switched for the current process. While it
// lives no process switch happens. Invalid for a free or ended process slot. Destroyed in the
// reverse order of creation.
class ATaskSwitcher {
 public:
  explicit ATaskSwitcher(int16_t process);
  ~ATaskSwitcher();
  ATaskSwitcher(const ATaskSwitcher&) = delete;
  ATaskSwitcher& operator=(const ATaskSwitcher&) = delete;
  bool IsValid() const { return fValid; }

 private:
  WindowProcessContext fSaved{};
  bool fValid = false;
  bool fSwitched = false;
  LanguageTask* fBorrowed = nullptr;
  char* fBorrowedLimit = nullptr;
};
