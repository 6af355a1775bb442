// CompiledRuntime: the services compiled code calls and the gate into it. The services work on the
// interpreter's own value records with the interpreter's own routines (its operators, copies,
// arrays and variables), so that a compiled method gives what the same method gives interpreted. A
// service that raises an error leaves the pending runtime error as the interpreter does and sets the
// environment's stop flag, after which the native code goes to its end; a stop is how a compiled
// method is abandoned here (the native code releases its values on the way out).
#include "language/core/CompiledRuntime.h"

#include <cmath>
#include <cstring>

#include "language/core/ArrayValues.h"
#include "language/core/BinaryOperators.h"
#include "language/core/CommandCaller.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/FormServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RealComparison.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbErrors.h"
#include "language/core/ValueCopies.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

CompiledMethodEntry NoCompiledMethod(int16_t, int16_t*) { return nullptr; }
bool NotInUse() { return false; }
void NoHold(int16_t, int16_t) {}
bool AnyParameters(int16_t, const void*, int32_t) { return true; }
bool NoRunningMethod(unsigned char* name, int16_t* line) {
  name[0] = 0;
  *line = 0;
  return false;
}
int32_t NothingFreed() { return 0; }

void Undefine(LangValue* v) { *v = LangValue(); }

// The stop flag follows the pending error after every service that can raise one, and the copy of
// the comparison level follows a command or method that set it.
inline void Follow(CompiledContext* env) {
  if (PendingRuntimeError() != 0) env->stop = 1;
  env->epsilon = RealEpsilon();
}
inline void Raise(CompiledContext* env, int16_t code) {
  RaiseMethodError(code);
  env->stop = 1;
}

void Nothing() {}

// ---- routines of the runtime table that read the process's epsilon
int32_t CompareRealsSlot(double a, double b) { return RtCompareReals(a, b, RealEpsilon()); }
int32_t CompareRealsReversedSlot(double a, double b) { return RtCompareRealsReversed(a, b, RealEpsilon()); }
// Without range checking a zero divisor gives 0; with it, errors 11 and 12 stop the method.
int32_t DivideSlot(int32_t divisor, int32_t dividend) {
  if (divisor == 0 && CurrentCompiledContext() && CurrentCompiledContext()->rangeChecking) {
    ReportCompiledError(kCompiledErrorDivision, nullptr, CurrentLanguageTask()->currentCall ? CurrentLanguageTask()->currentCall->lineNumber : int16_t(0));
    CurrentCompiledContext()->stop = 1;
  }
  return RtDivide(divisor, dividend);
}
int32_t ModuloSlot(int32_t divisor, int32_t dividend) {
  if (divisor == 0 && CurrentCompiledContext() && CurrentCompiledContext()->rangeChecking) {
    ReportCompiledError(kCompiledErrorModulo, nullptr, CurrentLanguageTask()->currentCall ? CurrentLanguageTask()->currentCall->lineNumber : int16_t(0));
    CurrentCompiledContext()->stop = 1;
  }
  return RtModulo(divisor, dividend);
}

// ---- services of this platform's native code
void ApplyOperatorSlot(CompiledContext* env, int32_t op, LangValue* left, LangValue* right, LangValue* result) {
  DisposeValue(*result);
  const int16_t code = ApplyBinaryOperator(*left, *right, uint8_t(op), *result, false);
  if (code != kOperatorDone) Raise(env, code);
}

double ValueToRealSlot(CompiledContext* env, const LangValue* v) {
  if (IsNumberKind(v->tag)) return ValueToReal(*v);
  Raise(env, kOperatorNoRule);
  return 0;
}
int32_t ValueToLongSlot(CompiledContext* env, const LangValue* v) {
  if (v->tag == kLangReal) return RoundToLong(v->real);
  if (IsNumberKind(v->tag)) return ValueToLong(*v);
  Raise(env, kOperatorNoRule);
  return 0;
}
uint8_t ValueToBooleanSlot(CompiledContext* env, const LangValue* v) {
  if (v->tag == kLangBoolean) return v->boolean ? 1 : 0;
  Raise(env, kErrorConditionNotBoolean);
  return 0;
}

