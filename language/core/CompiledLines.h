// CompiledLines: the lines of a method that loops are made of, made once per method version into a
// small register form over typed slots, for the runner's fast lane. Each variable a line names is a
// slot whose entry is found once per batch (a run of compiled lines with nothing else in between),
// after which its number is read and written where it lies; constants are kept as numbers. A batch
// runs no other code but its calls, so no entry comes, goes or moves while it runs except in a
// call, after which the tables' layout stamps tell whether the entries found still hold. Each line
// does exactly what its fast form (DecodedEvaluator) does, or declines with nothing done and is
// left from then on to the general steps. The runner (MethodRunner) walks the control lines; this file holds the forms.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "language/core/BinaryOperators.h"
#include "language/core/DecodedLine.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/NamedVariables.h"
#include "language/core/References.h"
#include "language/core/VQ9Variables.h"

enum class CompiledKind : uint8_t {
  kUnmade,    // not yet looked at
  kGeneral,   // left to the general steps
  kNext,      // an empty line, a comment, End if, End case
  kIf,        // the condition a op b (or a)
  kElse,
  kWhile,     // the condition a op b (or a)
  kEndWhile,
  kEndFor,    // the loop's counter stepped through its slot
  kAssign,    // slot := a op b (or a)
  kParameter, // $n := a op b (or a)
  kElement,   // slot{index} := a op b (or a) over a real or long integer array
  kCall,      // Method(arguments) alone or assigned to a variable, each argument a op b (or a), or
              // $n := Method(arguments) op Method(...), the first call's arguments of that kind
  kCommand,   // a statement whose value calls a command of values: run by its decoded form in the
              // batch, as the fast lane runs it, the batch going on after it as after a call
};

struct CompiledCall;

struct CompiledOperand {
  enum Kind : uint8_t { kSlot, kConstant, kParameter };
  Kind kind = kConstant;
  uint8_t tag = 0;
  uint8_t marker = 0;
  int16_t index = 0;  // slot: its number; parameter: its number
  union {
    int32_t longValue = 0;
    double real;
  };
};

struct CompiledLine {
  CompiledKind kind = CompiledKind::kUnmade;
  uint8_t op = 0;
  bool pair = false;   // a op b; else a alone
  uint8_t declines = 0;
  bool local = false;  // names a local variable: the call's table of locals is made before it runs
  // kElement, (x op y) op b: 1 + the number of the parenthesised pair among the lines' groups; 0 for
  // a plain value. (A byte the layout leaves free: the line stays one cache line.)
  uint8_t group = 0;
  int16_t target = 0;  // kAssign and kElement: the slot; kParameter: the parameter; kCall: its call
  TbHandle line = nullptr;
  CompiledOperand a, b;
  CompiledOperand index;  // kElement
};
static_assert(sizeof(CompiledLine) == 64, "a compiled line is read at every run of it: one cache line");

// The parenthesised pair of a grouped value.
struct CompiledGroup {
  uint8_t op = 0;
  CompiledOperand a, b;
};
constexpr size_t kMostCompiledGroups = 255;

// A call line's decoded form, which runs the call, and its arguments as lines of one value each.
struct CompiledCall {
  DecodedLine* decoded = nullptr;
  DecodedItem* method = nullptr;  // the call, or the first of the two
  bool ofParameter = false;       // $n := call op call
  std::vector<CompiledLine> arguments;
  // $n := call op call: the second call's arguments, when they are of the first's shapes.
  bool secondRead = false;
  bool secondSlots = false;  // one of them reads a variable
  std::vector<CompiledLine> second;
  // The method the call found last, taken again while the batch's quiet mark and the change stamp
  // stand where they stood after the call found it, its callee run alone (see RunCallOfNumbers).
  uint64_t foundAtMark = 0;
  uint64_t foundAtStamp = 0;
  int16_t foundNumber = 0;
  // The cache's entry of its code then, compared with the method lent last before it is taken
  // again (never read through unless they are the same).
  const void* foundKept = nullptr;
  // The change stamps at which the calls found their methods in the list (FindListedMethodNumber).
  uint64_t listedAt = 0;
  uint64_t secondListedAt = 0;
};
constexpr size_t kMostCompiledArguments = 4;

