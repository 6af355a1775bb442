// The structured form matches its control statements by scanning the lines with a nesting count;
// the loops keep a stack of entries (the While or Repeat line, or a For loop's variable, bounds and
// step). The linked form names the successors of each line in its head, so the runner only follows
// them. Every line starts with a yield, so a method that loops forever still shares the processor.
#include "language/core/MethodRunner.h"

#include <cstring>
#include <optional>
#include <vector>

#include "language/core/CompiledLines.h"
#include "language/core/DecodedEvaluator.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/FormServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodCalls.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/CompiledRuntime.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLines.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/Statements.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TokenReader.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

struct ControlEntry {
  int16_t line = 0;
  unsigned char variable[32] = {0};
  uint8_t scope = kScopeProcess;
  uint8_t started = 0;
  // While: its End while was reached and the walk went back to the While line (see RunStructured).
  uint8_t again = 0;
  double step = 1.0;
  double end = 0.0;
  double current = 0.0;  // For: the variable's value after End for stepped it
  // For: the step as the loop variable's kinds add it, and the variable's entry.
  int32_t longStep = 1;
  Long8Value long8Step = 1;
  VariableBinding binding;
  // For: the variable's entry as the compiled lines' batch found it (see RunCompiledLines).
  VariableEntry* counter = nullptr;
  uint64_t counterBatch = 0;
};

// The walk of one call: its code, its line, its loop stack, and its table of locals with the call
// level it stands for in the call chain. Most calls name no local (a method whose variables are its
// parameters), so the table is made only when a line may need it: before any line the general
// steps or the decoded lane run, any compiled line naming a local, and anything that may show the
// call to the debugger. Until then the call's entry in the chain is null and so are the task's
// locals, which every reader takes as a call without locals.
struct Walk {
  Walk(MethodCall* c, MethodLines& lines_, size_t level_) : call(c), code(lines_), level(level_), lines(lines_.Count()) {
    c->lines = &lines_;
  }

  MethodCall* call;
  MethodLines& code;
  std::vector<ControlEntry> stack;
  VQ9Variables* locals = nullptr;
  size_t level;
  int16_t lines;
  int16_t line = 1;
};

VQ9Variables* TakeLocalTable();

[[gnu::noinline]] void GrowCallChain(std::vector<VQ9Variables*>& chain) { chain.reserve(chain.capacity() * 2 + 16); }

// The call's entry in the chain, no table of locals yet; its level. The chain grows apart from the
// calls, so that taking an entry stays a store.
[[gnu::always_inline]] inline size_t EnterCallChain(LanguageTask* task) {
  std::vector<VQ9Variables*>& chain = task->callChain;
  if (chain.size() == chain.capacity()) [[unlikely]] GrowCallChain(chain);
  chain.push_back(nullptr);
  return chain.size();
}

[[gnu::noinline]] void MakeLocals(Walk& w, LanguageTask* task) {
  w.locals = TakeLocalTable();
  task->localVariables = w.locals;
  task->callChain[w.level - 1] = w.locals;
}

inline void NeedLocals(Walk& w, LanguageTask* task) {
  if (!w.locals) MakeLocals(w, task);
}

// Whether the debugger is disabled, asked of the application the first time a step needs it.
class DebuggerSwitch {
 public:
  bool Off() {
    if (fOff < 0) fOff = Installed<ApplicationServices>().debuggerDisabled() ? 1 : 0;
    return fOff != 0;
  }

 private:
  int8_t fOff = -1;
};

uint8_t KindAt(const Walk& w, int16_t line) { return w.code.Kind(line); }

// The clock of the time slice and the interrupt flags are looked at every few lines (a line takes
// well under a microsecond, a slice milliseconds), at the line after SetInterruptFlag wrote one, and
// at every line while trace mode or an abort is on. Between those a line tests the counter only.
constexpr int32_t kLinesPerSliceCheck = 256;

// At the start of a line: true when the checks were due (and the slice looked at). The trace request
// is cleared at each line, which needs doing only when one was set, and setting one trips the count.
bool LineChecksDue(LanguageTask* task) {
  if (--task->linesUntilChecks > 0) return false;
  // Counted again before the yield, so that a flag set by a process it lets run is seen.
  task->linesUntilChecks = kLinesPerSliceCheck;
  YieldIfSliceOver();
  task->traceRequest = 0;
  if (task->traceMode || task->abortAsked) task->linesUntilChecks = 0;
  return true;
}

// After a line: a flag may have been written since its start.
bool FlagsMaySay(const LanguageTask* task) { return task->linesUntilChecks <= 0; }

bool IsErrorMethodCode(int16_t code) {
  return code != kErrorAbortedByCommand && code != kErrorDebuggerInterrupt && code != kErrorAlreadyReported;
}

// The line run by the evaluator in the mode, from its decoded form when it has one (never while
// compiled code is in use, whose checks the decoded forms leave out).
void EvaluateWalkLine(Walk& w, int16_t line, int16_t mode, LangValue* result, DecodedLine* decoded) {
  MethodCall* c = w.call;
  w.code.Prepare(c, line);
  if (decoded) {
    EvaluateDecodedLine(*decoded, c->preparedLine, mode, result, c);
  } else {
    EvaluateLine(w.code.Line(line), c->recordContext, c->formData, mode, result, c->defaultTable, c->formEvent,
                 c->entryContext, c->paramCount, CallParameterBlock(c), c);
  }
}

void EvaluateWalkLine(Walk& w, int16_t line, int16_t mode, LangValue* result) {
  DecodedLine* decoded = CompiledCodeHook ? nullptr : w.code.Decoded(line, mode == kStatementMode);
  EvaluateWalkLine(w, line, mode, result, decoded);
}

// The line evaluated as a condition: 1 true, 0 false, and false (after error 55 under the strict
// flag) for a value that is no Boolean.
bool Condition(Walk& w, int16_t line) {
  LangValue value;
  EvaluateWalkLine(w, line, kValueMode, &value);
  bool isBoolean = value.tag == kLangBoolean;
  bool on = isBoolean && value.boolean != 0;
  DisposeValue(value);
  if (!isBoolean && PendingRuntimeError() == 0 && StrictConditionFlag()) RaiseMethodError(kErrorConditionNotBoolean);
  return on;
}

// The statement line run from its decoded form, null when it has none (and no compiled code is in use).
void DecodedStatement(Walk& w, DecodedLine* decoded) {
  EvaluateWalkLine(w, w.line, kStatementMode, nullptr, decoded);
  // CheckInterrupt does nothing unless one of the two is asked.
  const LanguageTask* task = CurrentLanguageTask();
  if (FlagsMaySay(task) && (task->abortAsked || task->traceRequest)) CheckInterrupt(w.call);
}

void Statement(Walk& w) { DecodedStatement(w, CompiledCodeHook ? nullptr : w.code.Decoded(w.line, true)); }

// After a false If: the line after the matching Else or End if; past the end when none.
int16_t SkipIf(const Walk& w, int16_t from) {
  int depth = 0;
  for (int16_t l = int16_t(from + 1); l >= 1 && l <= w.lines; ++l) {
    uint8_t k = KindAt(w, l);
    if (k == kTokenIf || k == kTokenCaseOf) {
      ++depth;
    } else if (depth == 0 && (k == kTokenElse || k == kTokenEndIf)) {
      return int16_t(l + 1);
    } else if (k == kTokenEndIf) {
      --depth;
    } else if (k == kTokenEndCase && depth > 0) {
      --depth;
    }
  }
  return int16_t(w.lines + 1);
}

// After the true branch reached its Else: the line after the matching End if (or End case).
int16_t SkipElse(const Walk& w, int16_t from) {
  int depth = 0;
  for (int16_t l = int16_t(from + 1); l >= 1 && l <= w.lines; ++l) {
    uint8_t k = KindAt(w, l);
    if (k == kTokenIf || k == kTokenCaseOf) {
      ++depth;
    } else if (k == kTokenEndIf || k == kTokenEndCase) {
      if (depth == 0) return int16_t(l + 1);
      --depth;
    }
  }
  return int16_t(w.lines + 1);
}

int16_t RunCaseOf(Walk& w, int16_t from) {
  int depth = 0;
  for (int16_t l = int16_t(from + 1); l >= 1 && l <= w.lines; ++l) {
    uint8_t k = KindAt(w, l);
    if (k == kTokenIf || k == kTokenCaseOf) {
      ++depth;
    } else if (k == kTokenEndIf) {
      if (depth > 0) --depth;
    } else if (depth == 0 && k == kTokenCaseBranch) {
      if (Condition(w, l)) return int16_t(l + 1);
      if (PendingRuntimeError() != 0) return l;
    } else if (depth == 0 && (k == kTokenElse || k == kTokenEndCase)) {
      return int16_t(l + 1);
    } else if (k == kTokenEndCase) {
      --depth;
    }
  }
  return int16_t(w.lines + 1);
}

// After a branch's body reached the next branch: the line after the matching End case.
int16_t SkipCase(const Walk& w, int16_t from) {
  int depth = 0;
  for (int16_t l = int16_t(from + 1); l >= 1 && l <= w.lines; ++l) {
    uint8_t k = KindAt(w, l);
    if (k == kTokenCaseOf) {
      ++depth;
    } else if (k == kTokenEndCase) {
      if (depth == 0) return int16_t(l + 1);
      --depth;
    }
  }
  return int16_t(w.lines + 1);
}

int16_t MatchingEnd(const Walk& w, int16_t from, uint8_t opening, uint8_t closing);

// A control line's skip, scanned the first time only: each kind of line has one scan.
template <typename Scan>
int16_t Remembered(Walk& w, Scan scan) {
  if (w.line < 1 || w.line > w.lines) return scan();
  int16_t& slot = w.code.Skip(w.line);
  if (slot == 0) slot = scan();
  return slot;
}

int16_t MatchingEnd(const Walk& w, int16_t from, uint8_t opening, uint8_t closing) {
  int depth = 0;
  for (int16_t l = int16_t(from + 1); l >= 1 && l <= w.lines; ++l) {
    uint8_t k = KindAt(w, l);
    if (k == opening) {
      ++depth;
    } else if (k == closing) {
      if (depth == 0) return l;
      --depth;
    }
  }
  return int16_t(w.lines + 1);
}

double BoundOf(const LangValue& v) {
  switch (v.tag) {
    case kLangReal: return v.real;
    case kLangLong:
    case kLangTime: return v.longValue;
    case kLangLong8: return Long8ToReal(&v.long8);
    default: return 0.0;
  }
}

// The expression up to the next separator or closing parenthesis, in place on the For line.
bool ForBound(EvalCursor& cursor, double* bound) {
  LangValue value;
  EvaluateExpression(value, cursor);
  *bound = BoundOf(value);
  DisposeValue(value);
  return PendingRuntimeError() == 0;
}

void StoreLoopStart(ControlEntry& e, LangValue& value) {
  LangValue old;
  GetBoundVariable(e.scope, e.variable, e.binding, old);
  DisposeValue(old);
  if (!SetBoundVariable(e.scope, e.variable, e.binding, value)) DisposeValue(value);
}

// For ( variable ; start ; end ; step ): the entry's variable, bounds and step.
void ParseForHeader(Walk& w, ControlEntry& e) {
  TbHandle line = w.code.Line(w.line);
  HandleStateSaver lock(line);
  EvalCursor cursor;
  InitCursor(cursor, line, w.call);
  w.call->currentLine = line;
  if (NextToken(cursor)[0] != kTokenOpen) {
    RaiseEvalError(&cursor, kErrorBadForHeader);
    return;
  }
  const uint8_t* t = NextToken(cursor);
  if (!IsVariableToken(t[0])) {
    RaiseEvalError(&cursor, kErrorBadForHeader);
    return;
  }
  TokenName(t, e.variable);
  e.scope = ScopeOfVariableToken(t[0]);
  uint8_t next = PeekToken(cursor)[0];
  if (next == kTokenOpenIndex || next == kTokenArrow || next == kTokenOpenChar) {
    RaiseEvalError(&cursor, kErrorBadForHeader);
    return;
  }
  if (next != kTokenSeparator) return;
  NextToken(cursor);
  LangValue start;
  EvaluateExpression(start, cursor);
  if (PendingRuntimeError() != 0) {
    DisposeValue(start);
    return;
  }
  bool more = cursor.endedBySeparator;
  StoreLoopStart(e, start);
  if (more && ForBound(cursor, &e.end) && cursor.endedBySeparator) ForBound(cursor, &e.step);
}

// The loop goes on while its variable's value (in the entry) has not passed the end.
inline bool ForGoesOn(const ControlEntry& e) {
  const double x = e.current;
  return e.step < 0 ? x >= e.end - kForTolerance : x <= e.end + kForTolerance;
}

void ContinueFor(Walk& w, const ControlEntry& e) {
  if (ForGoesOn(e)) {
    w.line = e.line;
  } else {
    w.stack.pop_back();
    ++w.line;
  }
}

