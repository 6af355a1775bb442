/*
 * Keeps the chain of running calls of a language process for the debugger to read. A call is
 * pushed with its descriptor, entered once it has a frame, then left and popped, and pushing saves
 * the caller's locals in the entry beneath. Each of these steps raises one change counter that
 * readers compare with the value they last saw. The chains sit in the debugger state by process
 * number, checked against task and serial so that a reused slot does not give an ended process's
 * calls. Calls the runner held are put in the chain before a lookup hands it out.
 */
#include "services/debugger/AStack.h"

#include <memory>

#include "language/core/CodeDescriptors.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/system/ProcessTable.h"
#include "services/debugger/TraceDescs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"

AStack::~AStack() {
  for (AStackDesc& e : fEntries) delete e.code;
  for (AProcDesc* d : fSpares) delete d;
}

int32_t AStack::PushCall(ACodeDesc* code) { return PushCallOver(code, CurrentLanguageTask()->localVariables); }

int32_t AStack::PushCallOver(ACodeDesc* code, VQ9Variables* callerLocals) {
  // Once the callee runs, the task's current locals are no longer the caller's, so they are kept
  // in the caller's entry, where GetLocals finds them. The first call of a chain has no entry
  // beneath, and they are dropped.
  if (!fEntries.empty()) fEntries.back().locals = callerLocals;
  AStackDesc entry;
  entry.code = code;
  fEntries.push_back(entry);
  return ++fChanges;
}

AProcDesc* AStack::SpareMethodDesc(int16_t methodNumber) {
  if (fSpares.empty()) return new AProcDesc(methodNumber, true);
  AProcDesc* code = fSpares.back();
  fSpares.pop_back();
  // Made again in its own storage where the last call resolved it: what it resolved (its name, its
  // code) goes with the old one.
  if (!code->Renumber(methodNumber)) {
    std::destroy_at(code);
    std::construct_at(code, methodNumber, true);
  }
  return code;
}

int32_t AStack::PushMethod(int16_t methodNumber) {
  const int32_t changes = PushCall(SpareMethodDesc(methodNumber));
  fEntries.back().spare = true;
  return changes;
}

void AStack::PushEntered(int16_t methodNumber, MethodCall* frame, TbHandle lines, int16_t lineCount,
                         VQ9Variables* callerLocals) {
  PushCallOver(SpareMethodDesc(methodNumber), callerLocals);
  fEntries.back().spare = true;
  // A call the runner held has no self: its caller took it away for the callee.
  EnterCallWith(frame, lines, lineCount, nullptr, nullptr);
}

void AStack::SetStopDepth(int32_t depth) {
  fStopDepth = depth;
  if (depth != 0) DebuggerMayHaveWork() = true;
}

void AStack::PopCall() {
  if (fEntries.empty()) return;
  // Kept for the next call as deep as far as a deep recursion's worth.
  constexpr size_t kMostSpares = 512;
  AStackDesc& top = fEntries.back();
  // The cast holds because only entries made from SpareMethodDesc are marked spare. With no spares
  // at first, unwinding 600 such calls keeps 512 descriptors and deletes 88.
  if (top.spare && fSpares.size() < kMostSpares) fSpares.push_back(static_cast<AProcDesc*>(top.code));
  else delete top.code;
  fEntries.pop_back();
  ++fChanges;
}

void AStack::EnterCall(MethodCall* frame, TbHandle lines, int16_t lineCount) {
  LanguageTask* task = CurrentLanguageTask();
  EnterCallWith(frame, lines, lineCount, task->localVariables, task->selfObject);
}

void AStack::EnterCallWith(MethodCall* frame, TbHandle lines, int16_t lineCount, VQ9Variables* locals, void* self) {
  if (fEntries.empty()) return;
  AStackDesc& top = fEntries.back();
  top.frame = frame;
  if (top.code && frame) top.code->TakeEnteredMethod(frame->methodNumber);
  // With the counter at 4, the push makes it 5 and returns 5; entering stamps call number 5 and
  // moves the counter to 6.
  top.callNumber = fChanges;
  top.locals = locals;
  top.self = self;
  top.lines = lines;
  top.lineCount = lineCount;
  ++fChanges;
}

void AStack::LeaveCall() {
  if (fEntries.empty()) return;
  // The entry stays until PopCall; without a frame IndexOfFrame no longer finds it.
  fEntries.back().frame = nullptr;
  ++fChanges;
}

const AStackDesc* AStack::Entry(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // Descriptors are resolved when read, not when pushed. The pointer returned is into the vector,
  // so a later push may invalidate it.
  if (fEntries[size_t(index)].code) fEntries[size_t(index)].code->Resolve();
  return &fEntries[size_t(index)];
}

int32_t AStack::IndexOfFrame(const MethodCall* frame) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (frame && fEntries[size_t(i)].frame == frame) return i;
  return -1;
}

AStackDesc* AStack::FindFrame(const MethodCall* frame) {
  const int32_t i = IndexOfFrame(frame);
  return i < 0 ? nullptr : &fEntries[size_t(i)];
}

// The innermost level's locals are the process's current ones; a caller's were saved when it called.
VQ9Variables* AStack::GetLocals(const MethodCall* frame) const {
  const int32_t i = IndexOfFrame(frame);
  if (i < 0) return nullptr;
  // With three entries, the frame of entry 2 gets the running task's locals and that of entry 0
  // those saved when entry 1 was pushed. For another process's chain this needs that process's
  // context entered.
  if (i == Count() - 1) return CurrentLanguageTask()->localVariables;
  return fEntries[size_t(i)].locals;
}

