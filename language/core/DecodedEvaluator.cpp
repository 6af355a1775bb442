// Each routine here follows the one of the evaluator it stands for (EvaluateExpression,
// ExecuteStatement's assignments and method call, CallProjectMethod's parameter parse) step by
// step. One thing differs and is unseen: in an expression that calls no method, the text of a
// local is combined where it lies instead of being copied first, since nothing can change it
// meanwhile; such a borrowed text is copied before anything that could run other code (an error's
// dialog, a nested evaluation) and before it leaves the expression.
#include "language/core/DecodedEvaluator.h"

#include <cstring>
#include <memory>
#include <vector>

#include "language/core/ArrayElements.h"
#include "language/core/CommandCaller.h"
#include "language/core/CompiledLines.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/MethodCalls.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/OperandApplication.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/Statements.h"
#include "language/core/VariableReferences.h"
#include "toolbox/dialogs/ErrorReports.h"

namespace {

struct DecodedRun {
  LanguageTask* task;
  MethodCall* call;
  TbHandle line;
  // Once the evaluation goes on from the tokens; on the heap, since a cursor on the stack of every
  // line would be cleared at every line.
  std::unique_ptr<EvalCursor> tokens;

  DecodedRun(LanguageTask* t, MethodCall* c, TbHandle l) : task(t), call(c), line(l) {}
};

void GoOnFromTokens(DecodedRun& run, int16_t position, int16_t tokenStart) {
  run.tokens = std::make_unique<EvalCursor>();
  EvalCursor& cursor = *run.tokens;
  InitCursor(cursor, run.line, run.call);
  cursor.position = position;
  cursor.tokenStart = tokenStart;
}

void Own(LangValue& value, bool& borrowed) {
  if (!borrowed) return;
  OwnVariableValue(value);
  borrowed = false;
}

// ApplyOperand, for operands of which one may be a borrowed text (never a long integer).
void Apply(EvaluationState& s, LangValue& operand, TbHandle line, int16_t position, bool& accumulatorBorrowed,
           bool operandBorrowed) {
  if (!accumulatorBorrowed && !operandBorrowed) {
    ApplyOperand(s, operand, line, position);
    return;
  }
  if (s.op == kOpMultiply && s.accumulator->tag == kLangUndefined) {
    if (s.negate) NegateInPlace(operand);
    MoveValue(operand, *s.accumulator);
    s.negate = false;
    s.expectOperand = false;
    accumulatorBorrowed = operandBorrowed;
    return;
  }
  ApplyGeneralOperand(s, operand, line, position, accumulatorBorrowed, operandBorrowed);
  accumulatorBorrowed = false;
}

// The rest of an expression after an item whose evaluation went on from the tokens: its operand
// is applied as the evaluator applies it, then the evaluator reads on.
void FinishFromTokens(DecodedRun& run, EvaluationState& s, LangValue& operand, bool referenceMode) {
  EvalCursor& cursor = *run.tokens;
  if (!referenceMode) ApplyPointerPostfix(cursor, operand);
  ApplyIndexPostfix(cursor, operand);
  ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
  ContinueExpression(s, operand, cursor, referenceMode);
}

// The values of a call's arguments, held in place for the few that most calls pass.
class ArgumentValues {
 public:
  LangValue& Add() {
    if (fCount < kInPlace) return fInPlace[fCount++];
    if (fMore.empty()) fMore.assign(fInPlace, fInPlace + kInPlace);
    ++fCount;
    return fMore.emplace_back();
  }
  LangValue* Data() { return fCount <= kInPlace ? fInPlace : fMore.data(); }
  int16_t Count() const { return fCount; }