// A counter holding a long integer or a real, the common case, stepped in its entry: what reading
// it, adding the step and storing it back give (the fixed-type flag of the read, no marker, the
// stamp counted). False, with nothing done, for other kinds.
[[gnu::always_inline]] inline bool StepCounterEntry(ControlEntry& e, VariableEntry* v, LanguageTask* task) {
  if (v->tag != kLangLong && v->tag != kLangReal) return false;
  task->fixedTypeFlag = (v->flags & kVariableFixedTypeFlag) ? 1 : 0;
  int32_t number = 0;
  double real = 0;
  if (v->tag == kLangLong) std::memcpy(&number, v->payload, sizeof number);
  else std::memcpy(&real, v->payload, sizeof real);
  if (e.started) {
    if (v->tag == kLangLong) {
      number = int32_t(uint32_t(number) + uint32_t(e.longStep));
      std::memcpy(v->payload, &number, sizeof number);
    } else {
      real += e.step;
      std::memcpy(v->payload, &real, sizeof real);
    }
    v->marker = kLangMarkerNone;
    ++v->stamp;
  } else {
    e.started = 1;
  }
  e.current = v->tag == kLangLong ? double(number) : real;
  return true;
}

// The loop variable's entry, found through the loop's binding; null when it is absent.
inline VariableEntry* CounterEntry(ControlEntry& e, LanguageTask* task) {
  VQ9Variables* table = e.variable[0] != 0 ? ProcessScopeTable(task, e.scope) : nullptr;
  TbHandle entry = table ? BoundEntry(table, e.variable, e.binding) : nullptr;
  return entry ? reinterpret_cast<VariableEntry*>(*entry) : nullptr;
}

// The same with the entry found through the loop's binding.
bool StepNumberCounter(ControlEntry& e) {
  LanguageTask* task = CurrentLanguageTask();
  VariableEntry* v = CounterEntry(e, task);
  return v && StepCounterEntry(e, v, task);
}

void RunEndFor(Walk& w) {
  if (w.stack.empty()) {
    w.line = int16_t(w.lines + 1);
    return;
  }
  ControlEntry& e = w.stack.back();
  if (StepNumberCounter(e)) return ContinueFor(w, e);
  LangValue value;
  GetBoundVariable(e.scope, e.variable, e.binding, value);
  if (e.started) {
    if (value.tag == kLangLong || value.tag == kLangTime) {
      value.longValue = int32_t(uint32_t(value.longValue) + uint32_t(e.longStep));
    } else if (value.tag == kLangLong8) {
      Long8Add(&value.long8, &e.long8Step, &value.long8);
    } else {
      double current = value.tag == kLangReal ? value.real : 0.0;
      if (value.tag != kLangReal) DisposeValue(value);
      value.tag = kLangReal;
      value.real = current + e.step;
    }
    if (!SetBoundVariable(e.scope, e.variable, e.binding, value)) DisposeValue(value);
  } else {
    e.started = 1;
  }
  e.current = value.tag == kLangReal    ? value.real
              : value.tag == kLangLong  ? value.longValue
              : value.tag == kLangLong8 ? Long8ToReal(&value.long8)
                                        : ValueToLong(value);
  ContinueFor(w, e);
}

void TakeWhile(Walk& w, bool on);

// One line of the structured form by its first token.
void RunStructuredLine(Walk& w, uint8_t kind) {
  switch (kind) {
    case kTokenEndOfLine:
    case kTokenEndIf:
    case kTokenEndCase:
    case kTokenComment: ++w.line; return;
    case kTokenIf:
      w.line = Condition(w, w.line) ? int16_t(w.line + 1) : Remembered(w, [&] { return SkipIf(w, w.line); });
      return;
    case kTokenElse: w.line = Remembered(w, [&] { return SkipElse(w, w.line); }); return;
    case kTokenCaseOf: w.line = RunCaseOf(w, w.line); return;
    case kTokenCaseBranch: w.line = Remembered(w, [&] { return SkipCase(w, w.line); }); return;
    // A loop that goes on keeps its entry instead of taking it off at End while and making it again.
    case kTokenWhile: TakeWhile(w, Condition(w, w.line)); return;
    case kTokenEndWhile:
      if (w.stack.empty()) {
        w.line = int16_t(w.lines + 1);
      } else {
        w.line = w.stack.back().line;
        w.stack.back().again = 1;
      }
      return;
    case kTokenRepeat:
      w.stack.emplace_back().line = w.line;
      ++w.line;
      return;
    case kTokenUntil: {
      if (w.stack.empty()) {
        w.line = int16_t(w.lines + 1);
        return;
      }
      LangValue dummy;
      EvaluateWalkLine(w, w.line, kValueMode, &dummy);
      bool isFalse = dummy.tag == kLangBoolean && dummy.boolean == 0;
      if (dummy.tag != kLangBoolean && PendingRuntimeError() == 0 && StrictConditionFlag()) {
        RaiseMethodError(kErrorConditionNotBoolean);
      }
      DisposeValue(dummy);
      if (isFalse) {
        w.line = int16_t(w.stack.back().line + 1);
      } else {
        w.stack.pop_back();
        ++w.line;
      }
      return;
    }
    case kTokenFor: {
      ControlEntry e;
      e.line = int16_t(w.line + 1);
      ParseForHeader(w, e);
      e.longStep = TruncateRealToLong(e.step);
      e.long8Step = RealToLong8(&e.step);
      w.stack.push_back(e);
      if (PendingRuntimeError() == 0) w.line = Remembered(w, [&] { return MatchingEnd(w, w.line, kTokenFor, kTokenEndFor); });
      return;
    }
    case kTokenEndFor: RunEndFor(w); return;
    default:
      Statement(w);
      ++w.line;
      return;
  }
}

bool DebuggerMayShow(const LanguageTask* task) {
  return task->traceMode && Installed<ApplicationServices>().mayUseDebugger() && !task->debuggerRunning &&
         task->debuggable;
}

// While the debugger showed the call, the user may have set a breakpoint in its lines, which the
// table of lines learns only from the lines themselves when nobody told it (a table that lives
// longer than one call, or one the code cache does not know).
void ReadMarksAfterStop(Walk& w) {
  if (!w.code.HasMarkers() && w.code.FindMarkers()) w.code.NoteMarked();
}

// The breakpoint marker of the line checked, and the debugger shown when trace mode is on.
void CheckDebuggerAtLine(Walk& w, uint8_t* kind) {
  LanguageTask* task = CurrentLanguageTask();
  char* head = w.code.Head(w.line);
  int16_t marker = 0;
  if (head) std::memcpy(&marker, head, 2);
  const bool everyLine = DebuggerChecksEveryLine();
  // No breakpoint to check and no trace to show: what the steps below would do.
  if (marker == 0 && !task->traceMode && !everyLine) return;
  NeedLocals(w, task);
  bool skip = *kind == kTokenEndOfLine || *kind == kTokenComment;
  bool traceBefore = task->traceMode != 0;
  // The catch commands read the line about to run.
  w.call->lineNumber = w.line;
  if (everyLine) w.call->currentLine = w.code.Line(w.line);
  if ((marker != 0 || everyLine) && !Installed<MethodDebuggerServices>().checkLineBreakpoint(w.call, marker) &&
      marker != 0) {
    int16_t zero = 0;
    std::memcpy(head, &zero, 2);
    w.code.NoteHeadWritten();
  }
  if (task->traceMode && !traceBefore) skip = false;
  if (skip || !DebuggerMayShow(task)) return;
  w.call->lineNumber = w.line;
  Installed<MethodDebuggerServices>().showAtLine(w.line, false, false, w.call);
  ReadMarksAfterStop(w);
  CheckInterrupt(w.call);
  w.line = w.call->lineNumber;
  *kind = KindAt(w, w.line);
}

void RunErrorMethodIfArmed(LanguageTask* task) {
  int16_t code = PendingRuntimeError();
  if (code == 0 || !task->errorMethodArmed || ProcessBeingStopped() || !IsErrorMethodCode(code) ||
      code == kErrorAbortAsked) {
    return;
  }
  task->errorMethodStarting = 1;
  bool stackFull = code == kErrorStackFull;
  if (stackFull) task->stackReserve = kErrorMethodStackReserve;
  unsigned char name[32];
  std::memcpy(name, task->errorMethodName, sizeof name);
  bool started = false;
  RunMethodByName(name, &started);
  task->errorMethodStarting = 0;
  if (stackFull) task->stackReserve = 0;
}

// The While line's answer taken: the loop's entry made or kept, or the walk past its End while.
void TakeWhile(Walk& w, bool on) {
  const bool again = !w.stack.empty() && w.stack.back().again;
  if (on) {
    if (again) w.stack.back().again = 0;
    else w.stack.emplace_back().line = w.line;
    ++w.line;
  } else {
    if (again) w.stack.pop_back();
    w.line = int16_t(Remembered(w, [&] { return MatchingEnd(w, w.line, kTokenWhile, kTokenEndWhile); }) + 1);
  }
}

// A condition line's answer from its fast form; false when it has none or the form declines.
bool FastCondition(Walk& w, LanguageTask* task, bool* on) {
  // A decoded line is locked; the evaluator is handed it only when the general steps take it.
  DecodedLine* decoded = w.code.Decoded(w.line, false);
  return decoded && EvaluatePlainCondition(*decoded, w.code.Line(w.line), w.call, task, on);
}

// The line run as RunStructured's steps run it when nothing is due before it: no check of the
// slice or the flags due, no breakpoint marker in the method, no error pending, no process being
// stopped, no stale debugger window, no compiled code. Control lines go straight to their targets
// and the commonest lines take their fast forms; declined, with nothing done, for a line left to the
// general steps. A plain line (a control line, or a fast form that ran) runs no other code, never
// yields and raises no error, so after it the pending error, the process's stop request, the
// stale debugger window and the compiled code are as they were before it.
enum class FastRun : uint8_t { kDeclined, kPlain, kOther };

FastRun RunFastLine(Walk& w, LanguageTask* task);
FastRun RunCompiledLines(Walk& w, LanguageTask* task);

// clear: the line before was plain and ran after the checks below found nothing, so they would
// find nothing again.
[[gnu::always_inline]] inline FastRun FastLineSteps(Walk& w, LanguageTask* task, bool clear) {
  if (w.line < 1 || w.line > w.lines) return FastRun::kDeclined;
  if (!clear && (PendingRuntimeError() != 0 || task->debuggerPending || CompiledCodeHook || ProcessBeingStopped())) {
    return FastRun::kDeclined;
  }
  // A line left to the general steps is seen without a call into the batch.
  if (w.code.Compiled().At(w.line).kind != CompiledKind::kGeneral) {
    const FastRun compiled = RunCompiledLines(w, task);
    if (compiled != FastRun::kDeclined) return compiled;
  }
  NeedLocals(w, task);
  // Counted before the line, as the general steps count it; given back when they take the line.
  --task->linesUntilChecks;
  const FastRun run = RunFastLine(w, task);
  if (run == FastRun::kDeclined) ++task->linesUntilChecks;
  return run;
}

FastRun FastLine(Walk& w, LanguageTask* task, bool clear) { return FastLineSteps(w, task, clear); }

// The lines whose first token RunFastLine reads as a statement's.
bool IsStatementKind(uint8_t kind) {
  switch (kind) {
    case kTokenEndOfLine:
    case kTokenEndIf:
    case kTokenEndCase:
    case kTokenComment:
    case kTokenIf:
    case kTokenElse:
    case kTokenWhile:
    case kTokenEndWhile:
    case kTokenEndFor:
    case kTokenCaseOf:
    case kTokenCaseBranch:
    case kTokenRepeat:
    case kTokenUntil:
    case kTokenFor: return false;
    default: return true;
  }
}

// The compiled form of the walk's line, made the first time a batch reaches it from the decoded
// form the fast lane would use.
[[gnu::noinline]] CompiledLine& MakeCompiled(Walk& w, CompiledLines& compiled) {
  CompiledLine& c = compiled.At(w.line);
  const uint8_t kind = KindAt(w, w.line);
  DecodedLine* decoded = nullptr;
  if (kind == kTokenIf || kind == kTokenWhile) decoded = w.code.Decoded(w.line, false);
  else if (IsStatementKind(kind)) decoded = w.code.Decoded(w.line, true);
  compiled.Make(w.line, kind, w.code.Line(w.line), decoded);
  return c;
}

inline CompiledLine& CompiledAt(Walk& w, CompiledLines& compiled) {
  CompiledLine& c = compiled.At(w.line);
  return c.kind != CompiledKind::kUnmade ? c : MakeCompiled(w, compiled);
}

// One compiled line run as RunFastLine runs it, line the walk's line (kept apart from the walk
// while the batch runs); false, with nothing done, when it declines.
[[gnu::always_inline]] inline bool RunCompiledLine(Walk& w, int16_t& line, LanguageTask* task,
                                                   CompiledLines& compiled, const CompiledLine& c) {
  MethodCall* call = w.call;
  bool on = false;
  // The assignments and loop ends first, the lines most loops are made of: tested before the table
  // of kinds.
  if (c.kind == CompiledKind::kAssign) {
    if (!compiled.Assign(c, task, call)) return false;
    ++line;
    return true;
  }
  if (c.kind == CompiledKind::kEndFor) {
    if (w.stack.empty()) return false;
    ControlEntry& e = w.stack.back();
    if (e.counterBatch != compiled.Batch()) {
      compiled.NoteCounterScope(e.scope);
      e.counter = CounterEntry(e, task);
      e.counterBatch = compiled.Batch();
    }
    if (!e.counter || !StepCounterEntry(e, e.counter, task)) return false;
    if (ForGoesOn(e)) {
      line = e.line;
    } else {
      w.stack.pop_back();
      ++line;
    }
    return true;
  }
  switch (c.kind) {
    case CompiledKind::kNext: ++line; return true;
    case CompiledKind::kEndWhile:
      if (w.stack.empty()) return false;
      line = w.stack.back().line;
      w.stack.back().again = 1;
      return true;
    case CompiledKind::kIf:
      if (!compiled.Condition(c, task, call, &on)) return false;
      w.line = line;
      line = on ? int16_t(line + 1) : Remembered(w, [&] { return SkipIf(w, w.line); });
      return true;
    case CompiledKind::kWhile:
      if (!compiled.Condition(c, task, call, &on)) return false;
      w.line = line;
      TakeWhile(w, on);
      line = w.line;
      return true;
    case CompiledKind::kElse:
      w.line = line;
      line = Remembered(w, [&] { return SkipElse(w, w.line); });
      return true;
    case CompiledKind::kParameter:
      if (!compiled.AssignParameter(c, task, call)) return false;
      ++line;
      return true;
    case CompiledKind::kElement:
      if (!compiled.AssignElement(c, task, call)) return false;
      // The general road hands the evaluator the line locked.
      w.code.Prepare(call, line);
      ++line;
      return true;
    default: return false;
  }
}