void AStack::SetStopReason(int16_t kind, const std::string* descriptorKindName) {
  constexpr int16_t kTraceCommandKind = 1;
  // An ignored trace command returns before anything changes, so a pending step depth survives.
  // Any other kind goes through and ends the ignoring.
  if (kind == kTraceCommandKind && fIgnoreTrace) return;
  fIgnoreTrace = false;
  fStopDepth = 0;
  DebuggerMayHaveWork() = true;
  if (LanguageTask* task = LanguageTaskOfProcess(fOwner)) SetInterruptFlag(task, InterruptFlag::kTraceMode, 1);
  if (descriptorKindName) {
    fStopReason = *descriptorKindName;
    return;
  }
  unsigned char text[256] = {0};
  // Kinds count from 0 and the list's strings from 1: kind 1 reads string 2.
  GetIndexedString(text, kStopReasonList, int16_t(kind + 1));
  fStopReason.assign(reinterpret_cast<const char*>(text + 1), text[0]);
}

void AStack::NoteFreeStack(int32_t freeBytes) {
  if (freeBytes < 0) return;
  if (fLowestFreeStack < 0 || freeBytes < fLowestFreeStack) fLowestFreeStack = freeBytes;
}

int32_t ProcessSerialOf(int16_t process) {
  const ProcessEntry* entry = ProcessTableEntry(process);
  return entry ? entry->serial : 0;
}

void DebugProcessStarted() {
  const int16_t n = CurrentProcessNumber();
  if (n <= 0) return;
  ProcessDebugState& process = CurrentDebuggerState().processes[n];
  // The window goes before the chain its views read.
  process.window.reset();
  // Frees the old chain, so pointers taken to it earlier are dead. The record itself stays in
  // place, which keeps CurrentStack's reference to it good.
  process = ProcessDebugState{};
  process.stack = std::make_unique<AStack>(n);
  process.task = CurrentLanguageTask();
  process.serial = ProcessSerialOf(n);
}

AStack* CurrentStack() {
  const int16_t n = CurrentProcessNumber();
  if (n <= 0) return nullptr;
  DebuggerState& state = CurrentDebuggerState();
  LanguageTask* task = CurrentLanguageTask();
  // Every call asks: the answer for the same process and record is the last one's.
  if (LastStackIsCurrent(state, n, task)) return WithHeldEntries(state.lastStack, task);
  ProcessDebugState& process = state.processes[n];
  const int32_t serial = ProcessSerialOf(n);
  // A new process in the slot of an ended one starts a new chain, window and layout.
  if (!process.stack || process.task != task || process.serial != serial) DebugProcessStarted();
  state.lastStack = process.stack.get();
  state.lastEntry = &process;
  state.lastProcess = n;
  state.lastTask = task;
  state.lastSerial = serial;
  return WithHeldEntries(process.stack.get(), task);
}

AStack* StackOfProcess(int16_t n) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(n);
  if (it == processes.end() || !it->second.stack || it->second.task != LanguageTaskOfProcess(n) ||
      it->second.serial != ProcessSerialOf(n))
    return nullptr;
  return WithHeldEntries(it->second.stack.get(), it->second.task);
}

void MakeHeldEntriesOf(AStack* stack, LanguageTask* task) {
  // Compiled code keeps no chain: the runner drops what it held unmade.
  if (CompiledCodeRuns()) return;
  std::vector<HeldChainEntry*> held;
  // The list runs from the innermost call outwards and stops at the first made one, since those
  // beyond it are in the chain already. With calls A, B, C and A made, it collects C, B and pushes
  // B, then C.
  for (HeldChainEntry* e = task->heldChain; e && !e->made; e = e->outer) held.push_back(e);
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    HeldChainEntry& e = **it;
    if (stack->Count() == 0) stack->IgnoreTrace() = false;
    stack->PushEntered(e.methodNumber, e.frame, e.code, int16_t(e.lineCountPlusOne - 1), e.callerLocals);
    AStackDesc* top = stack->Top();
    top->endMark = GetEndMark(e.frame, e.lineCountPlusOne);
    e.id = top->endMark;
    e.made = true;
  }
}

ATaskSwitcher::ATaskSwitcher(int16_t process) {
  if (!LiveProcessEntry(process)) return;
  fValid = true;
  if (process == CurrentProcessNumber()) return;
  // Read before the switch, after which the current task is the borrowed one.
  char* runningLimit = CurrentLanguageTask()->stackLimit;
  EnterProcessContext(&fSaved, process);
  fSwitched = fSaved.borrowed != 0;
  if (!fSwitched) return;
  ChangeSwitchLock(1);
  // The code runs on the stack it was on: the borrowed record's stack checks measure that one.
  fBorrowed = CurrentLanguageTask();
  fBorrowedLimit = fBorrowed->stackLimit;
  fBorrowed->stackLimit = runningLimit;
}

ATaskSwitcher::~ATaskSwitcher() {
  if (!fSwitched) return;
  // Undone in reverse: the limit goes back while the record is still borrowed, and the context is
  // left last.
  if (fBorrowed) fBorrowed->stackLimit = fBorrowedLimit;
  ChangeSwitchLock(-1);
  LeaveWindowProcessContext(&fSaved);
}