 private:
  static constexpr int16_t kInPlace = 4;
  LangValue fInPlace[kInPlace];
  std::vector<LangValue> fMore;
  int16_t fCount = 0;
};

void EvaluateItems(DecodedRun& run, DecodedItem* item, DecodedItem* end, LangValue& result,
                   DecodedItem* head = nullptr);

// The parameter parse: each argument in turn while the one before ended at a separator and no error
// is pending.
void EvaluateArguments(DecodedRun& run, DecodedItem* call, ArgumentValues& values) {
  DecodedItem* argument = call + 1;
  for (int16_t i = 0; i < call->number; ++i) {
    EvaluateItems(run, argument + 1, argument + 1 + argument->span, values.Add(), argument);
    if (run.tokens) {
      while (run.tokens->endedBySeparator && PendingRuntimeError() == 0) EvaluateExpression(values.Add(), *run.tokens);
      return;
    }
    if (PendingRuntimeError() != 0) return;
    argument += 1 + argument->span;
  }
}

// CallProjectMethod from the items of the call.
void CallMethod(DecodedRun& run, DecodedItem* call, LangValue& result) {
  LoadMethodNameList();
  result.tag = kLangUndefined;
  int16_t position = FindProjectMethodOfToken(call->token, call->site);
  if (position == 0) {
    ShowRuntimeError(kErrorUnknownMethod, 0, run.line, call->position, nullptr, 0);
    if (PendingRuntimeError() == 0) GoOnFromTokens(run, call->after, call->position);
    return;
  }
  LentCode code = BorrowMethodCode(ProjectMethodNumberAt(position));
  ArgumentValues values;
  EvaluateArguments(run, call, values);
  TbHandle params = NewParameterBlock(values.Data(), values.Count());
  RunProjectMethodCall(run.call, code, params, values.Count(), result);
}

// CallCommand from the items of the call: each argument evaluated when the parse asks for it.
struct DecodedArguments : CommandArguments {
  DecodedRun* run;
  DecodedItem* argument;  // the next argument's item
  int16_t resume;         // where the tokens go on after the last terminator read
};

[[gnu::always_inline]] inline bool ReadOneNumber(DecodedRun& run, DecodedItem& item, LangValue& result);

// An argument of one number read where it lies, as EvaluateItems begins (the stack's room looked
// at, no reference asked for); false, with nothing written but what its read notes, for any other
// argument, which EvaluateItems then walks.
[[gnu::always_inline]] inline bool ReadArgumentNumber(DecodedRun& run, DecodedItem* head, LangValue& result) {
  LanguageTask* task = run.task;
  if (head->span != 1 || !head->pairOfNumbers || !IsPlainOperand(head[1]) || task->referenceModeRequest != 0 ||
      PendingRuntimeError() != 0 || LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve)
    return false;
  result.tag = kLangUndefined;
  task->refSecondElement = -1;
  if (ReadOneNumber(run, head[1], result)) return true;
  head->pairOfNumbers = false;
  return false;
}

// GetBoundVariable with the run's task, its entry read in place.
[[gnu::always_inline]] inline void ReadBoundVariable(LanguageTask* task, DecodedItem& item, LangValue& value) {
  const unsigned char* name = item.token + 2;
  VQ9Variables* table = name[0] != 0 ? ProcessScopeTable(task, item.code) : nullptr;
  TbHandle entry = table ? BoundEntry(table, name, item.binding) : nullptr;
  if (!entry) {
    GetBoundVariable(item.code, name, item.binding, value);
    return;
  }
  ReadEntryValue(entry, value);
  value.marker = kLangMarkerNone;
  task->fixedTypeFlag = (reinterpret_cast<const VariableEntry*>(*entry)->flags & kVariableFixedTypeFlag) ? 1 : 0;
}

void NextDecodedArgument(CommandArguments& arguments, LangValue& value, bool* lent) {
  DecodedArguments& a = static_cast<DecodedArguments&>(arguments);
  DecodedItem* argument = a.argument;
  a.argument += 1 + argument->span;
  if (argument->borrows) {  // a variable alone: its text lent, as the parse of the tokens lends it
    DecodedRun& run = *a.run;
    value.tag = kLangUndefined;
    if (LanguageStackLeft(run.task) < kExpressionStackNeed - run.task->stackReserve) {
      ShowStackOverflowAlert();
    } else {
      run.task->referenceModeRequest = 0;
      run.task->refSecondElement = -1;
      DecodedItem& variable = argument[1];
      ReadBoundVariable(run.task, variable, value);
      *lent = value.tag == kLangText;
      if (!*lent) OwnVariableValue(value);
    }
  } else if (!ReadArgumentNumber(*a.run, argument, value)) {
    EvaluateItems(*a.run, argument + 1, argument + 1 + argument->span, value, argument);
  }
  a.position = argument->appliedAt;
  a.resume = argument->after;
}

void CallDecodedCommand(DecodedRun& run, DecodedItem* call, LangValue& result) {
  result.tag = kLangUndefined;
  DecodedArguments arguments;
  arguments.next = NextDecodedArgument;
  arguments.count = call->number;
  arguments.line = run.line;
  arguments.run = &run;
  arguments.argument = call + 1;
  // Until an argument is read, errors point at the opening parenthesis and the tokens go on after it.
  arguments.position = int16_t(call->after - 2);
  arguments.resume = call->after;
  arguments.note = &call->syntax;
  CallCommandWithArguments(&result, run.call, call->command, arguments);
  // The parse stopped before the last argument: the evaluation reads on from the tokens after the
  // last one it took, where the parse of the tokens would have left its cursor.
  if (arguments.supplied < arguments.count && PendingRuntimeError() == 0)
    GoOnFromTokens(run, arguments.resume, arguments.position);
}

// The number of a plain operand read where it lies, as the items' walk below would read it (a
// variable's read notes its fixed type): its tag and its long integer or real; false for a value
// of another kind.
struct NumberOperand {
  uint8_t tag;
  uint8_t marker = kLangMarkerNone;  // the marker the walk's read gives the operand
  union {
    int32_t longValue;
    double real;
  };
};

[[gnu::always_inline]] inline bool PlainNumber(DecodedRun& run, DecodedItem& item, NumberOperand& number) {
  if (item.kind == DecodedItemKind::kVariable) {
    LanguageTask* task = run.task;
    VQ9Variables* table = ProcessScopeTable(task, item.code);
    TbHandle entry = table ? BoundEntry(table, item.token + 2, item.binding) : nullptr;
    if (!entry) return false;
    const VariableEntry* e = reinterpret_cast<const VariableEntry*>(*entry);
    task->fixedTypeFlag = (e->flags & kVariableFixedTypeFlag) ? 1 : 0;
    number.tag = e->tag;
    if (e->tag == kLangLong) std::memcpy(&number.longValue, e->payload, sizeof number.longValue);
    else if (e->tag == kLangReal) std::memcpy(&number.real, e->payload, sizeof number.real);
    else return false;
    return true;
  }
  if (item.kind == DecodedItemKind::kConstant) return ReadConstantNumber(item, number);
  const LangValue* slot = CallParameterSlot(run.call, item.number);
  if (!slot || !IsLongOrReal(slot->tag)) return false;
  // Read as a copy, which takes none of the slot's marker.
  number.tag = slot->tag;
  if (slot->tag == kLangLong) number.longValue = slot->longValue;
  else number.real = slot->real;
  return true;
}

// The walk moves the first operand into the result with its marker, which two long integers keep;
// a real among them makes a new value without one.
inline uint8_t PairMarker(const NumberOperand& a, const NumberOperand& b) {
  return a.tag == kLangLong && b.tag == kLangLong ? a.marker : uint8_t(kLangMarkerNone);
}

// Two numbers (long integers or reals) around an operator, the most common expression, combined as
// the items' walk below combines them (the first moved into the result, the second applied to it)
// without the walk; false, with nothing changed that the walk does not change again, for operands
// of other kinds and for a bitwise operator over a real.
inline bool CombineNumberOperands(DecodedRun& run, DecodedItem* item, LangValue& result) {
  NumberOperand a, b;
  if (!PlainNumber(run, item[0], a) || !PlainNumber(run, item[2], b)) return false;
  int16_t code = kOperatorDone;
  if (!ApplyNumberOperator(a, b, item[1].code, result, &code)) return false;
  result.marker = PairMarker(a, b);
  if (code != kOperatorDone) ApplyFailed(result, code, run.line, item[2].appliedAt);
  return true;
}

// One number read where it lies into the result, as the walk moves it there; false for a value of
// another kind.
[[gnu::always_inline]] inline bool ReadOneNumber(DecodedRun& run, DecodedItem& item, LangValue& result) {
  NumberOperand number;
  if (!PlainNumber(run, item, number)) return false;
  result.tag = number.tag;
  result.marker = number.marker;
  if (number.tag == kLangLong) result.longValue = number.longValue;
  else result.real = number.real;
  return true;
}

void EvaluateItems(DecodedRun& run, DecodedItem* item, DecodedItem* end, LangValue& result, DecodedItem* head) {
  LanguageTask* task = run.task;
  result.tag = kLangUndefined;
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) {
    ShowStackOverflowAlert();
    return;
  }
  const bool referenceMode = task->referenceModeRequest != 0;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  // A parenthesised pair or an argument (the head) of two numbers, as in a recursive call's arguments:
  // combined at once; walked from the first time they were other than numbers on. An argument of one
  // number is read where it lies: the walk would move it into the result as read.
  if (head && head->pairOfNumbers && end - item == 3 && IsPlainOperand(item[0]) &&
      item[1].kind == DecodedItemKind::kOperator && IsPlainOperand(item[2])) {
    if (CombineNumberOperands(run, item, result)) return;
    head->pairOfNumbers = false;
  } else if (head && head->pairOfNumbers && end - item == 1 && IsPlainOperand(item[0]) && PendingRuntimeError() == 0) {
    if (ReadOneNumber(run, item[0], result)) return;
    head->pairOfNumbers = false;
  }
  // A command alone, as a line's value or an argument: the walk would move its value into the
  // result as it comes.
  if (item < end && item->kind == DecodedItemKind::kCommand && end - item == 1 + item->span &&
      PendingRuntimeError() == 0) {
    CallDecodedCommand(run, item, result);
    if (run.tokens) {
      LangValue operand;
      MoveValue(result, operand);
      EvaluationState s;
      s.accumulator = &result;
      FinishFromTokens(run, s, operand, referenceMode);
    }
    return;
  }
  EvaluationState s;
  s.accumulator = &result;
  LangValue operand;
  bool borrowed = false;
  for (; item < end && PendingRuntimeError() == 0; item += 1 + item->span) {
    switch (item->kind) {
      case DecodedItemKind::kOperator:
        if (!TakeOperator(s, item->code)) {
          Own(result, borrowed);
          ShowRuntimeError(kErrorOperatorExpected, 0, run.line, item->position, nullptr, 0);
        }
        break;
      case DecodedItemKind::kVariable: {
        GetBoundVariable(item->code, item->token + 2, item->binding, operand);
        const bool lent = item->borrows && operand.tag == kLangText;
        if (!lent) OwnVariableValue(operand);
        Apply(s, operand, run.line, item->appliedAt, borrowed, lent);
        break;
      }
      case DecodedItemKind::kConstant:
        ReadStoredValue(&item->value, operand);
        Apply(s, operand, run.line, item->appliedAt, borrowed, false);
        break;
      case DecodedItemKind::kTextConstant:
        ConstantOperand(item->token, operand);
        Apply(s, operand, run.line, item->appliedAt, borrowed, false);
        break;
      case DecodedItemKind::kParameter:
        ReadParameterOperand(CallParameterBlock(run.call), run.call->paramCount, item->number, operand);
        Apply(s, operand, run.line, item->appliedAt, borrowed, false);
        break;
      case DecodedItemKind::kGroup:
      case DecodedItemKind::kMethod:
      case DecodedItemKind::kCommand:
        Own(result, borrowed);
        if (item->kind == DecodedItemKind::kGroup) EvaluateItems(run, item + 1, item + 1 + item->span, operand, item);
        else if (item->kind == DecodedItemKind::kMethod) CallMethod(run, item, operand);
        else CallDecodedCommand(run, item, operand);
        if (run.tokens) {
          FinishFromTokens(run, s, operand, referenceMode);
          return;
        }
        ApplyOperand(s, operand, run.line, item->appliedAt);
        break;
      case DecodedItemKind::kArgument: break;
    }
  }
  Own(result, borrowed);
  DisposeValue(operand);
}