// A number read from an operand (the tag kLangLong or kLangReal) or a line's value (also a Boolean).
struct CompiledNumber {
  uint8_t tag = 0;
  uint8_t marker = 0;
  union {
    int32_t longValue = 0;
    double real;
    uint8_t boolean;
  };
};

class CompiledLines {
 public:
  explicit CompiledLines(int16_t count) : fLines(size_t(count > 0 ? count : 0)) {}

  CompiledLine& At(int16_t l) { return fLines[size_t(l - 1)]; }
  // The line made from its first token's kind and its decoded form (null when it has none).
  void Make(int16_t l, uint8_t kind, TbHandle line, DecodedLine* decoded);

  // Some line made names a local (CompiledLine::local).
  bool NamesLocals() const { return fNamesLocals; }
  // A new batch: every slot is found again before it is used, the reals' tolerance read again.
  [[gnu::always_inline]] void StartBatch() {
    ++fBatch;
    ++fQuiet;
    fEpsilon = RealTolerance();
  }
  uint64_t Batch() const { return fBatch; }
  // A mark that moves whenever a batch starts and whenever a call of the batch ran more than its
  // callee's straight lines: while it stands, no code but plain lines ran since it was read.
  uint64_t QuietMark() const { return fQuiet; }
  void NoteOtherCodeRan() { ++fQuiet; }
  // Before a call the batch runs: the layout stamps of the tables its slots and loop counters are
  // found in (the scopes any of them ever named). Noted once per batch while its scopes stay: the
  // plain lines between its calls make, move and drop no entry, and a call after which the tables
  // no longer stand where they were noted starts a new batch.
  void NoteTables(LanguageTask* task) {
    if (fNotedBatch == fBatch && fNotedScopes == fScopes) return;
    for (uint8_t scope = 0; scope < kBatchScopes; ++scope) {
      if (!(fScopes & (1u << scope))) continue;
      VQ9Variables* table = ProcessScopeTable(task, scope);
      fTables[scope] = {table, table ? table->Layout() : 0};
    }
    fNotedBatch = fBatch;
    fNotedScopes = fScopes;
    fNotedGeneration = LastVariableGeneration();
  }
  // A loop counter's entry is kept for the batch as the slots' are.
  void NoteCounterScope(uint8_t scope) {
    if (scope < kBatchScopes) fScopes = uint8_t(fScopes | (1u << scope));
  }
  // After the call, in the batch numbered batch: a new batch started unless the entries found in it
  // still are where they were (no batch of these lines ran in the call, as a recursion's does, and
  // no table gained, lost or resized an entry since NoteTables: when no table took a new generation
  // since, the same tables are the whole test). The tolerance is read again either way, as the call
  // may have changed it.
  void GoOnAfterCall(uint64_t batch, LanguageTask* task) {
    if (batch == fBatch && fNotedBatch == fBatch && fNotedScopes == fScopes &&
        LastVariableGeneration() == fNotedGeneration) {
      if (TablesNoted(task)) {
        fEpsilon = RealTolerance();
        return;
      }
      StartBatch();
      return;
    }
    bool holds = batch == fBatch;
    for (uint8_t scope = 0; holds && scope < kBatchScopes; ++scope) {
      if (!(fScopes & (1u << scope))) continue;
      VQ9Variables* table = ProcessScopeTable(task, scope);
      holds = table == fTables[scope].table && (!table || table->Layout() == fTables[scope].layout);
    }
    if (holds) {
      fEpsilon = RealTolerance();
      if (fNotedBatch == fBatch && fNotedScopes == fScopes) fNotedGeneration = LastVariableGeneration();
    } else {
      StartBatch();
    }
  }
  // The slot's entry in this batch; null when its variable is absent.
  [[gnu::always_inline]] VariableEntry* Entry(int16_t slot, LanguageTask* task) {
    Slot& s = fSlots[size_t(slot)];
    return s.batch == fBatch ? s.entry : Find(s, task);
  }

