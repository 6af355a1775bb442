// The operands are combined by OperandApplication, which the evaluator of decoded lines shares.
#include "language/core/ExpressionEvaluator.h"

#include <cstring>

#include "language/core/BinaryOperators.h"
#include "language/core/CommandCaller.h"
#include "language/core/CommandDispatch.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCalls.h"
#include "language/core/NamedConstants.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/OperandApplication.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/Statements.h"
#include "language/core/ValueTexts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "platform/porting/TbTime.h"

namespace {

constexpr uint32_t kDebuggerWindowTicks = 180;

void FieldOperand(const uint8_t* token, LangValue& operand) {
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = TokenWord(token, 2);
  field.field.table = TokenWord(token, 4);
  int16_t n = TokenWord(token, 6);
  // The token holds the field at byte 2, the table at 4, the path length at 6 and the path entries
  // from 8, two bytes each. The clamp keeps the loop within 13 entries.
  field.field.pathLength = n < 0 ? 0 : n > 13 ? 13 : n;
  for (int16_t i = 0; i < field.field.pathLength; ++i) field.field.path[i] = TokenWord(token, 8 + 2 * i);
  GetFieldReferenceValue(field, operand);
}

void ComputedNameOperand(EvalCursor& cursor, LangValue& operand) {
  if (PeekToken(cursor)[0] != kTokenOpen) return;
  NextToken(cursor);
  LangValue text;
  EvaluateExpression(text, cursor);
  if (!IsTextKind(text.tag)) {
    DisposeValue(text);
    RaiseEvalError(&cursor, kErrorNotText);
    return;
  }
  unsigned char name[256];
  GetValueText255(text, name);
  DisposeValue(text);
  // The name built at run time is looked up as a process variable, whatever scope the text might
  // suggest.
  GetNamedVariable(kScopeProcess, name, operand, 0);
  OwnVariableValue(operand);
}

// The character-index bracket applied to the accumulator itself.
void CharacterOfAccumulator(EvalCursor& cursor, LangValue& accumulator) {
  LangValue index;
  // The index is evaluated before the accumulator is checked, so the cursor has moved past the
  // bracket even when the accumulator is no text.
  EvaluateIndex(cursor, index);
  if (accumulator.tag != kLangText && accumulator.tag != kLangFixedString) {
    DisposeValue(index);
    RaiseEvalError(&cursor, kErrorNotText);
    return;
  }
  if (!IsNumberKind(index.tag)) {
    DisposeValue(index);
    RaiseEvalError(&cursor, kErrorIndexNotNumber);
    return;
  }
  TakeCharacter(accumulator, ValueToLong(index));
}

void RunExpression(EvaluationState& s, LangValue& operand, EvalCursor& cursor, bool referenceMode, bool first);

// These tokens end the innermost expression and are consumed. Since each opening bracket starts
// its own EvaluateExpression, a closing one belongs to the expression that meets it.
bool IsTerminator(uint8_t kind) {
  return kind == kTokenClose || kind == kTokenSeparator || kind == kTokenEndOfLine || kind == kTokenCloseIndex ||
         kind == kTokenCloseChar;
}

}  // namespace

void CloseStaleDebuggerWindow(LanguageTask* task) {
  if (!task->debuggerPending) return;
  // A pending window is closed when the debugger is not running and more than 180 ticks have
  // passed since its last one, so quick successive steps keep the window open.
  if (!task->debuggerRunning && TbTickCount() - task->lastDebuggerTick > kDebuggerWindowTicks) {
    Installed<MethodDebuggerServices>().closePendingWindow();
  }
}

// Needs a call, even for a null line. The context is copied, so later changes to the call's fields
// do not reach a cursor already set up.
void InitCursor(EvalCursor& cursor, TbHandle line, MethodCall* call) {
  cursor.position = 0;
  cursor.line = line;
  // A prepared line brings its token pointer and end with it, which saves reading the header
  // again.
  if (line && line == call->preparedLine) {
    cursor.tokens = call->preparedTokens;
    cursor.end = call->preparedEnd;
  } else {
    InitCursorTokens(cursor, line);
  }
  cursor.call = call;
  cursor.recordContext = call->recordContext;
  cursor.formData = call->formData;
  cursor.defaultTable = call->defaultTable;
  cursor.formEvent = call->formEvent;
  cursor.entryContext = call->entryContext;
  cursor.paramCount = call->paramCount;
  // This makes the block for a call that ran on plain numbers until now, because the cursor reads
  // parameters through a block.
  cursor.params = CallParameterBlock(call);
}