void TextConstantSlot(CompiledContext* env, const char* characters, int32_t length, LangValue* result) {
  DisposeValue(*result);
  result->tag = kLangText;
  result->marker = kLangMarkerNone;
  result->text = LangTextPayload{0, nullptr};
  if (length <= 0) return;
  TbHandle h = NewMemHandle(length);
  if (!h) return Raise(env, kTbMemFullErr);
  std::memcpy(*h, characters, size_t(length));
  result->text = LangTextPayload{int16_t(length), h};
}

void CopyValueSlot(CompiledContext* env, const LangValue* source, LangValue* target) {
  CopyValue(*source, *target);
  Follow(env);
}

// The accessors of the process (1) and interprocess (2) variables of compiled code: they live in the
// interpreter's tables, so that interpreted lines, the debugger and other processes see what the
// compiled methods leave there.
void GetCompiledVariable(CompiledContext* env, int32_t scope, const unsigned char* name, LangValue* result) {
  LangValue shared;
  GetNamedVariable(uint8_t(scope), name, shared, 0);
  CopyValue(shared, *result);
  Follow(env);
}
void SetCompiledVariable(CompiledContext* env, int32_t scope, const unsigned char* name, const LangValue* value) {
  LangValue copy;
  CopyValue(*value, copy);
  SetNamedVariable(uint8_t(scope), name, copy, 0);
  Follow(env);
}

// The arguments are moved into a block of the program's form, the method run as any call runs it,
// its result moved out.
void CallMethodSlot(CompiledContext* env, int32_t method, LangValue* arguments, int32_t count, LangValue* result) {
  TbHandle block = NewMemHandle(int32_t(sizeof(LangValue)) * (count + 1));
  if (!block) {
    for (int32_t k = 0; k < count; ++k) DisposeValue(arguments[k]);
    return Raise(env, kTbMemFullErr);
  }
  LangValue* slots = reinterpret_cast<LangValue*>(*block);
  slots[0] = LangValue();
  for (int32_t k = 0; k < count; ++k) std::memcpy(&slots[k + 1], &arguments[k], sizeof(LangValue));
  if (!RunProjectMethod(int16_t(method), int16_t(count), block) && PendingRuntimeError() == 0)
    RaiseMethodError(kErrorUnknownMethod);
  slots = reinterpret_cast<LangValue*>(*block);
  DisposeValue(*result);
  std::memcpy(result, &slots[0], sizeof(LangValue));
  slots[0] = LangValue();
  DisposeParameterBlock(block, int16_t(count));
  Follow(env);
}

// A line of commands or fields, run by the interpreter in the running compiled call.
void RunLineSlot(CompiledContext* env, int32_t method, int32_t line) {
  int16_t lineCount = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(int16_t(method), &lineCount, header);
  if (!code) return Raise(env, kErrorUnknownMethod);
  const int16_t count = int16_t(lineCount < 0 ? -lineCount : lineCount);
  if (line >= 1 && line <= count) {
    TbHandle handle = reinterpret_cast<TbHandle*>(*code)[line - 1];
    MethodCall* call = CurrentLanguageTask()->currentCall;
    if (call) {
      call->lineNumber = int16_t(line);
      // The line's handle goes with the copy of the code below: once the line has run, the errors of
      // the native code that follows have no line text of their own, and a stale one would be read.
      TbHandle running = call->currentLine;
      EvaluateLine(handle, call->recordContext, call->formData, kStatementMode, nullptr, call->defaultTable,
                   call->formEvent, call->entryContext, call->paramCount, call->params, call);
      call->currentLine = running;
    }
  }
  DisposeHandleArray(&code, &lineCount);
  Follow(env);
}

// Locals of a compiled frame lent by name for the time of one interpreted step: each a copy in a
// table of the step's own, its value afterwards copied back into the frame's record.
class LentLocals {
 public:
  LentLocals(int32_t count, const unsigned char* const* names, LangValue* const* values)
      : fTask(CurrentLanguageTask()), fOwn(fTask->localVariables), fCount(count), fNames(names), fValues(values) {
    fTask->localVariables = fLent;
    for (int32_t k = 0; k < count; ++k) {
      LangValue copy;
      CopyValue(*values[k], copy);
      SetNamedVariable(kScopeLocal, names[k], copy, 0);
    }
  }
  ~LentLocals() {
    for (int32_t k = 0; k < fCount; ++k) {
      LangValue shared;
      GetNamedVariable(kScopeLocal, fNames[k], shared, 0);
      CopyValue(shared, *fValues[k]);
    }
    fTask->localVariables = fOwn;
    fLent->Release();
  }
  LentLocals(const LentLocals&) = delete;
  LentLocals& operator=(const LentLocals&) = delete;