  // The line's value as the fast forms compute it: false, with nothing written, where they decline.
  // flag: the fixed-type flag the operands' reads leave (as it was when no variable is read).
  bool Value(const CompiledLine& c, LanguageTask* task, MethodCall* call, CompiledNumber& value, uint8_t* flag);
  // The condition's answer in on, noted as the fast form notes it; false, with nothing written,
  // where the fast form would decline.
  bool Condition(const CompiledLine& c, LanguageTask* task, MethodCall* call, bool* on);
  // slot := value, as the fast form assigns it; false, with nothing written, where it declines.
  bool Assign(const CompiledLine& c, LanguageTask* task, MethodCall* call);
  // The same with the entries of the target and of the operands that are slots found already in
  // this batch (an operand's null when it is no slot or its variable is absent).
  bool AssignFound(const CompiledLine& c, VariableEntry* e, const VariableEntry* a, const VariableEntry* b,
                   LanguageTask* task, MethodCall* call);
  // An operand's entry in this batch: null when it is no slot or its variable is absent.
  [[gnu::always_inline]] const VariableEntry* OperandEntry(const CompiledOperand& o, LanguageTask* task) {
    return o.kind == CompiledOperand::kSlot ? Entry(o.index, task) : nullptr;
  }
  // $n := value, as the fast form assigns a parameter: over a slot holding no value or a number (of
  // the value's kind when the slot is marked); false, with nothing written, where it declines.
  bool AssignParameter(const CompiledLine& c, LanguageTask* task, MethodCall* call);
  // The arguments of a call line read as numbers into values (as many as the line has), flag the
  // fixed-type flag their reads leave; false where one is no number.
  [[gnu::always_inline]] bool CallArguments(const CompiledLine& c, LanguageTask* task, MethodCall* call,
                                             CompiledNumber* values,
                     uint8_t* flag) {
    // Read once: the values written could alias the vector's bounds for the compiler.
    const std::vector<CompiledLine>& arguments = Call(c).arguments;
    const CompiledLine* argument = arguments.data();
    const size_t count = arguments.size();
    for (size_t i = 0; i < count; ++i) {
      if (!Value(argument[i], task, call, values[i], flag)) return false;
    }
    return true;
  }
  // The second call's arguments of $n := call op call, read once the first call ran: the entries
  // found before it are found again (the call may have moved them). False where the line has none of
  // that shape or one is no number.
  [[gnu::always_inline]] bool SecondCallArguments(const CompiledLine& c, LanguageTask* task, MethodCall* call,
                                                   CompiledNumber* values, uint8_t* flag) {
    const CompiledCall& site = Call(c);
    if (!site.secondRead) return false;
    if (site.secondSlots) StartBatch();
    for (size_t i = 0; i < site.second.size(); ++i) {
      if (!Value(site.second[i], task, call, values[i], flag)) return false;
    }
    return true;
  }
  CompiledCall& Call(const CompiledLine& c) { return *fCalls[size_t(c.target)]; }
  // slot{index} := value, as the decoded form stores an element; false, with nothing written, where
  // the element is out of range or the value not of the array's kind (the general road raises those).
  bool AssignElement(const CompiledLine& c, LanguageTask* task, MethodCall* call);