// The value of the line: a pair of numbers combined at once, or one number read, after the start
// every evaluation of items makes; anything else by the walk of the items. A value whose operands
// once were not numbers (texts, dates) is walked from then on, without the first attempt.
[[gnu::always_inline]] inline void EvaluateLineValue(DecodedRun& run, DecodedLine& decoded, LangValue& result) {
  DecodedItem* items = decoded.items.data();
  DecodedItem* value = items + decoded.valueStart;
  if (decoded.plainPair || decoded.plainOne) {
    LanguageTask* task = run.task;
    result.tag = kLangUndefined;
    if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) {
      ShowStackOverflowAlert();
      return;
    }
    task->referenceModeRequest = 0;
    task->refSecondElement = -1;
    if (decoded.plainPair) {
      if (CombineNumberOperands(run, value, result)) return;
      decoded.plainPair = false;
    } else {
      if (ReadOneNumber(run, value[0], result)) return;
      decoded.plainOne = false;
    }
  }
  EvaluateItems(run, value, items + decoded.items.size(), result);
}

// Where the statement's errors point after its value: the token that ended the value.
ErrorSite StatementSite(const DecodedRun& run, const DecodedLine& decoded) {
  return ErrorSite{run.line, run.tokens ? run.tokens->tokenStart : decoded.endAt};
}