// A line that declines this often in a row (its operands are not numbers, or its variable is
// missing) is left to the general steps from then on. A run in between starts the count again: a
// line that declines only on a method's first pass, before its variables hold numbers or texts,
// keeps its compiled form for the passes after, run after run.
constexpr uint8_t kDeclinesBeforeGeneral = 4;

// The longest body whose turns RunForTurns takes together.
constexpr int16_t kMostFusedBody = 16;

// Turns of a For loop whose body is compiled assignments only, after its End for ran and sent the
// walk back to the body (line): the body's lines and the End for run turn after turn as the batch
// runs them one by one, with the counter's value, step, end and stamp kept in registers. The
// counter is written to its entry at every step, as End for writes it, so that the body reads it
// there; no body line assigns it (checked first), so the register holds what the entry holds. A
// turn is taken only while the whole of it comes before the next check, so the checks fall where
// they fall line by line. False when a line declined: the batch ends at it, as it would.
// Where the turns left the batch: its line, count and line shown, and false when a line declined.
struct ForTurns {
  int16_t line;
  int16_t shown;
  int32_t left;
  bool goOn;
  bool never = false;  // a body line is made and no assignment: it never becomes one
};

// kEndFor's op: its body found to hold a line that never becomes an assignment, or to be one call line.
constexpr uint8_t kBodyNeverFused = 1;
constexpr uint8_t kBodyOneCall = 2;

// Apart from the batch's loop, whose registers it would otherwise take for every batch.
[[gnu::noinline]] ForTurns RunForTurns(Walk& w, int16_t start, int16_t endFor, LanguageTask* task,
                                       CompiledLines& compiled, int32_t left, int16_t shown) {
  const int32_t body = endFor - start;
  int16_t line = start;
  if (body < 1 || body > kMostFusedBody || left <= body + 1) return {line, shown, left, true};
  ControlEntry& e = w.stack.back();
  // The End for just run found the entry in this batch and stepped a long integer or a real.
  VariableEntry* v = e.counter;
  // Each body line with its entries, found once: no entry comes, goes or moves in a batch.
  struct Found {
    CompiledLine* line;
    VariableEntry* target;
    const VariableEntry* a;
    const VariableEntry* b;
  };
  Found found[kMostFusedBody];
  for (int16_t l = start; l < endFor; ++l) {
    CompiledLine& b = compiled.At(l);
    if (b.kind != CompiledKind::kAssign) return {line, shown, left, true, b.kind != CompiledKind::kUnmade};
    Found& f = found[l - start];
    f.line = &b;
    f.target = compiled.Entry(b.target, task);
    f.a = compiled.OperandEntry(b.a, task);
    f.b = b.pair ? compiled.OperandEntry(b.b, task) : nullptr;
    if (!f.target || f.target == v || (b.a.kind == CompiledOperand::kSlot && !f.a) ||
        (b.pair && b.b.kind == CompiledOperand::kSlot && !f.b)) {
      return {line, shown, left, true};
    }
  }
  MethodCall* call = w.call;
  const bool isLong = v->tag == kLangLong;
  const uint8_t typed = (v->flags & kVariableFixedTypeFlag) ? 1 : 0;
  int32_t number = 0;
  double real = 0;
  if (isLong) std::memcpy(&number, v->payload, sizeof number);
  else std::memcpy(&real, v->payload, sizeof real);
  uint32_t stamp = v->stamp;
  const bool down = e.step < 0;
  const double limit = down ? e.end - kForTolerance : e.end + kForTolerance;
  const double step = e.step;
  const uint32_t longStep = uint32_t(e.longStep);
  double current = e.current;
  while (left > body + 1) {
    for (int16_t l = start; l < endFor; ++l) {
      const Found& f = found[l - start];
      CompiledLine& b = *f.line;
      if (!compiled.AssignFound(b, f.target, f.a, f.b, task, call)) {
        if (++b.declines >= kDeclinesBeforeGeneral) b.kind = CompiledKind::kGeneral;
        e.current = current;
        return {l, shown, left, false};
      }
      if (b.declines) b.declines = 0;
      --left;
      shown = l;
    }
    // What StepCounterEntry leaves.
    task->fixedTypeFlag = typed;
    if (isLong) {
      number = int32_t(uint32_t(number) + longStep);
      std::memcpy(v->payload, &number, sizeof number);
      current = double(number);
    } else {
      real += step;
      std::memcpy(v->payload, &real, sizeof real);
      current = real;
    }
    v->marker = kLangMarkerNone;
    v->stamp = ++stamp;
    --left;
    shown = endFor;
    if (!(down ? current >= limit : current <= limit)) {
      e.current = current;
      w.stack.pop_back();
      return {int16_t(endFor + 1), shown, left, true};
    }
  }
  e.current = current;
  return {start, shown, left, true};
}

// A compiled call line, the batch's last: what the fast lane does for the line (counted, its number
// shown, locked for the evaluator, the interrupt looked at after it), the call run by the decoded
// form with its arguments read from the batch's slots. False, with nothing done, where an argument
// is no number or the method is unknown.
// After it the count to the next check and the line shown are the task's and the call's.
[[gnu::always_inline]] inline bool RunCallOfNumbers(CompiledCall& site, CompiledLines& compiled, MethodCall* call,
                                                    LanguageTask* task, const CompiledNumber* values, int16_t count,
                                                    uint8_t flag);

// quiet: the callee ran alone (RunCallOfNumbers) and nothing was looked at after it.
[[gnu::always_inline]] inline bool CompiledCallSteps(Walk& w, int16_t at, LanguageTask* task, CompiledLines& compiled,
                                                     const CompiledLine& c, int32_t left, bool* quiet) {
  MethodCall* call = w.call;
  CompiledNumber values[kMostCompiledArguments];
  uint8_t flag = task->fixedTypeFlag;
  if (!compiled.CallArguments(c, task, call, values, &flag)) return false;
  CompiledCall& site = compiled.Call(c);
  const int16_t count = int16_t(site.arguments.size());
  task->linesUntilChecks = left - 1;
  call->lineNumber = at;
  w.code.Prepare(call, at);
  bool ran;
  if (site.ofParameter) {
    ran = RunParameterOfCalls(*site.decoded, site.method, call->preparedLine, call, task, values, count, flag,
                              &compiled, &c);
    compiled.NoteOtherCodeRan();
  } else {
    ran = RunCallOfNumbers(site, compiled, call, task, values, count, flag);
  }
  if (!ran) return false;
  if (FlagsMaySay(task) && (task->abortAsked || task->traceRequest)) {
    NeedLocals(w, task);
    CheckInterrupt(call);
    return true;
  }
  *quiet = !site.ofParameter && site.foundAtMark == compiled.QuietMark();
  return true;
}

// The same apart from the batch's loop, whose registers it would otherwise take for every batch.
[[gnu::noinline]] bool RunCompiledCall(Walk& w, int16_t at, LanguageTask* task, CompiledLines& compiled,
                                       const CompiledLine& c, int32_t left, bool* quiet) {
  return CompiledCallSteps(w, at, task, compiled, c, left, quiet);
}

// A command line in the batch: what the fast lane does for it (the locals made, counted, its number
// shown, run from its decoded form, the interrupt looked at after it), the tables its slots are
// found in noted first, as before a call. After it the count to the next check and the line shown
// are the task's and the call's.
[[gnu::noinline]] void RunCommandLine(Walk& w, int16_t at, LanguageTask* task, CompiledLines& compiled, int32_t left) {
  NeedLocals(w, task);
  compiled.NoteTables(task);
  task->linesUntilChecks = left - 1;
  w.line = at;
  w.call->lineNumber = at;
  // Its value calls a command, so it is neither a plain pair nor one number: the fast lane's plain
  // assignment would decline it.
  DecodedStatement(w, w.code.Decoded(at, true));
}

// After a compiled call: what the runner's loop and the fast lane look at before the next line
// (the count to the next check and the line the batch's loop tests) finds nothing that ends the
// batch, so the lines after the call run in it.
inline bool GoesOnAfterCall(const LanguageTask* task, const LanguageCoreState& state) {
  return PendingRuntimeError() == 0 && !ProcessBeingStopped() && !task->debuggerPending && !CompiledCodeHook &&
         !state.compiledLinesOff;
}

// Where a batch stands: its line, the line shown, the count to the next check, whether a line ran.
struct BatchAt {
  int16_t line;
  int16_t shown;
  int32_t left;
  bool ran;
};

// The batch's end: what it kept in locals written back.
inline FastRun EndBatch(Walk& w, LanguageTask* task, LanguageCoreState& state, const BatchAt& at, bool other) {
  w.line = at.line;
  w.call->lineNumber = at.shown;
  task->linesUntilChecks = at.left;
  if (at.ran) ++state.compiledBatches;
  return other ? FastRun::kOther : at.ran ? FastRun::kPlain : FastRun::kDeclined;
}

// How RunCallTurns left the batch: at a line for the batch's loop to take (kGoOn), after a call
// that ran more than its callee's straight lines, whose steps after it are the loop's (kAfterCall),
// or at a line that declined (kDeclined, its count taken: the batch ends there).
enum class CallTurnsEnd : uint8_t { kGoOn, kAfterCall, kDeclined };

// The End for of a loop of one call line (endFor) after a quiet call in the same batch, stepped
// as the batch's loop steps it: true with at back at the loop's first line while it goes on; else
// false with at after the loop (ended: kGoOn), at the End for for the batch's loop to take (kGoOn),
// or at it declined (kDeclined, its count taken).
[[gnu::always_inline]] inline bool StepOneCallLoop(Walk& w, int16_t endFor, CompiledLine& end, LanguageTask* task,
                                                   CompiledLines& compiled, BatchAt& at, CallTurnsEnd* ended) {
  if (at.left <= 1 || end.kind != CompiledKind::kEndFor) return (*ended = CallTurnsEnd::kGoOn, false);
  ControlEntry& e = w.stack.back();
  if (e.counterBatch != compiled.Batch()) return (*ended = CallTurnsEnd::kGoOn, false);
  if (!e.counter || !StepCounterEntry(e, e.counter, task)) {
    if (++end.declines >= kDeclinesBeforeGeneral) end.kind = CompiledKind::kGeneral;
    *ended = CallTurnsEnd::kDeclined;
    return false;
  }
  if (end.declines) end.declines = 0;
  --at.left;
  at.shown = endFor;
  if (!ForGoesOn(e)) {
    w.stack.pop_back();
    at.line = int16_t(endFor + 1);
    return (*ended = CallTurnsEnd::kGoOn, false);
  }
  at.line = e.line;
  return true;
}

// Turns of RunCallTurns whose callee runs alone again (defined with RunCallOfNumbers); false, with
// nothing of the turn at the call line done, where the next turn is not one (end untouched).
bool RunAloneTurns(Walk& w, int16_t start, int16_t endFor, LanguageTask* task, CompiledLines& compiled, BatchAt& at,
                   uint64_t batch, CallTurnsEnd* end);

// Turns of a For loop whose body is one compiled call line (start), after its End for (endFor) ran
// and sent the walk back to it: the call line and the End for run turn after turn as the batch's
// loop runs them one by one, while each call's callee runs alone. The loop's entry stays on top of
// the walk's stack (a call runs its callee in a walk of its own), so the tests the batch's loop
// makes of it before each line find what they found when the End for ran. at: where the batch
// stands, brought up to date; called: a call ran.
[[gnu::noinline]] CallTurnsEnd RunCallTurns(Walk& w, int16_t start, int16_t endFor, LanguageTask* task,
                                            CompiledLines& compiled, BatchAt& at, uint64_t batch, bool* called) {
  CompiledLine& c = compiled.At(start);
  for (;;) {
    if (at.left <= 1 || c.kind != CompiledKind::kCall) return CallTurnsEnd::kGoOn;
    compiled.NoteTables(task);
    bool quiet = false;
    if (!RunCompiledCall(w, start, task, compiled, c, at.left, &quiet)) {
      if (++c.declines >= kDeclinesBeforeGeneral) c.kind = CompiledKind::kGeneral;
      return CallTurnsEnd::kDeclined;
    }
    if (c.declines) c.declines = 0;
    at.left = task->linesUntilChecks;
    at.shown = w.call->lineNumber;
    at.line = endFor;
    at.ran = true;
    *called = true;
    if (!quiet || batch != compiled.Batch()) return CallTurnsEnd::kAfterCall;
    // The End for, in the same batch: the counter's entry is the one it found.
    CallTurnsEnd ended = CallTurnsEnd::kGoOn;
    if (!StepOneCallLoop(w, endFor, compiled.At(endFor), task, compiled, at, &ended)) return ended;
    CallTurnsEnd alone = CallTurnsEnd::kGoOn;
    if (RunAloneTurns(w, start, endFor, task, compiled, at, batch, &alone)) return alone;
  }
}