 private:
  LanguageTask* fTask;
  VQ9Variables* fOwn;
  VQ9Variables* fLent = new VQ9Variables;
  int32_t fCount;
  const unsigned char* const* fNames;
  LangValue* const* fValues;
};

// The same with the locals the line names lent to it.
void RunLineWithLocalsSlot(CompiledContext* env, int32_t method, int32_t line, int32_t count,
                           const unsigned char* const* names, LangValue* const* values) {
  {
    LentLocals lent(count, names, values);
    RunLineSlot(env, method, line);
  }
  Follow(env);
}

// A command's value parameter: the kinds its syntax tries, in the interpreter's order; 1 when it is
// passed, 0 with the syntax error when it fits none.
int32_t FitParameterSlot(CompiledContext* env, LangValue* value, int32_t kinds) {
  for (int k = 0; k < 4; ++k) {
    const uint8_t kind = uint8_t(uint32_t(kinds) >> (8 * k));
    if (kind == 0) break;
    if (FitValueToSyntaxKind(*value, kind)) {
      value->marker = 0;
      return 1;
    }
  }
  Raise(env, kErrorSyntax);
  return 0;
}

void RtMakeReference(CompiledContext*, int32_t scope, const unsigned char* name, ValueReference* reference) {
  *reference = ValueReference{};
  reference->kind = kReferenceVariable;
  reference->isReference = 1;
  const uint8_t length = name[0] > 31 ? 31 : name[0];
  reference->name[0] = length;
  std::memcpy(reference->name + 1, name + 1, length);
  reference->element = -1;
  reference->scope = uint8_t(scope);
  reference->frame = 0;
}
static_assert(sizeof(ValueReference) <= 64, "the native code's room for a reference");

// A command called from compiled code as the interpreter calls it after parsing its parameters:
// at the line, with the reference registers of a plain parse.
void CommandCallSlot(CompiledContext* env, int32_t line, CompiledCallBlock* block, int32_t count, int32_t command,
                     int32_t lentCount, const unsigned char* const* names, LangValue* const* values) {
  LanguageTask* task = CurrentLanguageTask();
  if (MethodCall* call = task->currentCall) call->lineNumber = int16_t(line);
  ResetReferenceRegisters(task);
  task->reachedThroughMethod = 0;
  if (lentCount > 0) {
    LentLocals lent(lentCount, names, values);
    RtCallCommand(block, count, command);
  } else {
    RtCallCommand(block, count, command);
  }
  Follow(env);
}

void DeclareArraySlot(CompiledContext* env, int32_t command, LangValue* array, int32_t size) {
  const int16_t kind = command == kDeclareRealArrayCommand ? kLangRealArray : kLangLongArray;
  const bool remake = array->tag != kind;
  if (remake) DisposeValue(*array);
  if (!DeclareArray(*array, kind, size < 0 ? 0 : size, false, 0, remake)) {
    DisposeValue(*array);
    Undefine(array);
  }
  Follow(env);
}

void* RtAccessElement(CompiledContext* env, LangValue* array, int32_t index, int32_t kind) {
  if (array->tag != kind) {
    Raise(env, kErrorNotAnArray);
    return nullptr;
  }
  if (index < 0 || index > array->array.count || !array->array.handle) {
    Raise(env, kErrorElementOutOfRange);
    return nullptr;
  }
  return *array->array.handle + int64_t(index) * (kind == kLangRealArray ? 8 : 4);
}

// The loops' look at the scheduler: the slice given up when it is over, an abort or a trace
// request taken as the interpreter takes it after a line.
int32_t LoopCheckSlot(CompiledContext* env) {
  env->budget = kCompiledLoopBudget;
  YieldIfSliceOver();
  LanguageTask* task = CurrentLanguageTask();
  if (task->currentCall) CheckInterrupt(task->currentCall);
  if (ProcessBeingStopped() && PendingRuntimeError() == 0) PendingRuntimeError() = kErrorAbortedByCommand;
  if (env->abortRequest != 0) {
    env->abortRequest = 0;
    RtAbort();
  }
  Follow(env);
  return env->stop;
}