void InitCursorTokens(EvalCursor& cursor, TbHandle line) {
  int32_t held = line ? TbGetHandleSize(line) - kCodeLineHeaderSize : 0;
  int16_t declared = 0;
  if (held >= 0 && line) std::memcpy(&declared, *line + 2, 2);
  // The end is the smaller of the length declared in the header and the bytes really held: 40
  // declared with 36 held gives 36. A missing line, or a declared length of zero or less, gives 0
  // and null tokens.
  cursor.end = held <= 0 || declared <= 0 ? int16_t(0) : int16_t(declared < held ? declared : held);
  cursor.tokens = cursor.end > 0 ? reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize : nullptr;
}

// Runs one line as a statement or as an expression. When call is given, the context comes from it
// and the separate context arguments are not used; without one they are packed into a temporary
// call and the function calls itself once. The result is set to undefined first, so it is defined
// even when nothing runs.
void EvaluateLine(TbHandle line, void* recordContext, void* formData, int16_t mode, LangValue* result,
                  int16_t defaultTable, uint8_t formEvent, void* entryContext, int16_t paramCount, TbHandle params,
                  MethodCall* call) {
  if (result) result->tag = kLangUndefined;
  LanguageTask* task = CurrentLanguageTask();
  CloseStaleDebuggerWindow(task);
  if (!call) {
    MethodCall temporary;
    temporary.recordContext = recordContext;
    temporary.formData = formData;
    // The sign is dropped, so -3 and 3 select the same default table.
    temporary.defaultTable = int16_t(defaultTable < 0 ? -defaultTable : defaultTable);
    temporary.formEvent = formEvent;
    temporary.entryContext = entryContext;
    temporary.paramCount = paramCount;
    temporary.params = params;
    EvaluateLine(line, recordContext, formData, mode, result, defaultTable, formEvent, entryContext, paramCount, params,
                 &temporary);
    return;
  }
  // Lines nest, since a line can call a method that runs lines of its own. The previous call is
  // put back at the end on both the normal and the error path.
  MethodCall* saved = task->currentCall;
  task->currentCall = call;
  call->currentLine = line;
  if (ProcessBeingStopped()) {
    // Leaves the error pending without reporting it, which keeps this and later lines from
    // running.
    PendingRuntimeError() = kErrorProcessStopping;
  } else if (line && PendingRuntimeError() == 0) {
    HandleStateSaver lock;
    // The cursor holds a raw pointer into the line's data, so the line must be locked before
    // InitCursor and stay locked until evaluation is over. A prepared line is not locked here;
    // whoever prepared it has to keep its tokens in place.
    if (line != call->preparedLine) lock.SaveAndLock(line);
    EvalCursor cursor;
    InitCursor(cursor, line, call);
    // A line with no usable tokens can carry the mark in its length field instead of a count. It
    // is reported with position -1, as there is no token to point at.
    if (cursor.end == 0 && LineHeader(line).tokenBytes == kCompiledLineMark) {
      ShowRuntimeError(kErrorUntokenised, 0, line, -1, nullptr, 0);
    } else if (mode == kStatementMode || !result) {
      // Without a place for a result the line runs as a statement, whatever the mode.
      ExecuteStatement(cursor);
    } else {
      EvaluateExpression(*result, cursor);
    }
  }
  task->currentCall = saved;
}

// Evaluates from the cursor up to the terminator that closes this expression. The old content of
// result is overwritten, not disposed, so it must not own anything.
void EvaluateExpression(LangValue& result, EvalCursor& cursor) {
  LanguageTask* task = CurrentLanguageTask();
  result.tag = kLangUndefined;
  // Brackets and indexes recurse through here, so deep nesting is caught before the stack runs
  // out. The expression then gives undefined and counts as ended by a close, with no token read.
  if (LanguageStackLeft(task) < kExpressionStackNeed - task->stackReserve) {
    ShowStackOverflowAlert();
    cursor.endedByClose = 1;
    return;
  }
  // The request is taken and cleared before any token is read, so it applies to this expression
  // alone and nested ones start in normal mode.
  const bool referenceMode = task->referenceModeRequest != 0;
  task->referenceModeRequest = 0;
  task->refSecondElement = -1;
  EvaluationState s;
  s.accumulator = &result;
  LangValue operand;
  RunExpression(s, operand, cursor, referenceMode, true);
}