// The loop of a batch begun at at.
[[gnu::always_inline]] inline FastRun BatchLoop(Walk& w, LanguageTask* task, CompiledLines& compiled,
                                                LanguageCoreState& state, BatchAt at) {
  uint64_t batch = compiled.Batch();
  int16_t line = at.line;
  int16_t shown = at.shown;
  int32_t left = at.left;
  const int16_t lines = w.lines;
  bool ran = at.ran;
  bool other = false;
  while (left > 1 && line >= 1 && line <= lines) {
    CompiledLine& c = compiled.At(line);
    if (c.kind == CompiledKind::kUnmade) {
      w.line = line;
      MakeCompiled(w, compiled);
      if (c.local) NeedLocals(w, task);
    }
    if (c.kind == CompiledKind::kGeneral) break;
    if (!w.stack.empty() && w.stack.back().again && (c.kind != CompiledKind::kWhile || w.stack.back().line != line)) {
      break;
    }
    const int16_t at = line;
    // RunCompiledLine leaves a call line to the steps below.
    if (c.kind == CompiledKind::kCall || !RunCompiledLine(w, line, task, compiled, c)) {
      if (c.kind == CompiledKind::kCall) compiled.NoteTables(task);
      bool quiet = false;
      if (c.kind == CompiledKind::kCall && RunCompiledCall(w, at, task, compiled, c, left, &quiet)) {
        if (c.declines) c.declines = 0;
        left = task->linesUntilChecks;
        shown = w.call->lineNumber;
        line = int16_t(at + 1);
        ran = true;
        other = true;
        // A callee that ran alone, with no batch of these lines in it, changed nothing the steps
        // below look at: no error, no yield, no table, the same tolerance.
        if (quiet && batch == compiled.Batch()) continue;
        if (!GoesOnAfterCall(task, state)) break;
        compiled.GoOnAfterCall(batch, task);
        batch = compiled.Batch();
        continue;
      }
      if (c.kind == CompiledKind::kCommand) {
        RunCommandLine(w, at, task, compiled, left);
        // A command may change what a call found in this batch looks at again.
        compiled.NoteOtherCodeRan();
        left = task->linesUntilChecks;
        shown = w.call->lineNumber;
        line = int16_t(at + 1);
        ran = true;
        other = true;
        if (!GoesOnAfterCall(task, state)) break;
        compiled.GoOnAfterCall(batch, task);
        batch = compiled.Batch();
        continue;
      }
      // A decline leaves the count and the line shown to the batch's end, which writes them.
      if (++c.declines >= kDeclinesBeforeGeneral) c.kind = CompiledKind::kGeneral;
      break;
    }
    if (c.declines) c.declines = 0;
    --left;
    shown = at;
    ran = true;
    if (c.kind == CompiledKind::kEndFor && line <= at && c.op == kBodyOneCall) {
      BatchAt turns{line, shown, left, ran};
      const CallTurnsEnd end = RunCallTurns(w, line, at, task, compiled, turns, batch, &other);
      line = turns.line;
      shown = turns.shown;
      left = turns.left;
      if (end == CallTurnsEnd::kDeclined) break;
      if (end == CallTurnsEnd::kAfterCall) {
        if (!GoesOnAfterCall(task, state)) break;
        compiled.GoOnAfterCall(batch, task);
        batch = compiled.Batch();
      }
    } else if (c.kind == CompiledKind::kEndFor && line <= at && c.op != kBodyNeverFused) {
      const ForTurns turns = RunForTurns(w, line, at, task, compiled, left, shown);
      line = turns.line;
      shown = turns.shown;
      left = turns.left;
      if (turns.never) c.op = at - line == 1 && compiled.At(line).kind == CompiledKind::kCall ? kBodyOneCall : kBodyNeverFused;
      if (!turns.goOn) break;
    }
  }
  return EndBatch(w, task, state, BatchAt{line, shown, left, ran}, other);
}

// Compiled lines one after another, in one batch, while no check is due and each line has a
// compiled form: kPlain when one ran at least (each is a plain line), kOther when one was a call
// (which runs other code; the batch goes on after it while nothing the runner looks at is due).
// Taken where the fast lane would take the line, after its checks. The line, the count to the next check and the line number the
// call shows are kept in locals while the batch runs (no line of it reads them) and written back
// after it.
[[gnu::noinline]] FastRun RunCompiledLines(Walk& w, LanguageTask* task) {
  LanguageCoreState& state = CurrentLanguageCoreState();
  CompiledLines& compiled = w.code.Compiled();
  if (CompiledAt(w, compiled).kind == CompiledKind::kGeneral || state.compiledLinesOff) {
    return FastRun::kDeclined;
  }
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) return FastRun::kDeclined;
  // The lines made already that name a local find the call's table made.
  if (compiled.NamesLocals()) NeedLocals(w, task);
  compiled.StartBatch();
  return BatchLoop(w, task, compiled, state, BatchAt{w.line, w.call->lineNumber, task->linesUntilChecks, false});
}

// The batch a callee's straight lines began, gone on from a line they leave to it.
[[gnu::noinline]] FastRun ContinueBatch(Walk& w, LanguageTask* task, CompiledLines& compiled, LanguageCoreState& state,
                                        BatchAt at) {
  return BatchLoop(w, task, compiled, state, at);
}

// The lines a callee's batch runs by themselves: none of them touches the loop stack or runs other code.
constexpr uint32_t kStraightKinds = 1u << unsigned(CompiledKind::kParameter) | 1u << unsigned(CompiledKind::kAssign) |
                                    1u << unsigned(CompiledKind::kNext) | 1u << unsigned(CompiledKind::kIf) |
                                    1u << unsigned(CompiledKind::kElse);
[[gnu::always_inline]] inline bool IsStraightKind(CompiledKind kind) { return unsigned(kind) < 32 && (kStraightKinds >> unsigned(kind)) & 1u; }

// A callee's If or Else line's skip, scanned the first time only (Remembered without the walk).
[[gnu::noinline]] int16_t ScanCalleeSkip(MethodCall* call, MethodLines& code, int16_t line, bool isElse) {
  Walk w(call, code, 0);
  w.line = line;
  return isElse ? SkipElse(w, line) : SkipIf(w, line);
}

[[gnu::always_inline]] inline int16_t CalleeSkip(MethodCall* call, MethodLines& code, int16_t line, bool isElse) {
  int16_t& slot = code.Skip(line);
  if (slot == 0) slot = ScanCalleeSkip(call, code, line, isElse);
  return slot;
}

// How a callee's straight lines ended: at a line of another kind, left to the batch's loop
// (kOther), or with the batch's end to take (a line declined, the count ran out or the lines ended).
enum class StraightEnd : uint8_t { kOther, kEnd };

// The straight lines of a compiled call's callee from at, in the caller's batch (begun for the
// callee's lines), while the count allows: what the batch's loop does for them, without the walk,
// whose loop stack they never touch. alone: cleared where a line joins texts or declines. Begun at
// line 1 of a callee of lines with more than one line to go before the next check.
[[gnu::always_inline]] inline StraightEnd StraightLines(MethodLines& code, CompiledLines& compiled, MethodCall* call,
                                                        LanguageTask* task, BatchAt& at, bool* alone) {
  const int16_t lines = code.Count();
  do {
    CompiledLine& c = compiled.At(at.line);
    const int16_t line = at.line;
    bool on = false;
    bool done = true;
    // The straight kinds (IsStraightKind), told apart in one dispatch.
    switch (c.kind) {
      case CompiledKind::kParameter:
        done = compiled.AssignParameter(c, task, call);
        ++at.line;
        break;
      case CompiledKind::kAssign:
        if (c.pair && c.op == kOpAdd && c.a.kind == CompiledOperand::kSlot && c.b.kind == CompiledOperand::kSlot) {
          *alone = false;
        }
        done = compiled.Assign(c, task, call);
        ++at.line;
        break;
      case CompiledKind::kIf:
        done = compiled.Condition(c, task, call, &on);
        if (!done) break;
        at.line = on ? int16_t(line + 1) : CalleeSkip(call, code, line, false);
        break;
      case CompiledKind::kElse: at.line = CalleeSkip(call, code, line, true); break;
      case CompiledKind::kNext: ++at.line; break;
      default: return StraightEnd::kOther;
    }
    if (!done) {
      // As the batch's loop leaves a line that declines.
      *alone = false;
      at.line = line;
      if (++c.declines >= kDeclinesBeforeGeneral) c.kind = CompiledKind::kGeneral;
      return StraightEnd::kEnd;
    }
    if (c.declines) c.declines = 0;
    --at.left;
    at.shown = line;
    at.ran = true;
  } while (at.left > 1 && at.line >= 1 && at.line <= lines);
  return StraightEnd::kEnd;
}

// FastLine's steps for the first line of a compiled call's callee (the walk at line 1, its loop
// stack empty), in the frame of the call: the batch's first lines, while they are straight ones,
// run here, and the batch goes on in the general loop from the first other line. The callee runs
// inside the caller's batch, so the count of lines to the next check is the one they share.
// alone: every line of the callee ran here, none of them a join of texts.
[[gnu::always_inline]] inline FastRun CalleeLines(Walk& w, LanguageTask* task, bool withDebugger, bool* alone) {
  LanguageCoreState& state = CurrentLanguageCoreState();
  // Without the debugger's steps, FastLine's other tests (no error pending, no process being
  // stopped, no stale debugger window, no compiled code) were made by the caller's batch and by the
  // frame just begun, with nothing run in between that could change their answers.
  *alone = true;
  if (w.lines < 1 || (withDebugger && (PendingRuntimeError() != 0 || task->debuggerPending || CompiledCodeHook ||
                                       ProcessBeingStopped()))) {
    *alone = false;
    return FastLine(w, task, false);
  }
  // The stack the lines need is less than the frame's (RunLent) and taken from the same frame.
  static_assert(kExpressionStackNeed <= kMethodStackNeed);
  CompiledLines& compiled = w.code.Compiled();
  if (!IsStraightKind(compiled.At(1).kind) || state.compiledLinesOff) {
    *alone = false;
    return FastLine(w, task, false);
  }
  if (compiled.NamesLocals()) NeedLocals(w, task);
  compiled.StartBatch();
  BatchAt at{1, w.call->lineNumber, task->linesUntilChecks, false};
  if (StraightLines(w.code, compiled, w.call, task, at, alone) == StraightEnd::kOther) {
    *alone = false;
    return ContinueBatch(w, task, compiled, state, at);
  }
  if (at.line >= 1 && at.line <= w.lines) *alone = false;
  return EndBatch(w, task, state, at, false);
}

FastRun RunFastLine(Walk& w, LanguageTask* task) {
  const uint8_t kind = KindAt(w, w.line);
  if (!w.stack.empty() && w.stack.back().again && (kind != kTokenWhile || w.stack.back().line != w.line)) {
    return FastRun::kDeclined;
  }
  MethodCall* c = w.call;
  c->lineNumber = w.line;
  switch (kind) {
    case kTokenEndOfLine:
    case kTokenEndIf:
    case kTokenEndCase:
    case kTokenComment: ++w.line; break;
    case kTokenIf: {
      bool on = false;
      if (!FastCondition(w, task, &on)) return FastRun::kDeclined;
      w.line = on ? int16_t(w.line + 1) : Remembered(w, [&] { return SkipIf(w, w.line); });
      break;
    }
    case kTokenElse: w.line = Remembered(w, [&] { return SkipElse(w, w.line); }); break;
    case kTokenWhile: {
      bool on = false;
      if (!FastCondition(w, task, &on)) return FastRun::kDeclined;
      TakeWhile(w, on);
      break;
    }
    case kTokenEndWhile:
      if (w.stack.empty()) return FastRun::kDeclined;
      w.line = w.stack.back().line;
      w.stack.back().again = 1;
      break;
    case kTokenEndFor: {
      if (w.stack.empty() || !StepNumberCounter(w.stack.back())) return FastRun::kDeclined;
      ContinueFor(w, w.stack.back());
      break;
    }
    case kTokenCaseOf:
    case kTokenCaseBranch:
    case kTokenRepeat:
    case kTokenUntil:
    case kTokenFor: return FastRun::kDeclined;
    default: {
      DecodedLine* decoded = w.code.Decoded(w.line, true);
      if (decoded && RunPlainAssignment(*decoded, w.code.Line(w.line), c, task)) {
        ++w.line;
        break;
      }
      DecodedStatement(w, decoded);
      ++w.line;
      return FastRun::kOther;
    }
  }
  return FastRun::kPlain;
}

// After a line: the abort seen, a pending error's method run; true when the walk goes on.
bool AfterLine(Walk& w, LanguageTask* task, DebuggerSwitch& debugger) {
  // Control lines reach no statement's check: the abort is seen after every line.
  if (FlagsMaySay(task) && task->abortAsked && PendingRuntimeError() == 0) CheckInterrupt(w.call);
  if (PendingRuntimeError() != 0) {
    NeedLocals(w, task);
    RunErrorMethodIfArmed(task);
    CheckInterrupt(w.call);
  }
  if (w.line >= 1 && w.line <= w.lines && PendingRuntimeError() == 0 && !ProcessBeingStopped()) return true;
  if (!DebuggerMayShow(task) || debugger.Off()) return false;
  NeedLocals(w, task);
  w.call->lineNumber = w.line;
  Installed<MethodDebuggerServices>().showAtLine(w.line, false, true, w.call);
  ReadMarksAfterStop(w);
  CheckInterrupt(w.call);
  w.line = w.call->lineNumber;
  return !(w.line < 1 || w.line > w.lines || PendingRuntimeError() != 0 || ProcessBeingStopped());
}