int32_t EnterMethodSlot(CompiledContext* env, int32_t) {
  LanguageTask* task = CurrentLanguageTask();
  if (LanguageStackLeft(task) < kProjectMethodStackNeed - task->stackReserve) {
    ShowStackOverflowAlert();
    env->stop = 1;
    return 0;
  }
  return env->stop ? 0 : 1;
}

// The services in slot order, each of its own type, so that the table is a constant the loader never
// writes; a slot this platform does not serve does nothing.
using Unserved = decltype(&Nothing);
#define Q9_SLOT(n, routine) decltype(&routine) slot##n = routine
struct ServiceTable {
  Q9_SLOT(0, RtCallCommand);
  Q9_SLOT(1, CompareRealsSlot);
  Q9_SLOT(2, RtPointersDiffer);
  Q9_SLOT(3, RtFixedToText);
  Q9_SLOT(4, RtCopyText);
  Q9_SLOT(5, RtCopyFixed);
  Q9_SLOT(6, RtTextToFixed);
  Q9_SLOT(7, RtConcatTexts);
  Q9_SLOT(8, RtConcatFixedText);
  Q9_SLOT(9, RtConcatTextFixed);
  Q9_SLOT(10, RtConcatFixeds);
  Q9_SLOT(11, RtConcatTextsToFixed);
  Q9_SLOT(12, RtConcatFixedTextToFixed);
  Q9_SLOT(13, RtConcatTextFixedToFixed);
  Q9_SLOT(14, RtConcatFixedsToFixed);
  Q9_SLOT(15, RtCharOfFixed);
  Q9_SLOT(16, RtCharOfText);
  Q9_SLOT(17, RtMultiply);
  Q9_SLOT(18, DivideSlot);
  Q9_SLOT(19, ModuloSlot);
  Q9_SLOT(20, RtStringToFixed);
  Q9_SLOT(21, RtFixedToString);
  Q9_SLOT(22, RtRealOperation);
  // 23 to 25 and 28 name locals by their address in the other machine's frames; this platform's
  // native code releases its own records and reaches elements and by-reference parameters through
  // kRtAccessElement and kRtMakeReference.
  Unserved slots23To25[3] = {Nothing, Nothing, Nothing};
  Q9_SLOT(26, RtCopyPointer);
  Q9_SLOT(27, RtCompareDates);
  Unserved slot28 = Nothing;
  Q9_SLOT(29, RtCopyBlockValue);
  Q9_SLOT(30, RtReleaseValue);
  Q9_SLOT(31, RtAbort);
  Q9_SLOT(32, RtSetChar);
  Unserved slot33 = Nothing;  // plug-in calls run as the interpreter's lines
  Q9_SLOT(34, RtHandleToBlockValue);
  Q9_SLOT(35, RtMoveBlockHandle);
  Q9_SLOT(36, RtClearVariable);
  Q9_SLOT(37, RtCheckIndex);
  Q9_SLOT(38, RtCheckCount);
  Q9_SLOT(39, RtCheckStack);
  Q9_SLOT(40, RtNothing);
  Q9_SLOT(41, CompareRealsReversedSlot);
  Q9_SLOT(42, RtDebugBreak);
  Q9_SLOT(43, RtDisposeHandle);
  Q9_SLOT(44, RtPower);
  Q9_SLOT(45, RtConvertNumber);
  Q9_SLOT(46, RtCallCommandAbortAny);
  decltype(&ApplyOperatorSlot) slot47 = ApplyOperatorSlot;  // kRtApplyOperator
  decltype(&ValueToRealSlot) slot48 = ValueToRealSlot;  // kRtValueToReal
  decltype(&ValueToLongSlot) slot49 = ValueToLongSlot;  // kRtValueToLong
  decltype(&ValueToBooleanSlot) slot50 = ValueToBooleanSlot;  // kRtValueToBoolean
  decltype(&TextConstantSlot) slot51 = TextConstantSlot;  // kRtTextConstant
  decltype(&CopyValueSlot) slot52 = CopyValueSlot;  // kRtCopyValue
  decltype(&GetCompiledVariable) slot53 = GetCompiledVariable;  // kRtGetVariable
  decltype(&SetCompiledVariable) slot54 = SetCompiledVariable;  // kRtSetVariable
  decltype(&CallMethodSlot) slot55 = CallMethodSlot;  // kRtCallMethod
  decltype(&RunLineSlot) slot56 = RunLineSlot;  // kRtRunLine
  decltype(&DeclareArraySlot) slot57 = DeclareArraySlot;  // kRtDeclareArray
  decltype(&RtAccessElement) slot58 = RtAccessElement;  // kRtAccessElement
  decltype(&LoopCheckSlot) slot59 = LoopCheckSlot;  // kRtLoopCheck
  decltype(&EnterMethodSlot) slot60 = EnterMethodSlot;  // kRtEnterMethod
  decltype(&RunLineWithLocalsSlot) slot61 = RunLineWithLocalsSlot;  // kRtRunLineWithLocals
  decltype(&FitParameterSlot) slot62 = FitParameterSlot;  // kRtFitParameter
  decltype(&RtMakeReference) slot63 = RtMakeReference;  // kRtMakeReference
  decltype(&CommandCallSlot) slot64 = CommandCallSlot;  // kRtCommandCall
};
#undef Q9_SLOT
static_assert(sizeof(ServiceTable) == kRtServiceSlots * sizeof(void*), "one pointer per service slot");
constexpr ServiceTable kServices{};

}  // namespace