 private:
  struct Slot {
    uint8_t scope = 0;
    const unsigned char* name = nullptr;
    VariableBinding binding;
    VariableEntry* entry = nullptr;
    uint64_t batch = 0;
  };
  VariableEntry* Find(Slot& s, LanguageTask* task);
  static double RealTolerance() {
    return CurrentLanguageCoreState().settings.realEpsilon;
  }
  int16_t SlotOf(uint8_t scope, const unsigned char* name);
  bool NamesLocal(const CompiledLine& c, const DecodedLine* decoded) const;
  static bool CallsCommand(const DecodedLine& decoded);
  void MakeForm(CompiledLine& c, uint8_t kind, DecodedLine* decoded);
  bool MakeCall(CompiledLine& c, DecodedLine& decoded);
  bool MakeArguments(DecodedItem* method, std::vector<CompiledLine>& arguments, bool* slots);
  bool Operand(const DecodedItem& item, CompiledOperand& operand);
  bool AssignNumber(const CompiledLine& c, VariableEntry* e, const CompiledNumber& value, LanguageTask* task,
                    MethodCall* call);
  bool AssignParameterSlot(const CompiledLine& c, LanguageTask* task, MethodCall* call);
  bool AssignMadeResult(const CompiledLine& c, LanguageTask* task, MethodCall* call, const CompiledNumber& value,
                        uint8_t flag);
  bool StoreParameter(const CompiledLine& c, LanguageTask* task, MethodCall* call, LangValue* slot,
                      const CompiledNumber& value, uint8_t flag);
  [[gnu::always_inline]] static void NoteParameterAssigned(const CompiledLine& c, LanguageTask* task, MethodCall* call, uint8_t flag) {
    task->fixedTypeFlag = flag;
    task->elementScope = kScopeProcess;
    task->element = -1;
    task->secondElement = -1;
    ResetReferenceRegisters(task);
    call->currentLine = c.line;
    task->referenceModeRequest = 0;
    task->refSecondElement = -1;
  }
  bool JoinTexts(const CompiledLine& c, VariableEntry* target, LanguageTask* task, MethodCall* call);
  [[gnu::always_inline]] bool Read(const CompiledOperand& o, LanguageTask* task, MethodCall* call, CompiledNumber& n, uint8_t* flag) {
    return ReadFound(o, o.kind == CompiledOperand::kSlot ? Entry(o.index, task) : nullptr, call, n, flag);
  }
  bool ReadFound(const CompiledOperand& o, const VariableEntry* e, MethodCall* call, CompiledNumber& n, uint8_t* flag);
  [[gnu::always_inline]] bool Combine(const CompiledLine& c, const CompiledNumber& a, const CompiledNumber& b,
                                      CompiledNumber& value) {
    return Combine(c.op, a, b, value);
  }
  bool Combine(uint8_t op, const CompiledNumber& a, const CompiledNumber& b, CompiledNumber& value);
  [[gnu::noinline]] bool GroupedValue(const CompiledLine& c, LanguageTask* task, MethodCall* call,
                                                 CompiledNumber& value, uint8_t* flag);
  bool ValueFound(const CompiledLine& c, const VariableEntry* ea, const VariableEntry* eb, MethodCall* call,
                  CompiledNumber& value, uint8_t* flag);

  // The local, process and interprocess tables, as the batch found them.
  static constexpr uint8_t kBatchScopes = 3;
  struct TableMark {
    VQ9Variables* table = nullptr;
    uint64_t layout = 0;
  };
  TableMark fTables[kBatchScopes];
  uint8_t fScopes = 0;  // the scopes of the slots and the loop counters, a bit each
  // The batch and scopes the tables were noted for, and the last generation then.
  uint64_t fNotedBatch = 0;
  uint8_t fNotedScopes = 0;
  uint64_t fNotedGeneration = 0;
  // The scopes' tables are those noted.
  bool TablesNoted(LanguageTask* task) const {
    return (!(fScopes & (1u << kScopeLocal)) || task->localVariables == fTables[kScopeLocal].table) &&
           (!(fScopes & (1u << kScopeProcess)) || task->processVariables == fTables[kScopeProcess].table) &&
           (!(fScopes & (1u << kScopeInterprocess)) || InterprocessVariables() == fTables[kScopeInterprocess].table);
  }
  bool fNamesLocals = false;
  std::vector<CompiledLine> fLines;
  std::vector<Slot> fSlots;
  std::vector<std::unique_ptr<CompiledCall>> fCalls;
  std::vector<CompiledGroup> fGroups;
  uint64_t fBatch = 1;
  uint64_t fQuiet = 1;
  double fEpsilon = 0;
};