// The walk of the structured lines. first: the fast lane's answer for the walk's line when the
// caller took it already (kDeclined sends the line to the general steps), null when not.
// The commonest end, past the last line with nothing to look at after it: what AfterLine finds.
inline bool EndedQuietly(const Walk& w, LanguageTask* task) {
  return (w.line < 1 || w.line > w.lines) && !FlagsMaySay(task) && PendingRuntimeError() == 0 && !task->traceMode;
}

void WalkStructured(Walk& w, LanguageTask* task, DebuggerSwitch& debugger, const FastRun* first) {
  bool markers = (w.code.HasMarkers() || DebuggerChecksEveryLine()) && !debugger.Off();
  bool clear = false;
  for (;;) {
    FastRun run;
    if (first) {
      run = *first;
      first = nullptr;
    } else {
      run = !markers && task->linesUntilChecks > 1 ? FastLine(w, task, clear) : FastRun::kDeclined;
    }
    clear = false;
    if (run != FastRun::kDeclined) {
      if (w.line >= 1 && w.line <= w.lines && !FlagsMaySay(task) &&
          (run == FastRun::kPlain || (PendingRuntimeError() == 0 && !ProcessBeingStopped()))) {
        clear = run == FastRun::kPlain;
        continue;
      }
      if (EndedQuietly(w, task)) break;
      if (AfterLine(w, task, debugger)) continue;
      break;
    }
    const bool due = LineChecksDue(task);
    uint8_t kind = KindAt(w, w.line);
    // Without a breakpoint marker in the method, the debugger has a line to see only in trace mode.
    if (markers || (due && !debugger.Off())) {
      CheckDebuggerAtLine(w, &kind);
      // The debugger may have set a breakpoint in this code or armed a catch meanwhile.
      markers = (w.code.HasMarkers() || DebuggerChecksEveryLine()) && !debugger.Off();
    }
    if (w.line < 1 || w.line > w.lines) break;
    // The entry End while left for its While is taken off when another line comes (End while
    // closing another kind of entry, or the debugger moving on): End while took it off.
    if (!w.stack.empty() && w.stack.back().again && (kind != kTokenWhile || w.stack.back().line != w.line)) {
      w.stack.pop_back();
    }
    w.call->lineNumber = w.line;
    // The checks found nothing to do: the line may take the fast lane like the lines between checks,
    // counted once (the lane counts it again).
    if (due && !markers && task->linesUntilChecks > 1 && PendingRuntimeError() == 0) {
      ++task->linesUntilChecks;
      continue;
    }
    NeedLocals(w, task);
    if (PendingRuntimeError() == 0) RunStructuredLine(w, kind);
    if (!AfterLine(w, task, debugger)) break;
  }
}

void RunStructured(Walk& w) {
  LanguageTask* task = CurrentLanguageTask();
  DebuggerSwitch debugger;
  int32_t debuggerId = DebuggerEnterMethod(w.call, w.code.Code(), int16_t(w.lines + 1));
  WalkStructured(w, task, debugger, nullptr);
  DebuggerLeaveMethod(debuggerId);
}

// The walk's first line taken by the fast lane as WalkStructured would take it, for lines without a
// breakpoint marker; when that ends the method with nothing to look at after it (what AfterLine
// finds), the walk is over without its general loop, which otherwise goes on from there.
// held: the frame's entry is held for the debugger (see HoldEntry), not entered here.
[[gnu::always_inline]] inline void RunStructuredDirect(Walk& w, LanguageTask* task, bool held = false) {
  DebuggerSwitch debugger;
  int32_t debuggerId = held ? 0 : DebuggerEnterMethod(w.call, w.code.Code(), int16_t(w.lines + 1));
  if (task->linesUntilChecks > 1) {
    // In the frame itself: a recursion through calls holds one frame fewer per level.
    const FastRun first = FastLineSteps(w, task, false);
    const bool ended = first != FastRun::kDeclined && EndedQuietly(w, task);
    if (!ended) WalkStructured(w, task, debugger, &first);
  } else {
    WalkStructured(w, task, debugger, nullptr);
  }
  if (!held) DebuggerLeaveMethod(debuggerId);
}

// RunStructuredDirect for the callee of a compiled call, its first lines begun by CalleeLines;
// withDebugger: the debugger's steps are installed (asked once for the call's frame).
[[gnu::always_inline]] inline void RunCalleeDirect(Walk& w, LanguageTask* task, bool withDebugger, bool held = false) {
  DebuggerSwitch debugger;
  int32_t debuggerId =
      withDebugger && !held ? DebuggerEnterMethod(w.call, w.code.Code(), int16_t(w.lines + 1)) : 0;
  if (task->linesUntilChecks > 1) {
    bool alone = false;
    const FastRun first = CalleeLines(w, task, withDebugger, &alone);
    const bool ended = first != FastRun::kDeclined && EndedQuietly(w, task);
    if (!ended) WalkStructured(w, task, debugger, &first);
    else w.call->numbers->ranAlone = alone && !w.locals && !w.call->params;
  } else {
    WalkStructured(w, task, debugger, nullptr);
  }
  if (withDebugger && !held) DebuggerLeaveMethod(debuggerId);
}

void RunLinked(Walk& w) {
  LanguageTask* task = CurrentLanguageTask();
  NeedLocals(w, task);
  const bool debuggerOff = Installed<ApplicationServices>().debuggerDisabled();
  for (;;) {
    const bool due = LineChecksDue(task);
    TbHandle line = w.code.Line(w.line);
    w.call->lineNumber = w.line;
    if (due && !debuggerOff && DebuggerMayShow(task)) {
      Installed<MethodDebuggerServices>().showAtLine(w.line, true, false, w.call);
      CheckInterrupt(w.call);
    }
    if (PendingRuntimeError() == 0) {
      CodeLineHeader head = LineHeader(line);
      if (head.kind == kConditionLine) {
        w.line = Condition(w, w.line) ? head.trueNext : head.markerOrNext;
      } else {
        Statement(w);
        w.line = head.markerOrNext;
      }
    }
    if (PendingRuntimeError() != 0 && task->errorMethodArmed && !ProcessBeingStopped() &&
        IsErrorMethodCode(PendingRuntimeError())) {
      task->errorMethodStarting = 1;
      unsigned char name[32];
      std::memcpy(name, task->errorMethodName, sizeof name);
      bool started = false;
      RunMethodByName(name, &started);
      task->errorMethodStarting = 0;
    }
    if (PendingRuntimeError() != 0 || (FlagsMaySay(task) && task->abortAsked)) CheckInterrupt(w.call);
    if (w.line < 1 || w.line > w.lines || PendingRuntimeError() != 0 || ProcessBeingStopped()) break;
  }
}

}  // namespace

uint8_t FirstTokenKind(TbHandle line) {
  if (!line) return kTokenEndOfLine;
  const uint8_t* t;
  int16_t position = 0;
  ReadToken(line, &t, &position);
  return t[0];
}

void InstallErrorMethod(const unsigned char* name) {
  LanguageTask* task = CurrentLanguageTask();
  CutVariableName(name, task->errorMethodName);
  task->errorMethodArmed = task->errorMethodName[0] != 0 ? 1 : 0;
}

void CheckInterrupt(MethodCall* call) {
  LanguageTask* task = CurrentLanguageTask();
  if (task->abortAsked) {
    PendingRuntimeError() = kErrorAbortAsked;
    return;
  }
  if (!task->traceRequest) return;
  Installed<MethodDebuggerServices>().closePendingWindow();
  task->interruptedMethod = call ? call->methodNumber : 0;
  task->interruptedLine = call ? call->lineNumber : 0;
  PendingRuntimeError() = kErrorDebuggerInterrupt;
  task->traceRequest = 0;
  if (!Installed<ApplicationServices>().debuggerDisabled() && !task->debuggerRunning &&
      Installed<ApplicationServices>().mayUseDebugger()) {
    Installed<MethodDebuggerServices>().openForInterrupt();
  }
}

namespace {

// A call that makes a table of locals often leaves it empty: empty tables nobody else holds are
// kept for the next calls, each under a new generation, so that no binding to it from an earlier
// call holds.
VQ9Variables* TakeLocalTable() {
  CallPoolState& pools = CurrentLanguageCoreState().callPools;
  if (pools.localTableCount == 0) return new VQ9Variables;
  return pools.localTables[--pools.localTableCount];
}

void GiveBackLocalTable(VQ9Variables* table) {
  CallPoolState& pools = CurrentLanguageCoreState().callPools;
  if (table->GetRefCount() == 1 && table->Count() == 0 && pools.localTableCount < kKeptLocalTables) {
    table->RemoveAll();
    pools.localTables[pools.localTableCount++] = table;
    return;
  }
  table->Release();
}

}  // namespace

namespace {

// The walk over lines the cache did not lend, apart from the common case so that its table of lines
// takes no room on the stack of every call (a recursion holds one frame per level).
[[gnu::noinline]] VQ9Variables* WalkOwnLines(MethodCall* call, TbHandle code, int16_t count, bool structured,
                                             size_t level) {
  MethodLines own(code, count);
  Walk w(call, own, level);
  if (structured) RunStructured(w);
  else RunLinked(w);
  return w.locals;
}

// The walk of the lines; answers the table of locals it made (null when no line needed one).
VQ9Variables* WalkLines(MethodCall* call, TbHandle code, int16_t lineCount, MethodLines* lent, size_t level) {
  const int16_t count = int16_t(lineCount < 0 ? -lineCount : lineCount);
  if (!lent || lent->Code() != code || lent->Count() != count) return WalkOwnLines(call, code, count, lineCount < 0, level);
  Walk w(call, *lent, level);
  if (lineCount < 0) RunStructured(w);
  else RunLinked(w);
  return w.locals;
}

}  // namespace

void RunMethodLines(MethodCall* call, int16_t methodNumber, TbHandle code, int16_t lineCount, MethodLines* lent) {
  LanguageTask* task = CurrentLanguageTask();
  VQ9Variables* callerLocals = task->localVariables;
  // The call's locals are made when a line needs them (see Walk).
  task->localVariables = nullptr;
  const size_t level = EnterCallChain(task);
  call->methodNumber = methodNumber;
  DebuggerPushCallContext(call);
  bool isErrorMethod = task->errorMethodStarting != 0;
  if (isErrorMethod) {
    task->errorMethodStarting = 0;
    task->errorMethodArmed = 0;
    SetErrorVariable(PendingRuntimeError());
    PendingRuntimeError() = 0;
  }
  VQ9Variables* locals = lineCount != 0 ? WalkLines(call, code, lineCount, lent, level) : nullptr;
  int16_t final = PendingRuntimeError();
  if (isErrorMethod && final != kErrorAbortedByCommand && final != kErrorDebuggerInterrupt && final != kErrorAbortAsked) {
    task->errorMethodArmed = 1;
  }
  task->callChain.pop_back();
  task->localVariables = callerLocals;
  if (locals) GiveBackLocalTable(locals);
  DebuggerPopCallContext();
}

namespace {

// RunMethodInContext's steps, inlined into RunMethodCode, which every project-method call takes.
[[gnu::always_inline]] inline void RunInContext(int16_t defaultTable, void* formContext, int16_t methodNumber,
                                                TbHandle code, int16_t lineCount, void* recordContext, void* formData,
                                                uint8_t formEvent, int16_t paramCount, TbHandle params,
                                                MethodLines* lent) {
  if (ProcessBeingStopped()) return;
  LanguageTask* task = CurrentLanguageTask();
  FreshMethodCall fresh;
  MethodCall& call = fresh.Call();
  call.recordContext = recordContext;
  call.defaultTable = int16_t(defaultTable < 0 ? -defaultTable : defaultTable);
  call.formContext = formContext;
  call.formData = formData;
  call.entryContext = formContext ? Installed<FormServices>().entryContext(formContext) : nullptr;
  call.formEvent = formEvent;
  // A compiled method inherits what this call holds so far: its record context, form and table.
  if (Installed<CompiledCodeServices>().compiledCodeInUse() &&
      RunCompiledMethodIfAny(&call, methodNumber, paramCount, params)) [[unlikely]]
    return;
  call.paramCount = paramCount;
  call.params = params;
  if (lent && params) call.paramSlots = int32_t(paramCount) + 1;
  MethodCall* saved = task->currentCall;
  task->currentCall = &call;
  RunMethodLines(&call, methodNumber, code, lineCount, lent);
  task->currentCall = saved;
}

}  // namespace

void RunMethodInContext(int16_t defaultTable, void* formContext, int16_t methodNumber, TbHandle code,
                        int16_t lineCount, void* recordContext, void* formData, uint8_t formEvent,
                        int16_t paramCount, TbHandle params, MethodLines* lent) {
  RunInContext(defaultTable, formContext, methodNumber, code, lineCount, recordContext, formData, formEvent, paramCount,
               params, lent);
}

void RunMethodCode(TbHandle code, int16_t lineCount, void* recordContext, void* formData, int16_t defaultTable,
                   uint8_t formEvent, void* callerContext, int16_t paramCount, TbHandle params, int16_t methodNumber,
                   MethodLines* lent) {
  if (!code) return;
  if (LanguageStackLeft(CurrentLanguageTask()) < kMethodStackNeed - CurrentLanguageTask()->stackReserve) {
    ShowStackOverflowAlert();
    return;
  }
  RunInContext(defaultTable, callerContext, methodNumber, code, lineCount, recordContext, formData, formEvent,
               paramCount, params, lent);
}