template <>
const CompiledCodeServices ServiceHook<CompiledCodeServices>::kStandard = {
    .findCompiledMethod = NoCompiledMethod,
    .compiledCodeInUse = NotInUse,
    .rangeChecking = NotInUse,
    .holdCompiledMethod = NoHold,
    .fitParameters = AnyParameters,
    .runningMethod = NoRunningMethod,
    .freeForShortage = NothingFreed,
};

void* const* CompiledServiceTable() { return reinterpret_cast<void* const*>(&kServices); }

double RoundReal(double x) { return std::floor(x + 0.5); }

int32_t RtCompareReals(double a, double b, double epsilon) {
  if (std::fabs(a - b) < epsilon) return 0;
  return a > b ? 1 : -1;
}

int32_t RtCompareRealsReversed(double a, double b, double epsilon) {
  if (std::fabs(a - b) < epsilon || a == b) return 0;
  return b > a ? 1 : -1;
}

int32_t RtDivide(int32_t divisor, int32_t dividend) {
  if (divisor == 0) return 0;
  if (divisor == -1) return int32_t(0u - uint32_t(dividend));
  return dividend / divisor;
}

int32_t RtModulo(int32_t divisor, int32_t dividend) {
  if (divisor == 0 || divisor == -1) return 0;
  return dividend % divisor;
}

void RtRealOperation(int32_t operation, const double* left, const double* right, double* result) {
  switch (operation) {
    case 0: *result = *left + *right; break;
    case 2: *result = *left - *right; break;
    case 4: *result = *left * *right; break;
    case 6: *result = *left / *right; break;
    case 22: *result = std::floor(*left / *right); break;
    default: break;
  }
}

void RtConvertNumber(int32_t code, const void* source, void* result) {
  double real;
  int32_t number;
  int16_t integer;
  switch (code) {
    case 1:
      std::memcpy(&number, source, sizeof number);
      real = double(number);
      std::memcpy(result, &real, sizeof real);
      break;
    case 2:
      std::memcpy(&real, source, sizeof real);
      number = int32_t(RoundReal(real));
      std::memcpy(result, &number, sizeof number);
      break;
    case 3:
      std::memcpy(&integer, source, sizeof integer);
      real = double(integer);
      std::memcpy(result, &real, sizeof real);
      break;
    case 4:
      std::memcpy(&real, source, sizeof real);
      integer = int16_t(RoundReal(real));
      std::memcpy(result, &integer, sizeof integer);
      break;
    case 5:
      std::memcpy(&real, source, sizeof real);
      real = -real;
      std::memcpy(result, &real, sizeof real);
      break;
    default: break;
  }
}