// The parameter target: the reference parse finds no pointer in $n before the assignment, after
// setting the element context and the registers as it does.
bool StartParameterTarget(LanguageTask* task) {
  // SetElementContext(kScopeProcess, -1, -1) on the running task.
  task->elementScope = kScopeProcess;
  task->element = -1;
  task->secondElement = -1;
  ResetReferenceRegisters(task);
  task->referenceModeRequest = 1;
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) {
    ShowStackOverflowAlert();
    return false;
  }
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  return true;
}

// variable{index} := value for a variable holding an array and an index of one variable or number
// giving an element of 0 or more: what the reference parse of the target, the value and the
// element's store do, with the variable found through its binding instead of by its name twice.
// False, with nothing done, for any other case.
bool RunPlainElement(DecodedRun& run, DecodedLine& decoded) {
  LanguageTask* task = run.task;
  if (!decoded.plainElement || LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) return false;
  VQ9Variables* table = ProcessScopeTable(task, decoded.scope);
  TbHandle entry = table ? BoundEntry(table, decoded.name, decoded.binding) : nullptr;
  if (!entry || !TakesElementIndex(reinterpret_cast<const VariableEntry*>(*entry)->tag)) return false;
  const uint8_t flag = task->fixedTypeFlag;
  NumberOperand number;
  if (!PlainNumber(run, decoded.index, number)) {
    task->fixedTypeFlag = flag;
    return false;
  }
  LangValue index;
  index.tag = number.tag;
  if (number.tag == kLangLong) index.longValue = number.longValue;
  else index.real = number.real;
  const int32_t element = ValueToLong(index);
  if (element < 0) {
    task->fixedTypeFlag = flag;
    return false;
  }
  // The target's parse: the registers reset, the scope and the element noted, the index evaluated.
  SetElementContext(kScopeProcess, -1, -1);
  ResetReferenceRegisters(task);
  task->refScope = decoded.scope;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  task->refElement = element;
  LangValue value;
  EvaluateLineValue(run, decoded, value);
  if (PendingRuntimeError() != 0) {
    DisposeValue(value);
    return true;
  }
  // The element's store: the array read, the element set in it, the array stored back.
  LangValue whole;
  ReadEntryValue(entry, whole);
  whole.marker = kLangMarkerNone;
  task->fixedTypeFlag = (reinterpret_cast<const VariableEntry*>(*entry)->flags & kVariableFixedTypeFlag) ? 1 : 0;
  SetElementContext(decoded.scope, element, -1);
  SetArrayElement(whole, value);
  if (!table->StoreEntry(entry, &whole, true)) DisposeValue(whole);
  DisposeValue(value);
  return true;
}