namespace {

// A callee's entry in the debugger's chain, left out while the debugger had nothing to do for the
// call (see DebuggerMayEnterLate): held for the debugger when the frame is made whole (made by the
// debugger only if it reads the chain meanwhile), as the call would have made it before the callee
// ran (its caller's locals current), and taken away when the frame ends.
struct LateEntry {
  int16_t methodNumber;
  VQ9Variables* callerLocals;
};

// The entry pushed at once, for the roads that run the callee some other way (the general steps,
// compiled code, the stack's alert).
void EnterLate(const LateEntry* late, LanguageTask* task) {
  if (!late) return;
  VQ9Variables* mine = task->localVariables;
  task->localVariables = late->callerLocals;
  DebuggerPushTraceList(late->methodNumber, nullptr);
  task->localVariables = mine;
}

inline void LeaveLate(const LateEntry* late) {
  if (late) DebuggerPopTraceList();
}

// The frame's entry in the debugger's chain held by the runner (see HeldChainEntry) for the debugger
// to make when it reads the chain, as the call would have pushed it before the callee ran.
inline void HoldEntry(HeldChainEntry& held, const LateEntry& late, MethodCall* call, MethodLines& code,
                      LanguageTask* task) {
  held.outer = task->heldChain;
  held.frame = call;
  held.code = code.Code();
  held.callerLocals = late.callerLocals;
  held.methodNumber = late.methodNumber;
  held.lineCountPlusOne = int16_t(code.Count() + 1);
  held.id = 0;
  held.made = false;
  task->heldChain = &held;
}

inline void DropEntry(const HeldChainEntry& held, LanguageTask* task) {
  task->heldChain = held.outer;
  if (held.made) [[unlikely]] DebuggerLeaveLateMethod(held.id);
}

// A callee's walk gone on from where its straight lines stopped (at, end), as RunCalleeDirect goes
// on from CalleeLines; written: the batch's end was written already; other: the walk looks at what
// the last line left before the next.
inline void GoOnWalk(Walk& w, LanguageTask* task, DebuggerSwitch& debugger, const BatchAt& at, StraightEnd end,
                     LanguageCoreState& state, CompiledLines& compiled, bool written, bool other) {
  FastRun first;
  if (end == StraightEnd::kOther) {
    first = ContinueBatch(w, task, compiled, state, at);
  } else if (written) {
    w.line = at.line;
    first = !at.ran ? FastRun::kDeclined : other ? FastRun::kOther : FastRun::kPlain;
  } else {
    first = EndBatch(w, task, state, at, other);
  }
  if (first == FastRun::kDeclined || !EndedQuietly(w, task)) WalkStructured(w, task, debugger, &first);
}

// The callee's frame made whole (its entry in the call chain and its walk) where its straight lines
// stopped, and its walk gone on from there as RunCalleeDirect goes on from CalleeLines; written: the
// batch's end was written already. Answers the table of locals the walk made. late: the entry in
// the debugger's chain the call left out, made here.
[[gnu::noinline]] VQ9Variables* GoOnWholeCallee(MethodLines& code, MethodCall* call, LanguageTask* task,
                                                const BatchAt& at, StraightEnd end, LanguageCoreState& state,
                                                CompiledLines& compiled, bool written, const LateEntry* late) {
  Walk w(call, code, EnterCallChain(task));
  DebuggerSwitch debugger;
  // The frame the debugger had nothing to do for may now stop or fail, and the lines left may call
  // others: it is entered from here on, held for the debugger when the call left its entry out.
  HeldChainEntry held;
  int32_t debuggerId = 0;
  if (late) HoldEntry(held, *late, w.call, w.code, task);
  else debuggerId = DebuggerEnterMethod(w.call, w.code.Code(), int16_t(w.lines + 1));
  GoOnWalk(w, task, debugger, at, end, state, compiled, written, false);
  if (late) DropEntry(held, task);
  else DebuggerLeaveMethod(debuggerId);
  task->callChain.pop_back();
  return w.locals;
}

// A light callee's entries in the call chain and in the debugger's chain, made at its first call
// line and held until it ends (see RunLightCallee): what its frame made whole would hold, so that
// its callees, a stop in them and an error they raise find it in both chains.
struct LightEntries {
  size_t level = 0;  // 0: not made
  HeldChainEntry held;
};

void EnterLightEntries(LightEntries& entries, MethodCall* call, MethodLines& code, LanguageTask* task,
                       const LateEntry* late) {
  entries.level = EnterCallChain(task);
  call->lines = &code;
  if (late) HoldEntry(entries.held, *late, call, code, task);
}

inline void LeaveLightEntries(const LightEntries& entries, LanguageTask* task, const LateEntry* late) {
  if (late) DropEntry(entries.held, task);
  task->callChain.pop_back();
}

// GoOnWholeCallee for a light callee whose entries are made already, after a call line ran in the
// light frame (other: the walk looks at what the call left before the next line).
[[gnu::noinline]] VQ9Variables* GoOnEnteredCallee(MethodLines& code, MethodCall* call, LanguageTask* task,
                                                  const BatchAt& at, StraightEnd end, LanguageCoreState& state,
                                                  CompiledLines& compiled, bool written, const LateEntry* late,
                                                  const LightEntries& entries, bool other) {
  Walk w(call, code, entries.level);
  DebuggerSwitch debugger;
  GoOnWalk(w, task, debugger, at, end, state, compiled, written, other);
  LeaveLightEntries(entries, task, late);
  return w.locals;
}

// The callee's frame whole from its start, as RunLentFrame makes it without the debugger; late as
// for GoOnWholeCallee. apart: begun outside the caller's batch.
[[gnu::noinline]] VQ9Variables* RunWholeCallee(MethodLines& code, MethodCall* call, LanguageTask* task,
                                               const LateEntry* late, bool apart = false) {
  Walk w(call, code, EnterCallChain(task));
  HeldChainEntry held;
  if (late) HoldEntry(held, *late, w.call, w.code, task);
  if (apart) RunStructuredDirect(w, task, late != nullptr);
  else RunCalleeDirect(w, task, !DebuggerAbsent(), late != nullptr);
  if (late) DropEntry(held, task);
  task->callChain.pop_back();
  return w.locals;
}

// The loan of code a compiled call runs again without one (see RunCallOfNumbers), taken before
// anything but the callee's straight lines runs: other code may release or change what is not on
// loan. loan: null when the code is on loan already; else whether it is taken.
inline void TakeLateLoan(const LentCode& code, bool* loan) {
  if (!loan || *loan) return;
  ++static_cast<KeptCode*>(code.kept)->loans;
  *loan = true;
}

// Where a light callee's straight lines ended the method (written), EndBatch's writes; true when
// that ends the call with nothing to look at after it (what EndedQuietly finds).
[[gnu::always_inline]] inline bool EndedQuietlyAtLastLine(MethodLines& code, MethodCall* call, LanguageTask* task,
                                                          const BatchAt& at, StraightEnd end,
                                                          LanguageCoreState& state, bool* written) {
  *written = end == StraightEnd::kEnd && (at.line < 1 || at.line > code.Count());
  if (!*written) return false;
  call->lineNumber = at.shown;
  task->linesUntilChecks = at.left;
  if (!at.ran) return false;
  ++state.compiledBatches;
  return !FlagsMaySay(task) && PendingRuntimeError() == 0 && !task->traceMode;
}

// A compiled call line of a light callee (see RunLightCallee), its entries in the chains made, run
// as CompiledCallSteps runs it but without the callee's walk. False, with nothing done, where the
// line declines; else at is after the line, and quiet says that nothing the walk would look at
// after it is due, and the lines after it may go on here.
[[gnu::noinline]] bool RunLightCall(CompiledLines& compiled, MethodCall* call, LanguageTask* task, BatchAt& at,
                                    bool* quiet) {
  const int16_t line = at.line;
  const CompiledLine& c = compiled.At(line);
  compiled.NoteTables(task);
  const uint64_t batch = compiled.Batch();
  CompiledNumber values[kMostCompiledArguments];
  uint8_t flag = task->fixedTypeFlag;
  if (!compiled.CallArguments(c, task, call, values, &flag)) return false;
  CompiledCall& site = compiled.Call(c);
  const int16_t count = int16_t(site.arguments.size());
  task->linesUntilChecks = at.left - 1;
  call->lineNumber = line;
  call->lines->Prepare(call, line);
  bool ran;
  if (site.ofParameter) {
    ran = RunParameterOfCalls(*site.decoded, site.method, call->preparedLine, call, task, values, count, flag,
                              &compiled, &c);
    compiled.NoteOtherCodeRan();
  } else {
    ran = RunCallOfNumbers(site, compiled, call, task, values, count, flag);
  }
  if (!ran) {
    task->linesUntilChecks = at.left;
    call->lineNumber = at.shown;
    return false;
  }
  at.left = task->linesUntilChecks;
  at.shown = call->lineNumber;
  at.line = int16_t(line + 1);
  at.ran = true;
  if (FlagsMaySay(task) && (task->abortAsked || task->traceRequest)) {
    CheckInterrupt(call);
    *quiet = false;
    return true;
  }
  *quiet = !FlagsMaySay(task) && !task->traceMode && GoesOnAfterCall(task, CurrentLanguageCoreState());
  if (*quiet) compiled.GoOnAfterCall(batch, task);
  return true;
}

// RunLightCallee's steps from a call line its straight lines reached (at): its call lines run in the
// light frame too, while each call leaves nothing to look at, with the entries its callees find in
// the chains (with the debugger installed, the one the call left out) made at the first of them.
// Apart from the callee's first steps, which most callees end with. Answers the table of locals the
// walk made where the frame was made whole.
[[gnu::noinline]] VQ9Variables* RunLightCalls(const LentCode& lent, MethodCall* call, LanguageTask* task,
                                              const BatchAt& from, bool* loan, const LateEntry* late) {
  // Field by field: the straight lines just wrote them so, and a copy of the whole would wait for them.
  BatchAt at{from.line, from.shown, from.left, from.ran};
  MethodLines& code = *lent.lines;
  LanguageCoreState& state = CurrentLanguageCoreState();
  CompiledLines& compiled = code.Compiled();
  TakeLateLoan(lent, loan);
  LightEntries entries;
  EnterLightEntries(entries, call, code, task, late);
  bool alone = false;
  bool called = false;
  StraightEnd end = StraightEnd::kOther;
  while (end == StraightEnd::kOther && at.left > 1 && compiled.At(at.line).kind == CompiledKind::kCall) {
    bool quiet = false;
    if (!RunLightCall(compiled, call, task, at, &quiet)) break;
    called = true;
    if (!quiet) return GoOnEnteredCallee(code, call, task, at, StraightEnd::kEnd, state, compiled, false, late, entries, true);
    if (at.line < 1 || at.line > code.Count() || at.left <= 1) {
      end = StraightEnd::kEnd;
      break;
    }
    end = StraightLines(code, compiled, call, task, at, &alone);
  }
  bool written = false;
  if (EndedQuietlyAtLastLine(code, call, task, at, end, state, &written)) {
    call->numbers->ranAlone = false;
    LeaveLightEntries(entries, task, late);
    return nullptr;
  }
  return GoOnEnteredCallee(code, call, task, at, end, state, compiled, written, late, entries, called);
}

// The callee of a compiled call without the debugger's steps, its frame kept light: a callee whose
// lines are all straight ones and name no local runs them with no entry in the call chain and no
// walk (nothing they do reads either), and when they end the method with nothing to look at after
// them that is the whole call. With no debugger installed, or one idle for the call (late), its
// compiled call lines run in the light frame too (RunLightCall), so that a recursion makes no whole frame while its calls leave nothing
// to look at. Anything else (a line of another kind or one that declines, the count to the next
// check running out, an error or a flag to look at) makes the frame whole where they stopped
// (GoOnWholeCallee). False, with nothing run, when the first line is no straight one
// or a line names a local; locals: the table of locals the whole frame's walk made.
// again: the same call line ran this callee alone last (see RunLent), which it did only past these
// tests, which only other code changes the answers of.
[[gnu::always_inline]] inline bool RunLightCallee(const LentCode& lent, MethodCall* call, LanguageTask* task,
                                                  VQ9Variables** locals, bool again, bool* loan,
                                                  const LateEntry* late) {
  MethodLines& code = *lent.lines;
  LanguageCoreState& state = CurrentLanguageCoreState();
  CompiledLines& compiled = code.Compiled();
  if (!again && (code.Count() < 1 || !IsStraightKind(compiled.At(1).kind) || state.compiledLinesOff ||
                 compiled.NamesLocals())) {
    return false;
  }
  compiled.StartBatch();
  BatchAt at{1, call->lineNumber, task->linesUntilChecks, false};
  bool alone = true;
  const StraightEnd end = StraightLines(code, compiled, call, task, at, &alone);
  if (end == StraightEnd::kOther && at.left > 1 && compiled.At(at.line).kind == CompiledKind::kCall &&
      (late || DebuggerAbsent())) {
    *locals = RunLightCalls(lent, call, task, at, loan, late);
    return true;
  }
  bool written = false;
  if (EndedQuietlyAtLastLine(code, call, task, at, end, state, &written)) {
    call->numbers->ranAlone = alone && !call->params;
    return true;
  }
  TakeLateLoan(lent, loan);
  *locals = GoOnWholeCallee(code, call, task, at, end, state, compiled, written, late);
  return true;
}

// RunInContext and RunMethodLines in one frame for structured lines lent without breakpoint markers
// (no error method starting): the call record, the call chain's entry and the debugger's steps as
// there, the walk begun by the fast lane.
// inBatch: the callee of a compiled call, begun in the caller's batch. late: the call left its entry
// in the debugger's chain out (see DebuggerMayEnterLate); the frame runs light and makes the entry
// when it is made whole.
template <bool inBatch>
[[gnu::always_inline]] inline void RunLentFrame(MethodCall* caller, const LentCode& code, int16_t paramCount,
                                                TbHandle params, LanguageTask* task, NumberParameters* numbers,
                                                bool again = false, bool* loan = nullptr, bool late = false) {
  if (ProcessBeingStopped()) return;
  FreshMethodCall fresh;
  MethodCall& call = fresh.Call();
  if (caller) {
    call.recordContext = caller->recordContext;
    call.defaultTable = int16_t(caller->defaultTable < 0 ? -caller->defaultTable : caller->defaultTable);
    call.formData = caller->formData;
    call.formEvent = caller->formEvent;
  }
  call.paramCount = paramCount;
  call.params = params;
  if (params) call.paramSlots = int32_t(paramCount) + 1;
  call.numbers = numbers;
  MethodCall* saved = task->currentCall;
  task->currentCall = &call;
  VQ9Variables* callerLocals = task->localVariables;
  task->localVariables = nullptr;
  call.methodNumber = code.methodNumber;
  // Without the debugger no chain of its needs the frame either: a frame apart from a batch runs
  // light too, as a late one does.
  const bool withDebugger =
      !late && (task->traceMode || task->traceRequest || (inBatch ? !DebuggerIdle() : !DebuggerAbsent()));
  if (!withDebugger) {
    // The light frame: nothing in it reads the call chain or the walk until they are made. Apart
    // from a batch, the lines begin one as the fast lane would begin it for the first line.
    const LateEntry entry{code.methodNumber, callerLocals};
    const LateEntry* lateEntry = late ? &entry : nullptr;
    VQ9Variables* locals = nullptr;
    const bool mayBegin = inBatch || (numbers && PendingRuntimeError() == 0 && !task->debuggerPending &&
                                      !CompiledCodeHook);
    if (task->linesUntilChecks <= 1 || !mayBegin ||
        !RunLightCallee(code, &call, task, &locals, again, loan, lateEntry)) {
      TakeLateLoan(code, loan);
      locals = RunWholeCallee(*code.lines, &call, task, lateEntry, !inBatch);
    }
    task->localVariables = callerLocals;
    if (locals) GiveBackLocalTable(locals);
    task->currentCall = saved;
    return;
  }
  TakeLateLoan(code, loan);
  const size_t level = EnterCallChain(task);
  if (withDebugger) DebuggerPushCallContext(&call);
  Walk w(&call, *code.lines, level);
  if (inBatch) RunCalleeDirect(w, task, withDebugger);
  else RunStructuredDirect(w, task);
  task->callChain.pop_back();
  task->localVariables = callerLocals;
  if (w.locals) GiveBackLocalTable(w.locals);
  if (withDebugger) DebuggerPopCallContext();
  task->currentCall = saved;
}

// The frame apart from its caller: a recursion through the general calls holds one frame per level,
// kept small.
[[gnu::noinline]] void RunLentFrameApart(MethodCall* caller, const LentCode& code, int16_t paramCount,
                                         TbHandle params, LanguageTask* task, NumberParameters* numbers, bool late) {
  RunLentFrame<false>(caller, code, paramCount, params, task, numbers, false, nullptr, late);
}

// inPlace: the frame made in the caller's, its lines begun in the caller's batch (the compiled calls); else apart.
// numbers: the call's numbers when no block is made yet (params null). again: the same call line ran
// this callee alone last, in this batch, with nothing but plain lines run since (see
// RunCallOfNumbers): what only other code changes is as it was then (no compiled code, the same
// stack, no breakpoint marker, no error method starting, no debugger checking every line). loan:
// see TakeLateLoan. late: the call left its entry in the debugger's chain out; every road but the
// light frame's makes it first.
// RunLent's general steps, which hand the block on (made here).
[[gnu::always_inline]] inline void RunLentGeneral(MethodCall* caller, const LentCode& code, int16_t paramCount,
                                                  TbHandle params, LanguageTask* task, NumberParameters* numbers,
                                                  bool late) {
  if (numbers && !(params = MakeNumberParameterBlock(*numbers))) return;
  LateEntry entry{code.methodNumber, task->localVariables};
  EnterLate(late ? &entry : nullptr, task);
  if (caller) {
    RunInContext(caller->defaultTable, nullptr, code.methodNumber, code.code, code.lineCount, caller->recordContext,
                 caller->formData, caller->formEvent, paramCount, params, code.lines);
  } else {
    RunInContext(0, nullptr, code.methodNumber, code.code, code.lineCount, nullptr, nullptr, 0, paramCount, params,
                 code.lines);
  }
  LeaveLate(late ? &entry : nullptr);
}
void RunLentGeneralApart(MethodCall* caller, const LentCode& code, int16_t paramCount, TbHandle params,
                         LanguageTask* task, NumberParameters* numbers, bool late);

// apartHere: the frame apart is made in this one (a call of numbers, whose recursion then holds one
// frame fewer per level); the general steps are then taken apart.
template <bool inPlace, bool apartHere = false>
[[gnu::always_inline]] inline void RunLent(MethodCall* caller, const LentCode& code, int16_t paramCount,
                                           TbHandle params, LanguageTask* task, NumberParameters* numbers = nullptr,
                                           bool again = false, bool* loan = nullptr, bool late = false) {
  if (!code.code) return;
  // The entry the call left out, made on the roads below (the caller's locals still current).
  const auto lateEntry = [&](LateEntry& entry) -> const LateEntry* {
    entry = LateEntry{code.methodNumber, task->localVariables};
    return late ? &entry : nullptr;
  };
  LateEntry entry{};
  if (!again && Installed<CompiledCodeServices>().compiledCodeInUse()) [[unlikely]] {
    int16_t declared = 0;
    if (Installed<CompiledCodeServices>().findCompiledMethod(code.methodNumber, &declared)) {
      if (numbers && !(params = MakeNumberParameterBlock(*numbers))) return;
      EnterLate(lateEntry(entry), task);
      RunCompiledMethodIfAny(caller, code.methodNumber, paramCount, params);
      LeaveLate(late ? &entry : nullptr);
      return;
    }
  }
  if (!again && LanguageStackLeft(task) < kMethodStackNeed - task->stackReserve) [[unlikely]] {
    EnterLate(lateEntry(entry), task);
    ShowStackOverflowAlert();
    LeaveLate(late ? &entry : nullptr);
    return;
  }
  // Code not on loan is what the last call ran in this frame (see RunCallOfNumbers).
  if (loan || (code.lines && code.lineCount < 0 && code.lines->Code() == code.code &&
               code.lines->Count() == -code.lineCount &&
               (again || (!code.lines->HasMarkers() && !task->errorMethodStarting &&
                          !CurrentLanguageCoreState().debuggerChecksEveryLine)))) {
    if (inPlace) {
      RunLentFrame<true>(caller, code, paramCount, params, task, numbers, again, loan, late);
      return;
    }
    TakeLateLoan(code, loan);
    if (apartHere) RunLentFrame<false>(caller, code, paramCount, params, task, numbers, false, nullptr, late);
    else RunLentFrameApart(caller, code, paramCount, params, task, numbers, late);
    return;
  }
  TakeLateLoan(code, loan);
  if (apartHere) RunLentGeneralApart(caller, code, paramCount, params, task, numbers, late);
  else RunLentGeneral(caller, code, paramCount, params, task, numbers, late);
}

// RunLent's general steps apart from the frame made in place (see apartHere).
[[gnu::noinline]] void RunLentGeneralApart(MethodCall* caller, const LentCode& code, int16_t paramCount,
                                           TbHandle params, LanguageTask* task, NumberParameters* numbers, bool late) {
  RunLentGeneral(caller, code, paramCount, params, task, numbers, late);
}

}  // namespace