// The result may be either operand's own record: appending to the left one grows its handle in
// place; any other result is filled in its own handle (resized) or a new one, and a right operand
// that is the result gives its handle up only once its characters are copied.
void RtConcatTexts(const LangValue* right, const LangValue* left, LangValue* result) {
  const int32_t l = left->text.handle ? left->text.length : 0;
  const int32_t r = right->text.handle ? right->text.length : 0;
  const int32_t total = l + r > kMostTextLength ? kMostTextLength : l + r;
  if (result == left && left->tag == kLangText && left->text.handle) {
    TbHandle h = left->text.handle;
    if (total > l && SetMemHandleSize(h, total) != 0) return;
    if (total > l) std::memmove(*h + l, *right->text.handle, size_t(total - l));
    result->text.length = int16_t(total);
    return;
  }
  TbHandle own = result->tag == kLangText && result != right ? result->text.handle : nullptr;
  TbHandle out = own;
  if (total > 0) {
    if (!out) out = NewMemHandle(total);
    else if (SetMemHandleSize(out, total) != 0) return;
    if (!out) return;
    if (l > 0) std::memmove(*out, *left->text.handle, size_t(l));
    if (total > l) std::memmove(*out + l, *right->text.handle, size_t(total - l));
  } else if (out) {
    DisposeMemHandle(out);
    out = nullptr;
  }
  if (!own) DisposeValue(*result);
  result->tag = kLangText;
  result->marker = kLangMarkerNone;
  result->text = LangTextPayload{int16_t(total), out};
}

bool RunCompiledMethodIfAny(MethodCall* caller, int16_t methodNumber, int16_t paramCount, TbHandle params) {
  const CompiledCodeServices& services = Installed<CompiledCodeServices>();
  if (methodNumber <= 0 || !services.compiledCodeInUse()) return false;
  int16_t declared = 0;
  CompiledMethodEntry entry = services.findCompiledMethod(methodNumber, &declared);
  if (!entry) return false;
  if (ProcessBeingStopped()) return true;
  const int16_t given = params ? paramCount : int16_t(0);
  if (given > 0 && !services.fitParameters(methodNumber, *params, given)) return true;
  LanguageTask* task = CurrentLanguageTask();
  FreshMethodCall fresh;
  MethodCall& call = fresh.Call();
  if (caller) {
    call.recordContext = caller->recordContext;
    call.defaultTable = caller->defaultTable;
    call.formContext = caller->formContext;
    call.formData = caller->formData;
    call.entryContext = caller->entryContext;
    call.formEvent = caller->formEvent;
  }
  call.paramCount = given;
  call.params = params;
  call.methodNumber = methodNumber;
  // The block the method reads: the caller's, or one with a slot for each declared parameter,
  // sharing the caller's values (the native code copies what it keeps) and undefined beyond them.
  const int32_t slots = (given > declared ? given : declared) + 1;
  const bool own = !params || given < declared;
  TbHandle block = params;
  if (own) {
    block = NewMemHandle(int32_t(sizeof(LangValue)) * slots);
    if (!block) {
      RaiseMethodError(kTbMemFullErr);
      return true;
    }
    LangValue* mine = reinterpret_cast<LangValue*>(*block);
    for (int32_t k = 0; k < slots; ++k) mine[k] = LangValue();
    if (params) std::memcpy(mine, *params, sizeof(LangValue) * size_t(given + 1));
  }
  MethodCall* saved = task->currentCall;
  VQ9Variables* callerLocals = task->localVariables;
  task->localVariables = nullptr;
  task->currentCall = &call;
  CompiledContext env{CompiledServiceTable(), RealEpsilon(), kCompiledLoopBudget, 0,
                  uint8_t(services.rangeChecking() ? 1 : 0), 0, 0};
  CompiledContext* outer = task->compiledContext;
  task->compiledContext = &env;
  services.holdCompiledMethod(methodNumber, 1);
  {
    HandleStateSaver lock(block);
    entry(&env, *block, slots - 1);
  }
  services.holdCompiledMethod(methodNumber, -1);
  task->compiledContext = outer;
  task->currentCall = saved;
  task->localVariables = callerLocals;
  if (own) {
    LangValue* mine = reinterpret_cast<LangValue*>(*block);
    if (params) std::memcpy(*params, &mine[0], sizeof(LangValue));
    else DisposeValue(mine[0]);
    DisposeMemHandle(block);
  }
  return true;
}