// The line as a statement (result null) or its value, in the call; no error is pending.
// The routines every line passes through are inlined into EvaluateDecodedLine: the calls between
// them cost as much as their work.
[[gnu::always_inline]] inline void RunDecodedLine(DecodedLine& decoded, TbHandle line, LangValue* result,
                                                  MethodCall* call, LanguageTask* task) {
  DecodedRun run(task, call, line);
  DecodedItem* items = decoded.items.data();
  switch (decoded.shape) {
    case DecodedShape::kExpression:
      if (result) EvaluateLineValue(run, decoded, *result);
      return;
    case DecodedShape::kAssignVariable: {
      LangValue value;
      EvaluateLineValue(run, decoded, value);
      if (PendingRuntimeError() != 0) {
        DisposeValue(value);
      } else {
        const ErrorSite site = StatementSite(run, decoded);
        AssignBoundVariable(decoded.scope, decoded.name, decoded.binding, value, &site);
      }
      break;
    }
    case DecodedShape::kAssignParameter: {
      if (!StartParameterTarget(task)) return;
      LangValue value;
      EvaluateLineValue(run, decoded, value);
      if (PendingRuntimeError() != 0) {
        DisposeValue(value);
      } else {
        const ErrorSite site = StatementSite(run, decoded);
        AssignCallParameter(call, decoded.number, value, &site);
      }
      break;
    }
    case DecodedShape::kCallMethod: {
      LangValue value;
      CallMethod(run, items, value);
      DisposeValue(value);
      break;
    }
    case DecodedShape::kAssignElement: {
      if (RunPlainElement(run, decoded)) return;
      EvalCursor cursor;
      InitCursor(cursor, line, call);
      struct Value {
        DecodedRun& run;
        DecodedLine& decoded;
      } context{run, decoded};
      auto evaluate = [](LangValue& value, void* p) {
        auto* c = static_cast<Value*>(p);
        EvaluateLineValue(c->run, c->decoded, value);
      };
      if (!RunElementAssignment(cursor, decoded.endAt, evaluate, &context)) ExecuteStatement(cursor);
      return;
    }
  }
  if (run.tokens && PeekToken(*run.tokens)[0] != kTokenEndOfLine) ExecuteStatement(*run.tokens);
}

}  // namespace