void RunLentMethodCode(MethodCall* caller, const LentCode& code, int16_t paramCount, TbHandle params) {
  RunLent<false>(caller, code, paramCount, params, CurrentLanguageTask());
}

void RunLentMethodCodeOfNumbers(MethodCall* caller, const LentCode& code, NumberParameters& numbers, bool late) {
  RunLent<false, true>(caller, code, numbers.count, nullptr, CurrentLanguageTask(), &numbers, false, nullptr, late);
}

namespace {

// A line that is one project-method call, alone or assigned to a variable, its arguments read as numbers by the compiled line (values, count, flag the fixed-type flag
// their reads leave): what EvaluateDecodedLine, RunDecodedLine, EvaluateItems (for the value),
// CallMethod, EvaluateArguments (each argument's EvaluateItems reading its numbers),
// RunProjectMethodCall and the assignment do, in their order, from the method's look-up on, with the
// callee's frame run here for a caller outside any form. The value's walk applies the call's result alone to an empty accumulator,
// which moves it as it is, so the result is assigned where the call left it. False, with nothing done
// but the method list brought up to date, when the method is unknown (the general steps raise that
// error).
[[gnu::always_inline]] inline bool RunCallOfNumbers(CompiledCall& site, CompiledLines& compiled, MethodCall* call,
                                                    LanguageTask* task, const CompiledNumber* values, int16_t count,
                                                    uint8_t flag) {
  const uint64_t stamp = PseudoResourceChangeStamp();
  const uint64_t generation = LastVariableGeneration();
  int16_t number = site.foundNumber;
  const bool again = site.foundAtMark == compiled.QuietMark() && site.foundAtStamp == stamp;
  if (!again) {
    DecodedItem* method = site.method;
    number = FindListedMethodNumber(method->token, method->site, site.listedAt);
    if (number == 0) return false;
  }
  bool alone = false;
  const KeptCode* kept = nullptr;
  TbHandle line = call->preparedLine;
  MethodCall* saved = task->currentCall;
  task->currentCall = call;
  call->currentLine = line;
  DecodedLine& decoded = *site.decoded;
  const bool assign = decoded.shape == DecodedShape::kAssignVariable;
  if (assign) {
    task->referenceModeRequest = 0;
    task->refSecondElement = -1;
  }
  LangValue value;
  if (call->formContext) {
    TbHandle params = nullptr;
    LentCode code = StartCallOfNumbers(task, number, values, count, flag, &params);
    RunProjectMethodCall(call, code, params, count, value);
  } else {
    // Called again alone: the code it borrowed last is still the method lent last, unchanged, and
    // nothing runs before the callee's straight lines, so it needs no loan unless more runs.
    KeptCode* const last = gLastLentCode.kept;
    bool onLoan = true;
    LentCode code;
    if (again && last && last == site.foundKept && gLastLentCode.handOuts == PseudoResourceHandOuts()) {
      onLoan = false;
      code.methodNumber = number;
      code.code = last->code;
      code.lineCount = last->lineCount;
      code.lines = last->lines.get();
      code.kept = last;
      if (count > 0) {
        task->referenceModeRequest = 0;
        task->refSecondElement = -1;
        task->fixedTypeFlag = flag;
      }
    } else {
      code = StartCallOfNumbersInPlace(task, number, count, flag);
    }
    kept = code.kept;
    NumberParameters numbers(values, count);
    const bool late = DebuggerMayEnterLate(task);
    CallLentMethodOfNumbers(
        call, code, numbers, value, task,
        [&](NumberParameters& given) {
          RunLent<true>(call, code, given.count, nullptr, task, &given, again, onLoan ? nullptr : &onLoan, late);
        },
        &onLoan, late);
    alone = numbers.ranAlone;
  }
  if (assign && PendingRuntimeError() == 0) {
    const ErrorSite site{line, decoded.endAt};
    AssignBoundVariable(decoded.scope, decoded.name, decoded.binding, value, &site);
  } else {
    DisposeValue(value);
  }
  task->currentCall = saved;
  // Nothing but the callee's straight lines and a number's assignment ran since the method list
  // was looked at: no table was made or changed its layout, nothing was allocated, the change stamp
  // stands. Until the batch ends, only plain lines run before this call's next turn, so the list
  // and the method found in it are still those found now.
  if (alone && generation == LastVariableGeneration() && PendingRuntimeError() == 0) {
    site.foundAtMark = compiled.QuietMark();
    site.foundAtStamp = stamp;
    site.foundNumber = number;
    site.foundKept = kept;
  } else {
    compiled.NoteOtherCodeRan();
  }
  return true;
}


// A turn of RunAloneTurns where the callee's straight lines left more to run, or ran not alone:
// what the steps of RunLentFrame, CallLentMethodOfNumbers, RunCallOfNumbers and CompiledCallSteps
// do after RunLightCallee, from where they stopped. ran: the lines ran to the method's end with
// nothing to look at after them (ranAlone set); else end and written as RunLightCallee had them.
// Answers whether the call left the batch quiet, as CompiledCallSteps answers it.
struct AloneTurn {
  Walk& w;
  LanguageTask* task;
  CompiledLines& compiled;
  CompiledCall& site;
  MethodCall& frame;
  NumberParameters& numbers;
  KeptCode* kept;
  int16_t number;
  TbHandle line;
  MethodCall* saved;
  VQ9Variables* callerLocals;
  void* self;
  uint64_t generation;
  bool assign;
};

[[gnu::noinline]] bool FinishAloneTurn(AloneTurn& t, bool ran, const BatchAt& at, StraightEnd end, bool written) {
  LanguageTask* task = t.task;
  MethodCall* call = t.w.call;
  bool loan = false;
  LentCode code;
  code.methodNumber = t.number;
  code.code = t.kept->code;
  code.lineCount = t.kept->lineCount;
  code.lines = t.kept->lines.get();
  code.kept = t.kept;
  VQ9Variables* locals = nullptr;
  if (!ran) {
    TakeLateLoan(code, &loan);
    LanguageCoreState& state = CurrentLanguageCoreState();
    MethodLines& lines = *code.lines;
    // The turns left the callee's entry in the debugger's chain out (see RunAloneTurns).
    const LateEntry entry{t.number, t.callerLocals};
    locals = GoOnWholeCallee(lines, &t.frame, task, at, end, state, lines.Compiled(), written,
                             DebuggerAbsent() ? nullptr : &entry);
  }
  task->localVariables = t.callerLocals;
  if (locals) GiveBackLocalTable(locals);
  task->currentCall = call;
  task->selfObject = t.self;
  task->reachedThroughMethod = 1;
  LangValue value;
  TakeBackNumberParameters(t.numbers, value);
  if (loan) ReturnMethodCode(code);
  const bool alone = t.numbers.ranAlone;
  if (t.assign && PendingRuntimeError() == 0) {
    const DecodedLine& decoded = *t.site.decoded;
    const ErrorSite site{t.line, decoded.endAt};
    AssignBoundVariable(decoded.scope, decoded.name, t.site.decoded->binding, value, &site);
  } else {
    DisposeValue(value);
  }
  task->currentCall = t.saved;
  if (alone && t.generation == LastVariableGeneration() && PendingRuntimeError() == 0) {
    t.site.foundAtMark = t.compiled.QuietMark();
    t.site.foundAtStamp = PseudoResourceChangeStamp();
    t.site.foundNumber = t.number;
    t.site.foundKept = t.kept;
  } else {
    t.compiled.NoteOtherCodeRan();
  }
  if (FlagsMaySay(task) && (task->abortAsked || task->traceRequest)) {
    NeedLocals(t.w, task);
    CheckInterrupt(call);
    return false;
  }
  return t.site.foundAtMark == t.compiled.QuietMark();
}

// The quiet end of an alone turn: the frame's, the loan's and the call's last steps, with nothing to
// give back; false, the batch's calls no longer quiet, where a table took a new generation or an
// error is pending.
[[gnu::always_inline]] inline bool QuietAloneEnd(Walk& w, LanguageTask* task, CompiledLines& compiled,
                                                 NumberParameters& numbers, TbHandle line, MethodCall* saved,
                                                 VQ9Variables* callerLocals, void* self, uint64_t generation,
                                                 bool assign, DecodedLine& decoded) {
  task->localVariables = callerLocals;
  task->currentCall = w.call;
  task->selfObject = self;
  task->reachedThroughMethod = 1;
  LangValue value;
  TakeBackNumberParameters(numbers, value);
  if (assign) {
    const ErrorSite where{line, decoded.endAt};
    AssignBoundVariable(decoded.scope, decoded.name, decoded.binding, value, &where);
  } else {
    DisposeValue(value);
  }
  task->currentCall = saved;
  if (generation == LastVariableGeneration() && PendingRuntimeError() == 0) return true;
  compiled.NoteOtherCodeRan();
  return false;
}

// Turns of a For loop of one call line (start) whose callee the call line ran alone last, with the
// code it borrowed then still the method lent last (see RunCallOfNumbers): each turn takes the steps
// of CompiledCallSteps, RunCallOfNumbers, CallLentMethodOfNumbers, RunLentFrame and RunLightCallee
// for it in their order, but what they ask of the site, the code and the debugger, which no straight
// line changes, is asked once, and the callee's frame is made once, its fields made fresh at each
// turn. After each quiet call, the End for, as RunCallTurns steps it. A turn whose callee runs more
// than its straight lines or not alone goes on through FinishAloneTurn and ends the turns
// (kAfterCall). False, with nothing of the turn done, where a turn's call is none of these, or its
// checks would go another way (the count, a process stopped, an argument that is no number).
bool RunAloneTurns(Walk& w, int16_t start, int16_t endFor, LanguageTask* task, CompiledLines& compiled, BatchAt& at,
                   uint64_t batch, CallTurnsEnd* turnsEnd) {
  CompiledLine& c = compiled.At(start);
  CompiledLine& end = compiled.At(endFor);
  MethodCall* call = w.call;
  if (c.kind != CompiledKind::kCall || end.kind != CompiledKind::kEndFor || call->formContext) return false;
  CompiledCall& site = compiled.Call(c);
  KeptCode* const kept = gLastLentCode.kept;
  if (site.ofParameter || site.foundAtMark != compiled.QuietMark() ||
      site.foundAtStamp != PseudoResourceChangeStamp() || !kept || kept != site.foundKept ||
      gLastLentCode.handOuts != PseudoResourceHandOuts() || !kept->lines) {
    return false;
  }
  // With the debugger installed, the turns run while it has nothing to do, each leaving its entry in
  // the chain out. Asked once: the turns run only straight lines, which neither yield nor change
  // what it has to do, and a turn that runs more is the last.
  if (!DebuggerAbsent() && !DebuggerMayEnterLate(task)) return false;
  LanguageCoreState& state = CurrentLanguageCoreState();
  MethodLines& lines = *kept->lines;
  CompiledLines& callee = lines.Compiled();
  if (&callee == &compiled) return false;
  DecodedLine& decoded = *site.decoded;
  const bool assign = decoded.shape == DecodedShape::kAssignVariable;
  const int16_t count = int16_t(site.arguments.size());
  const int16_t number = site.foundNumber;
  bool first = true;
  TbHandle line = nullptr;
  // Each turn reads every argument into them before anything reads them.
  CompiledNumber values[kMostCompiledArguments];
  // The callee's frame as RunLentFrame makes it. A quiet turn writes only its line number and
  // current line, and of the numbers only $0 and whether it ran alone; any other turn is the last.
  FreshMethodCall fresh;
  MethodCall& frame = fresh.Call();
  frame.recordContext = call->recordContext;
  frame.defaultTable = int16_t(call->defaultTable < 0 ? -call->defaultTable : call->defaultTable);
  frame.formData = call->formData;
  frame.formEvent = call->formEvent;
  frame.paramCount = count;
  NumberParameters numbers(values, count);
  frame.numbers = &numbers;
  frame.methodNumber = number;
  for (;;) {
    // The checks the first steps make, which would send the call another way.
    if (at.left <= 2 || ProcessBeingStopped() || PendingRuntimeError() != 0) return !first && (*turnsEnd = CallTurnsEnd::kGoOn, true);
    uint8_t flag = task->fixedTypeFlag;
    if (!compiled.CallArguments(c, task, call, values, &flag)) return !first && (*turnsEnd = CallTurnsEnd::kGoOn, true);
    // CompiledCallSteps and RunCallOfNumbers (the line prepared stays so from turn to turn).
    task->linesUntilChecks = at.left - 1;
    call->lineNumber = start;
    if (first) {
      w.code.Prepare(call, start);
      line = call->preparedLine;
      first = false;
    }
    const uint64_t generation = LastVariableGeneration();
    MethodCall* saved = task->currentCall;
    task->currentCall = call;
    call->currentLine = line;
    if (assign || count > 0) {
      task->referenceModeRequest = 0;
      task->refSecondElement = -1;
    }
    if (count > 0) task->fixedTypeFlag = flag;
    // CallLentMethodOfNumbers (no error is pending) and RunLentFrame's light frame.
    void* self = task->selfObject;
    task->selfObject = nullptr;
    // What a quiet turn wrote into the frame and the numbers, made fresh.
    frame.lineNumber = 0;
    frame.currentLine = nullptr;
    numbers.result = LangStoredValue{{kLangUndefined, kLangMarkerNone}};
    numbers.ranAlone = false;
    task->currentCall = &frame;
    VQ9Variables* callerLocals = task->localVariables;
    task->localVariables = nullptr;
    // RunLightCallee, called again.
    callee.StartBatch();
    BatchAt cat{1, frame.lineNumber, task->linesUntilChecks, false};
    bool alone = true;
    const StraightEnd straight = StraightLines(lines, callee, &frame, task, cat, &alone);
    const bool written = straight == StraightEnd::kEnd && (cat.line < 1 || cat.line > lines.Count());
    bool ran = false;
    if (written) {
      frame.lineNumber = cat.shown;
      task->linesUntilChecks = cat.left;
      if (cat.ran) {
        ++state.compiledBatches;
        if (!FlagsMaySay(task) && PendingRuntimeError() == 0 && !task->traceMode) {
          numbers.ranAlone = alone && !frame.params;
          ran = true;
        }
      }
    }
    if (!ran || !numbers.ranAlone || FlagsMaySay(task)) {
      AloneTurn t{w, task, compiled, site, frame, numbers, kept, number, line, saved, callerLocals, self, generation,
                  assign};
      const bool quiet = FinishAloneTurn(t, ran, cat, straight, written);
      at.left = task->linesUntilChecks;
      at.shown = call->lineNumber;
      at.line = endFor;
      at.ran = true;
      if (!quiet) return (*turnsEnd = CallTurnsEnd::kAfterCall, true);
    } else if (!QuietAloneEnd(w, task, compiled, numbers, line, saved, callerLocals, self, generation, assign,
                              decoded)) {
      at.left = task->linesUntilChecks;
      at.shown = call->lineNumber;
      at.line = endFor;
      at.ran = true;
      return (*turnsEnd = CallTurnsEnd::kAfterCall, true);
    }
    // RunCallTurns' steps after a quiet call, then the End for's.
    at.left = task->linesUntilChecks;
    at.shown = call->lineNumber;
    at.line = endFor;
    at.ran = true;
    if (batch != compiled.Batch()) return (*turnsEnd = CallTurnsEnd::kGoOn, true);
    if (!StepOneCallLoop(w, endFor, end, task, compiled, at, turnsEnd)) return true;
  }
}

}  // namespace