// Goes on with an expression whose state and first operands were built elsewhere. It does not
// count as the start, so an assign token here is an error.
void ContinueExpression(EvaluationState& s, LangValue& operand, EvalCursor& cursor, bool referenceMode) {
  RunExpression(s, operand, cursor, referenceMode, false);
}

namespace {

// Takes tokens in order, builds an operand from each value token with its postfixes, and hands it
// to ApplyOperand, which combines it with the accumulator. No precedence is worked out here: 2+3*4
// hands over 2, 3 and 4 in that order. The one operand is reused from token to token.
void RunExpression(EvaluationState& s, LangValue& operand, EvalCursor& cursor, bool referenceMode, bool first) {
  LangValue& result = *s.accumulator;
  uint8_t terminator = kTokenEndOfLine;
  while (PendingRuntimeError() == 0) {
    int16_t before = cursor.position;
    const uint8_t* t = NextToken(cursor);
    const uint8_t kind = t[0];
    if (IsTerminator(kind)) {
      terminator = kind;
      break;
    }
    if (referenceMode && (kind == kTokenAssign || kind == kTokenArrow)) {
      // The token is put back for the caller, who needs to see the assignment or the arrow. The
      // terminator stays end of line, so neither ended flag is set.
      cursor.position = before;
      break;
    }
    switch (kind) {
      case kTokenOperator:
        if (!TakeOperator(s, t[2])) RaiseEvalError(&cursor, kErrorOperatorExpected);
        break;
      case kTokenAssign:
        // As the first token an assign is passed over, so evaluation may start right at it.
        if (!first) RaiseEvalError(&cursor, kErrorAssignInExpression);
        break;
      case kTokenCommand:
        CurrentCommandNumber = TokenWord(t, 2);
        CallCommand(&operand, cursor.call, &cursor);
        // In reference mode the arrow is left unread. The loop then meets it and stops, and the
        // result is the pointer itself instead of what it points to.
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenConstant:
        ConstantOperand(t, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenField:
        FieldOperand(t, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenOpen:
        // The nested call consumes the closing bracket and sets the cursor's ended flags for
        // itself; they are set again for this expression after the loop.
        EvaluateExpression(operand, cursor);
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenProcessVariable:
      case kTokenInterprocessVariable:
      case kTokenLocalVariable:
        FetchVariableOperand(cursor, t, operand);
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenMethod: {
        unsigned char name[32];
        TokenName(t, name);
        CallProjectMethod(cursor, name, operand);
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      }
      case kTokenComputedName:
        ComputedNameOperand(cursor, operand);
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenParameter:
        FetchParameterOperand(cursor, t, operand);
        if (!referenceMode) ApplyPointerPostfix(cursor, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenPluginRoutine:
        CallPluginRoutine(cursor, t, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      case kTokenUntokenised:
        cursor.workToken[0] = kTokenEndOfLine;
        // Moving to the end gives up the rest of the line. The error still points at this token
        // because it is reported at tokenStart, not at position.
        cursor.position = cursor.end;
        RaiseEvalError(&cursor, kErrorUntokenised);
        break;
      case kTokenArrow:
        // An arrow that was not taken as a postfix builds a pointer. MakePointer writes straight
        // into the accumulator, past ApplyOperand, so the old value is disposed first and the
        // state is set by hand to show that an operand is present.
        DisposeValue(result);
        MakePointer(cursor, result);
        s.expectOperand = false;
        s.op = kOpMultiply;
        break;
      case kTokenOpenChar:
        // ApplyIndexPostfix takes a single index, so a second character index in a row arrives
        // here and applies to the accumulated text.
        CharacterOfAccumulator(cursor, result);
        break;
      case kTokenNamedConstant:
        ReadNamedConstant(t, operand);
        ApplyIndexPostfix(cursor, operand);
        ApplyOperand(s, operand, cursor.line, cursor.tokenStart);
        break;
      default: break;
    }
    first = false;
  }
  // Releases what the operand still holds, also when an error broke off the loop halfway.
  DisposeValue(operand);
  // Tells a caller reading a list whether another value follows. After an error or a token put
  // back, both flags are 0.
  cursor.endedBySeparator = terminator == kTokenSeparator;
  cursor.endedByClose = terminator == kTokenClose;
}

}  // namespace