namespace {

// The two numbers of a plain pair combined, with nothing written but the bindings' caches and the
// fixed-type flag the reads note (restored when the pair turns out to be something else).
bool CombinePlainPair(DecodedRun& run, DecodedLine& decoded, LangValue& result) {
  if (!decoded.plainPair && !decoded.plainOne) return false;
  LanguageTask* task = run.task;
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) return false;
  DecodedItem* value = decoded.items.data() + decoded.valueStart;
  const uint8_t flag = task->fixedTypeFlag;
  if (decoded.plainOne) {
    if (ReadOneNumber(run, value[0], result)) return true;
    task->fixedTypeFlag = flag;
    return false;
  }
  NumberOperand a, b;
  int16_t code = kOperatorDone;
  if (PlainNumber(run, value[0], a) && PlainNumber(run, value[2], b) &&
      ApplyNumberOperator(a, b, value[1].code, result, &code) && code == kOperatorDone) {
    result.marker = PairMarker(a, b);
    return true;
  }
  task->fixedTypeFlag = flag;
  return false;
}

// What the start of every evaluation of a line's items leaves behind.
void NoteLineEvaluated(DecodedRun& run) {
  run.call->currentLine = run.line;
  run.task->referenceModeRequest = 0;
  run.task->refSecondElement = -1;
}

}  // namespace

namespace {

// $n := a op b over a slot that holds no handle, where a typed slot holds a value of the result's kind.
bool RunPlainParameter(DecodedLine& decoded, TbHandle line, MethodCall* call, LanguageTask* task) {
  if (!decoded.plainPair && !decoded.plainOne) return false;
  LangValue* slot = CallParameterSlot(call, decoded.number);
  if (!slot || (slot->tag != kLangUndefined && !IsLongOrReal(slot->tag))) return false;
  DecodedRun run(task, call, line);
  LangValue value;
  const uint8_t flag = task->fixedTypeFlag;
  if (!CombinePlainPair(run, decoded, value)) return false;
  const uint8_t marker = slot->marker;
  if (marker != 0 && slot->tag != value.tag) {
    task->fixedTypeFlag = flag;
    return false;
  }
  // What the parse of the target leaves: no element, the registers reset, no reference asked.
  SetElementContext(kScopeProcess, -1, -1);
  ResetReferenceRegisters(task);
  NoteLineEvaluated(run);
  MoveValue(value, *slot);
  slot->marker = marker;
  return true;
}

}  // namespace

bool RunPlainAssignment(DecodedLine& decoded, TbHandle line, MethodCall* call, LanguageTask* task) {
  if (decoded.shape == DecodedShape::kAssignParameter) return RunPlainParameter(decoded, line, call, task);
  if (decoded.shape != DecodedShape::kAssignVariable || (!decoded.plainPair && !decoded.plainOne) ||
      decoded.name[0] == 0) {
    return false;
  }
  VQ9Variables* table = ProcessScopeTable(task, decoded.scope);
  TbHandle entry = table ? BoundEntry(table, decoded.name, decoded.binding) : nullptr;
  if (!entry) return false;
  DecodedRun run(task, call, line);
  LangValue value;
  const uint8_t flag = task->fixedTypeFlag;
  if (!CombinePlainPair(run, decoded, value)) return false;
  if (reinterpret_cast<const VariableEntry*>(*entry)->tag != value.tag || !IsLongOrReal(value.tag)) {
    task->fixedTypeFlag = flag;
    return false;
  }
  NoteLineEvaluated(run);
  return AssignNumberInPlace(entry, value, task);
}

bool EvaluatePlainCondition(DecodedLine& decoded, TbHandle line, MethodCall* call, LanguageTask* task, bool* on) {
  if (decoded.shape != DecodedShape::kExpression) return false;
  DecodedRun run(task, call, line);
  LangValue value;
  const uint8_t flag = task->fixedTypeFlag;
  if (!CombinePlainPair(run, decoded, value)) return false;
  if (value.tag != kLangBoolean) {
    task->fixedTypeFlag = flag;
    return false;
  }
  NoteLineEvaluated(run);
  *on = value.boolean != 0;
  return true;
}