void RunObjectMethod(TbHandle code, int16_t lineCount, void* formContext, uint8_t formEvent, int16_t paramCount,
                     TbHandle params, int16_t methodNumber, MethodLines* lent) {
  if (!code) return;
  if (LanguageStackLeft(CurrentLanguageTask()) < kMethodStackNeed - CurrentLanguageTask()->stackReserve) {
    ShowStackOverflowAlert();
    return;
  }
  const FormServices& forms = Installed<FormServices>();
  int16_t table = forms.formTable(formContext);
  // The call chain names the form or the object whose method this is (a project method run in the
  // form's context was described by its caller).
  const bool described = DebuggerPushFormCode(formContext, methodNumber);
  RunMethodInContext(table == 0 ? 1 : table, formContext, methodNumber, code, lineCount, forms.recordContext(formContext),
                     forms.formData(formContext), formEvent, paramCount, params, lent);
  if (described) DebuggerPopTraceList();
}

void RunProjectMethodCode(TbHandle code, int16_t lineCount, int16_t paramCount, TbHandle params,
                          int16_t methodNumber) {
  LanguageTask* task = CurrentLanguageTask();
  task->selfObject = nullptr;
  if (lineCount == 0) {
    EvaluateLine(nullptr, nullptr, nullptr, kStatementMode, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    return;
  }
  if (LanguageStackLeft(task) < kProjectMethodStackNeed - task->stackReserve) {
    ShowStackOverflowAlert();
    return;
  }
  RunMethodInContext(0, nullptr, methodNumber, code, lineCount, nullptr, nullptr, 0, paramCount, params);
}

bool RunMethodByName(const unsigned char* name, bool* started) {
  *started = false;
  LanguageTask* task = CurrentLanguageTask();
  LoadMethodNameList();
  int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, true);
  if (position == 0) {
    task->deferredError = 0;
    return false;
  }
  ProjectMethodEntry entry = ProjectMethodAt(position);
  *started = true;
  LentCode code = BorrowMethodCode(entry.number);
  void* self = task->selfObject;
  task->selfObject = nullptr;
  // Described in the debugger's call chain by its name, its number taken when it is entered.
  const bool described = DebuggerPushProjectMethodByName(entry.name);
  RunMethodCode(code.code, code.lineCount, nullptr, nullptr, 0, 0, nullptr, -1, nullptr, entry.number, code.lines);
  if (described) DebuggerPopTraceList();
  task->selfObject = self;
  ReturnMethodCode(code);
  task->deferredError = 0;
  return true;
}

bool RunProjectMethod(int16_t methodNumber, int16_t paramCount, TbHandle params) {
  int16_t lineCount = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(methodNumber, &lineCount, header);
  if (!code) return false;
  // The debugger marks the lines of its breakpoints in the code that runs; disposing forgets it again.
  DebuggerRegisterMethodCode(methodNumber, code);
  RunProjectMethodCode(code, lineCount, paramCount, params, methodNumber);
  DisposeHandleArray(&code, &lineCount);
  return true;
}

void DisposeParameterBlock(TbHandle params, int16_t count) {
  if (!params) return;
  LangValue* v = reinterpret_cast<LangValue*>(*params);
  for (int16_t i = 0; i <= count && int64_t(i + 1) * int64_t(sizeof(LangValue)) <= TbGetHandleSize(params); ++i)
    DisposeValue(v[i]);
  DisposeMemHandle(params);
}