// A variable's read notes its fixed type; a parameter is read as a copy, which takes none of its
// slot's marker.
[[gnu::always_inline]] inline bool CompiledLines::ReadFound(const CompiledOperand& o, const VariableEntry* e,
                                                           MethodCall* call, CompiledNumber& n, uint8_t* flag) {
  if (o.kind == CompiledOperand::kSlot) {
    if (!e) return false;
    n.tag = e->tag;
    n.marker = kLangMarkerNone;
    if (e->tag == kLangReal) std::memcpy(&n.real, e->payload, sizeof n.real);
    else if (e->tag == kLangLong) std::memcpy(&n.longValue, e->payload, sizeof n.longValue);
    else return false;
    *flag = (e->flags & kVariableFixedTypeFlag) ? 1 : 0;
    return true;
  }
  if (o.kind == CompiledOperand::kConstant) {
    n.tag = o.tag;
    n.marker = o.marker;
    std::memcpy(&n.real, &o.real, sizeof n.real);
    return true;
  }
  if (!call->params && call->numbers && o.index >= 1 && o.index <= call->numbers->count) {
    // A call of numbers without a block reads its parameters where the caller holds them.
    const CompiledNumber& given = call->numbers->values[o.index - 1];
    if (!IsLongOrReal(given.tag)) return false;
    n.tag = given.tag;
    n.marker = kLangMarkerNone;
    if (given.tag == kLangLong) n.longValue = given.longValue;
    else n.real = given.real;
    return true;
  }
  const LangValue* slot = CallParameterSlot(call, o.index);
  if (!slot || !IsLongOrReal(slot->tag)) return false;
  n.tag = slot->tag;
  n.marker = kLangMarkerNone;
  if (slot->tag == kLangLong) n.longValue = slot->longValue;
  else n.real = slot->real;
  return true;
}

// Two reals as the real operator combines and compares them (RealComparison's tolerance); false
// for the operators left to ApplyNumberOperator.
[[gnu::always_inline]] inline bool CombineReals(double x, double y, uint8_t op, double epsilon, CompiledNumber& value) {
  value.tag = kLangReal;
  switch (op) {
    case kOpAdd: value.real = x + y; return true;
    case kOpSubtract: value.real = x - y; return true;
    case kOpModulo: value.real = RealModulo(x, y); return true;
    case kOpMultiply: value.real = x * y; return true;
    case kOpDivide: value.real = x / y; return true;
    default: break;
  }
  value.tag = kLangBoolean;
  switch (op) {
    case kOpLess: value.boolean = y - x > epsilon; return true;
    case kOpGreater: value.boolean = x - y > epsilon; return true;
    case kOpEqual: value.boolean = std::fabs(y - x) <= epsilon; return true;
    case kOpNotEqual: value.boolean = !(std::fabs(y - x) <= epsilon); return true;
    case kOpLessOrEqual: value.boolean = !(x - y > epsilon); return true;
    case kOpGreaterOrEqual: value.boolean = !(y - x > epsilon); return true;
    default: return false;
  }
}

[[gnu::always_inline]] inline bool CompiledLines::Value(const CompiledLine& c, LanguageTask* task, MethodCall* call, CompiledNumber& value,
                                 uint8_t* flag) {
  // One operand is read straight into the value: a copy of the whole number just written field by
  // field would wait for the writes to reach the cache, as no write forwards all of it.
  if (!c.pair) return ReadFound(c.a, OperandEntry(c.a, task), call, value, flag);
  // Finding an entry only fills the slot's cache, so both are found before either is read.
  return ValueFound(c, OperandEntry(c.a, task), OperandEntry(c.b, task), call, value, flag);
}

[[gnu::always_inline]] inline bool CompiledLines::ValueFound(const CompiledLine& c, const VariableEntry* ea,
                                                            const VariableEntry* eb, MethodCall* call,
                                                            CompiledNumber& value, uint8_t* flag) {
  CompiledNumber a, b;
  if (!ReadFound(c.a, ea, call, a, flag)) return false;
  if (!c.pair) {
    value = a;
    return true;
  }
  return ReadFound(c.b, eb, call, b, flag) && Combine(c, a, b, value);
}

[[gnu::always_inline]] inline bool CompiledLines::Combine(uint8_t op, const CompiledNumber& a, const CompiledNumber& b,
                                                         CompiledNumber& value) {
  // A real among them makes a new value without a marker.
  value.marker = kLangMarkerNone;
  if (a.tag == kLangReal && b.tag == kLangReal && CombineReals(a.real, b.real, op, fEpsilon, value)) return true;
  LangValue result;
  int16_t code = kOperatorDone;
  if (!ApplyNumberOperator(a, b, op, result, &code) || code != kOperatorDone) return false;
  value.tag = result.tag;
  if (result.tag == kLangBoolean) value.boolean = result.boolean;
  else if (result.tag == kLangLong) value.longValue = result.longValue;
  else if (result.tag == kLangReal) value.real = result.real;
  else return false;
  // The walk moves the first operand into the result with its marker, which two long integers keep.
  if (a.tag == kLangLong && b.tag == kLangLong) value.marker = a.marker;
  return true;
}