void EvaluateDecodedLine(DecodedLine& decoded, TbHandle line, int16_t mode, LangValue* result, MethodCall* call) {
  if (result) result->tag = kLangUndefined;
  LanguageTask* task = CurrentLanguageTask();
  if (task->debuggerPending) CloseStaleDebuggerWindow(task);
  MethodCall* saved = task->currentCall;
  task->currentCall = call;
  call->currentLine = line;
  if (ProcessBeingStopped()) {
    PendingRuntimeError() = kErrorProcessStopping;
  } else if (line && PendingRuntimeError() == 0) {
    RunDecodedLine(decoded, line, mode == kStatementMode ? nullptr : result, call, task);
  }
  task->currentCall = saved;
}

namespace {

// Each argument of the call item one plain operand or two around an operator.
bool HasNumberArguments(DecodedItem* method, DecodedItem* end) {
  DecodedItem* argument = method + 1;
  for (int16_t i = 0; i < method->number; ++i) {
    if (argument >= end || argument->kind != DecodedItemKind::kArgument) return false;
    const bool one = argument->span == 1 && IsPlainOperand(argument[1]);
    const bool pair = argument->span == 3 && IsPlainOperand(argument[1]) &&
                      argument[2].kind == DecodedItemKind::kOperator && IsPlainOperand(argument[3]);
    if (!one && !pair) return false;
    argument += 1 + argument->span;
  }
  return argument == method + 1 + method->span;
}

}  // namespace

DecodedItem* CallOfNumbersItem(DecodedLine& decoded) {
  DecodedItem* items = decoded.items.data();
  const int32_t size = int32_t(decoded.items.size());
  DecodedItem* method = nullptr;
  if (decoded.shape == DecodedShape::kCallMethod && size > 0) {
    method = items;
    if (1 + method->span != size) return nullptr;
  } else if (decoded.shape == DecodedShape::kAssignVariable && decoded.name[0] != 0 && decoded.valueStart < size) {
    method = items + decoded.valueStart;
    if (decoded.valueStart + 1 + method->span != size) return nullptr;
  } else {
    return nullptr;
  }
  return method->kind == DecodedItemKind::kMethod && HasNumberArguments(method, items + size) ? method : nullptr;
}

namespace {

// CallMethod's steps after the look-up (the method's number) for arguments read already as numbers, flag the
// fixed-type flag their reads leave, and the call, its result in operand.
// In its callers' frames: a recursion through such calls holds one frame fewer per level.
[[gnu::always_inline]] inline void CallOfReadNumbers(MethodCall* call, LanguageTask* task, int16_t number,
                                                     const CompiledNumber* values, int16_t count, uint8_t flag,
                                                     LangValue& operand) {
  if (call->formContext) {
    TbHandle params = nullptr;
    LentCode code = StartCallOfNumbers(task, number, values, count, flag, &params);
    RunProjectMethodCall(call, code, params, count, operand);
    return;
  }
  // RunProjectMethodCall's road for a caller outside any form, the numbers left where they lie.
  LentCode code = StartCallOfNumbersInPlace(task, number, count, flag);
  NumberParameters numbers(values, count);
  const bool late = DebuggerMayEnterLate(task);
  CallLentMethodOfNumbers(
      call, code, numbers, operand, task, [&](NumberParameters& given) { RunLentMethodCodeOfNumbers(call, code, given, late); },
      nullptr, late);
}

}  // namespace

DecodedItem* SecondCallOfNumbersItem(DecodedLine& decoded, DecodedItem* first) {
  DecodedItem* end = decoded.items.data() + decoded.items.size();
  DecodedItem* second = first + 1 + first->span + 1;
  return second < end && HasNumberArguments(second, end) ? second : nullptr;
}

DecodedItem* ParameterOfCallsItem(DecodedLine& decoded) {
  DecodedItem* items = decoded.items.data();
  DecodedItem* end = items + decoded.items.size();
  if (decoded.shape != DecodedShape::kAssignParameter || decoded.plainPair || decoded.plainOne ||
      decoded.valueStart >= int32_t(decoded.items.size())) {
    return nullptr;
  }
  DecodedItem* first = items + decoded.valueStart;
  if (first->kind != DecodedItemKind::kMethod || !HasNumberArguments(first, end)) return nullptr;
  DecodedItem* op = first + 1 + first->span;
  if (op >= end || op->kind != DecodedItemKind::kOperator || op->span != 0) return nullptr;
  DecodedItem* second = op + 1;
  if (second >= end || second->kind != DecodedItemKind::kMethod || second + 1 + second->span != end) return nullptr;
  return first;
}

namespace {

// The second call as CallMethod makes it, with its arguments read as numbers by the compiled lines
// once the first call ran (which may change them); false, with nothing done but the method list
// brought up to date, where the method is unknown or an argument is no number (CallMethod then
// raises the error or reads them by the items).
bool CallOfSecondNumbers(MethodCall* call, LanguageTask* task, DecodedItem* second, CompiledLines* compiled,
                         const CompiledLine* line, LangValue& operand) {
  if (!compiled) return false;
  const int16_t number = FindListedMethodNumber(second->token, second->site, compiled->Call(*line).secondListedAt);
  if (number == 0) return false;
  CompiledNumber values[kMostCompiledArguments];
  uint8_t flag = task->fixedTypeFlag;
  if (!compiled->SecondCallArguments(*line, task, call, values, &flag)) return false;
  operand.tag = kLangUndefined;
  CallOfReadNumbers(call, task, number, values, second->number, flag, operand);
  return true;
}

}  // namespace

namespace {

// ApplyFirstOperand for a call's result. A number was written into it field by field
// (TakeBackNumberParameters) and moves the same way: a copy of the whole could not be forwarded
// from those writes and would wait for them to reach the cache.
[[gnu::always_inline]] inline void ApplyFirstResult(EvaluationState& s, LangValue& operand) {
  if (!IsLongOrReal(operand.tag)) {
    ApplyFirstOperand(s, operand);
    return;
  }
  LangValue& accumulator = *s.accumulator;
  accumulator.tag = operand.tag;
  accumulator.marker = operand.marker;
  std::memcpy(accumulator.bytes, operand.bytes, sizeof(double));
  operand.tag = kLangUndefined;
  s.expectOperand = false;
}

}  // namespace

// RunDecodedLine's parameter assignment with EvaluateItems walking the two calls and the operator
// between them, in their order: the first call as CallMethod makes it but with its arguments read
// already, the second by CallMethod itself (its arguments are read after the first call ran, which
// may change them, and an unknown method raises its error there), or with its arguments read by
// the compiled line's own reads of them at that moment.
bool RunParameterOfCalls(DecodedLine& decoded, DecodedItem* first, TbHandle line, MethodCall* call,
                         LanguageTask* task, const CompiledNumber* values, int16_t count, uint8_t flag,
                         CompiledLines* compiled, const CompiledLine* compiledLine) {
  uint64_t unkept = 0;
  const int16_t number =
      FindListedMethodNumber(first->token, first->site, compiled ? compiled->Call(*compiledLine).listedAt : unkept);
  if (number == 0) return false;
  MethodCall* saved = task->currentCall;
  task->currentCall = call;
  call->currentLine = line;
  DecodedRun run(task, call, line);
  if (StartParameterTarget(task)) {
    LangValue value;
    value.tag = kLangUndefined;
    if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) {
      ShowStackOverflowAlert();
    } else {
      const bool referenceMode = task->referenceModeRequest != 0;
      task->referenceModeRequest = 0;
      task->refSecondElement = -1;
      EvaluationState s;
      s.accumulator = &value;
      LangValue operand;
      CallOfReadNumbers(call, task, number, values, count, flag, operand);
      // The state is fresh and the accumulator empty.
      ApplyFirstResult(s, operand);
      DecodedItem* op = first + 1 + first->span;
      if (PendingRuntimeError() == 0 && !TakeOperator(s, op->code)) {
        ShowRuntimeError(kErrorOperatorExpected, 0, line, op->position, nullptr, 0);
      }
      bool fromTokens = false;
      if (PendingRuntimeError() == 0) {
        DecodedItem* second = op + 1;
        if (!CallOfSecondNumbers(call, task, second, compiled, compiledLine, operand)) CallMethod(run, second, operand);
        fromTokens = run.tokens != nullptr;
        if (fromTokens) FinishFromTokens(run, s, operand, referenceMode);
        else if (!ApplyNumbersOperand(s, operand, line, second->appliedAt)) ApplyOperand(s, operand, line, second->appliedAt);
      }
      if (!fromTokens) DisposeValue(operand);
    }
    if (PendingRuntimeError() != 0) {
      DisposeValue(value);
    } else if (decoded.number == 0 && IsLongOrReal(value.tag) && AssignNumberResult(call, value)) {
      // AssignCallParameter's first case, taken here: every level of a recursion ends with it.
      value.tag = kLangUndefined;
    } else {
      const ErrorSite site = StatementSite(run, decoded);
      AssignCallParameter(call, decoded.number, value, &site);
    }
  }
  if (run.tokens && PeekToken(*run.tokens)[0] != kTokenEndOfLine) ExecuteStatement(*run.tokens);
  task->currentCall = saved;
  return true;
}