[[gnu::always_inline]] inline bool CompiledLines::Assign(const CompiledLine& c, LanguageTask* task, MethodCall* call) {
  VariableEntry* e = Entry(c.target, task);
  if (!e) return false;
  if (e->tag == kLangText) {
    return c.pair && c.op == kOpAdd && c.a.kind == CompiledOperand::kSlot && c.b.kind == CompiledOperand::kSlot &&
           JoinTexts(c, e, task, call);
  }
  CompiledNumber value;
  uint8_t flag = task->fixedTypeFlag;
  if (!Value(c, task, call, value, &flag)) return false;
  return AssignNumber(c, e, value, task, call);
}

[[gnu::always_inline]] inline bool CompiledLines::AssignFound(const CompiledLine& c, VariableEntry* e,
                                                             const VariableEntry* a, const VariableEntry* b,
                                                             LanguageTask* task, MethodCall* call) {
  if (e->tag == kLangText) {
    return c.pair && c.op == kOpAdd && c.a.kind == CompiledOperand::kSlot && c.b.kind == CompiledOperand::kSlot &&
           JoinTexts(c, e, task, call);
  }
  CompiledNumber value;
  uint8_t flag = task->fixedTypeFlag;
  if (!ValueFound(c, a, b, call, value, &flag)) return false;
  return AssignNumber(c, e, value, task, call);
}

[[gnu::always_inline]] inline bool CompiledLines::AssignNumber(const CompiledLine& c, VariableEntry* e,
                                                              const CompiledNumber& value, LanguageTask* task,
                                                              MethodCall* call) {
  if (e->tag != value.tag || !IsLongOrReal(value.tag)) return false;
  call->currentLine = c.line;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  const bool typed = (e->flags & kVariableFixedTypeFlag) != 0;
  task->fixedTypeFlag = typed ? 1 : 0;
  if (!typed) e->marker = value.marker;
  if (value.tag == kLangLong) std::memcpy(e->payload, &value.longValue, 4);
  else std::memcpy(e->payload, &value.real, 8);
  ++e->stamp;
  return true;
}

[[gnu::always_inline]] inline bool CompiledLines::Condition(const CompiledLine& c, LanguageTask* task, MethodCall* call, bool* on) {
  CompiledNumber value;
  uint8_t flag = task->fixedTypeFlag;
  if (!Value(c, task, call, value, &flag) || value.tag != kLangBoolean) return false;
  task->fixedTypeFlag = flag;
  call->currentLine = c.line;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  *on = value.boolean != 0;
  return true;
}

// $0 of a call of numbers without a block is kept apart (nothing or a number, no marker): a number
// assigned to it is stored there as the slot would hold it. A read of $0 in the value makes the
// block, which is $0's slot from then on.
[[gnu::always_inline]] inline bool CompiledLines::AssignParameter(const CompiledLine& c, LanguageTask* task,
                                                                 MethodCall* call) {
  NumberParameters* numbers = call->numbers;
  if (c.target != 0 || call->params || !numbers) return AssignParameterSlot(c, task, call);
  CompiledNumber value;
  uint8_t flag = task->fixedTypeFlag;
  if (!Value(c, task, call, value, &flag) || !IsLongOrReal(value.tag)) return false;
  if (call->params) [[unlikely]] return AssignMadeResult(c, task, call, value, flag);
  NoteParameterAssigned(c, task, call, flag);
  // In two stores of eight bytes, which the reads taking the result back are forwarded from.
  const uint64_t head = value.tag;
  uint64_t payload = 0;
  if (value.tag == kLangLong) std::memcpy(&payload, &value.longValue, sizeof value.longValue);
  else std::memcpy(&payload, &value.real, sizeof value.real);
  LangStoredValue& result = numbers->result;
  std::memcpy(result.bytes, &head, sizeof head);
  std::memcpy(result.bytes + kStoredPayloadAt, &payload, sizeof payload);
  return true;
}
