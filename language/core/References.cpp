/*
 * Turns tokens at the cursor into references, and references into pointer records held in handles.
 * The parsers share the task's reference registers: a parse resets them, fills them from a token
 * or a pointer record, then follows further arrows until a plain variable or a field is left. An
 * empty name is the signal between the routines that no variable was found; the field register's
 * table then tells whether a field was. Evaluating an operand can move the cursor, so tokens are
 * peeked at first and consumed only once they are known to belong to the reference.
 */
#include "language/core/References.h"

#include <cstring>

#include "language/core/ArrayElements.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/VariableReferences.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// An element index in braces after the cursor, when one follows: false when none does. The value
// must be a number (errorCode otherwise).
bool OptionalIndex(EvalCursor& cursor, int16_t errorCode, int32_t* element) {
  // False has two meanings: no brace, with the cursor unmoved, or an index that is not a number,
  // with the error raised and the brace consumed. In both cases element keeps its value, so
  // callers may preset it.
  if (PeekToken(cursor)[0] != kTokenOpenIndex) return false;
  NextToken(cursor);
  LangValue index;
  EvaluateIndex(cursor, index);
  if (!IsNumberKind(index.tag)) {
    DisposeValue(index);
    RaiseEvalError(&cursor, errorCode);
    return false;
  }
  *element = ValueToLong(index);
  return true;
}

// The reference registers made to designate what the pointer record designates.
void FollowPointer(EvalCursor& cursor, const PointerRecord& record, unsigned char* name, LanguageTask* task) {
  if (record.kind == kPointerKindVariable) {
    CutVariableName(record.name, name);
    task->refScope = record.scope;
    task->refElement = record.element;
    task->refLevel = record.level;
    int32_t element;
    // Only a pointer to a whole variable takes the index here. When the pointer already names an
    // element, the brace stays at the cursor and FollowPointerChain reads it as the second index.
    if (record.element == -1 && OptionalIndex(cursor, kErrorElementNotNumber, &element)) task->refElement = element;
    return;
  }
  // The empty name ends the loop in FollowPointerChain and sends callers to the field register.
  name[0] = 0;
  FieldRegister& f = task->fieldRegister;
  f.field = record.field.field;
  f.table = record.field.table;
  // The clamp bounds the copy below: a record that claims 20 path words still copies 13, which is
  // 26 bytes.
  f.pathLength = record.field.pathLength < 0 ? 0 : record.field.pathLength > 13 ? 13 : record.field.pathLength;
  std::memcpy(f.path, record.field.path, size_t(f.pathLength) * 2);
}

// While the variable holds a pointer and an arrow follows: what it points to.
void FollowPointerChain(EvalCursor& cursor, unsigned char* name, LanguageTask* task) {
  // Each pass replaces the current variable by what its pointer designates. The loop ends at a
  // field, a pending error, a missing arrow or a value that is no usable pointer; in the last case
  // the arrow is left unconsumed.
  while (name[0] != 0 && PendingRuntimeError() == 0) {
    if (task->refElement != -1 && task->refSecondElement == -1 && PeekToken(cursor)[0] == kTokenOpenIndex) {
      int32_t second;
      if (OptionalIndex(cursor, kErrorIndexNotNumber, &second)) task->refSecondElement = second;
    }
    if (PeekToken(cursor)[0] != kTokenArrow) return;
    LangValue whole;
    GetNamedVariable(task->refScope, name, whole, task->refLevel);
    PointerRecord record;
    bool isPointer;
    // For an array with an element chosen, the pointer is sought in that element; otherwise the
    // variable's own value must be the pointer.
    if (task->refElement >= 0 && TakesElementIndex(whole.tag)) {
      SetElementContext(task->refScope, task->refElement, task->refSecondElement);
      LangValue element;
      GetArrayElement(whole, task->refElement, task->refSecondElement, true, element);
      isPointer = ReadPointerRecord(element, record);
      // The record is already a copy, so the element can go before the pointer is followed.
      DisposeValue(element);
    } else {
      isPointer = ReadPointerRecord(whole, record);
    }
    if (!isPointer) return;
    NextToken(cursor);
    // The second index belonged to the variable just left; kept, it would be applied to the next
    // one and would stop a new second index from being read.
    task->refSecondElement = -1;
    FollowPointer(cursor, record, name, task);
  }
}

// A variable pointer without a name is the empty pointer: ReadPointerRecord answers false for it.
void MakeEmptyVariablePointer(PointerRecord& record) {
  std::memset(&record, 0, sizeof record);
  record.kind = kPointerKindVariable;
  record.element = -1;
}

}  // namespace

// The record is cleared first, so after a wrong tag or a handle that is too small it holds zeros
// and element -1. The size is tested before the copy, which would otherwise read past the handle.
bool ReadPointerRecord(const LangValue& pointer, PointerRecord& record) {
  std::memset(&record, 0, sizeof record);
  record.element = -1;
  if (pointer.tag != kLangPointer || !pointer.pointer || TbGetHandleSize(pointer.pointer) < kPointerRecordSize) {
    return false;
  }
  std::memcpy(&record, *pointer.pointer, sizeof record);
  return !(record.kind == kPointerKindVariable && record.name[0] == 0) &&
         !(record.kind == kPointerKindField && record.field.table == 0);
}

void EvaluateInReferenceMode(EvalCursor& cursor, LangValue& value) {
  // The request travels in the task, not as an argument, so it is set immediately before the
  // evaluation it is meant for. Callers then look for the arrow at the cursor and consume it
  // themselves.
  CurrentLanguageTask()->referenceModeRequest = 1;
  EvaluateExpression(value, cursor);
}

void ParseVariableReference(EvalCursor& cursor, unsigned char* name, int32_t* level) {
  LanguageTask* task = CurrentLanguageTask();
  ResetReferenceRegisters(task);
  name[0] = 0;
  *level = 0;
  const uint8_t* t = PeekToken(cursor);
  if (IsVariableToken(t[0])) {
    NextToken(cursor);
    TokenName(t, name);
    task->refScope = ScopeOfVariableToken(t[0]);
    int32_t element;
    // -1 in the register means that no element was given, so a written index of -1 is stored as -2
    // to remain distinguishable from a whole variable.
    if (OptionalIndex(cursor, kErrorElementNotNumber, &element)) task->refElement = element == -1 ? -2 : element;
  } else if (t[0] == kTokenComputedName) {
    NextToken(cursor);
    if (PeekToken(cursor)[0] != kTokenOpen) return;
    NextToken(cursor);
    LangValue text;
    EvaluateExpression(text, cursor);
    if (!IsTextKind(text.tag)) {
      DisposeValue(text);
      RaiseEvalError(&cursor, kErrorNotText);
      return;
    }
    unsigned char full[256];
    GetValueText255(text, full);
    DisposeValue(text);
    CutVariableName(full, name);
    task->refScope = kScopeProcess;
  } else if (t[0] == kTokenParameter) {
    LangValue pointer;
    EvaluateInReferenceMode(cursor, pointer);
    PointerRecord record;
    bool isPointer = ReadPointerRecord(pointer, record);
    DisposeValue(pointer);
    // A parameter counts as a reference only when it holds a pointer and an arrow follows;
    // otherwise the name stays empty and the level 0.
    if (!isPointer || PeekToken(cursor)[0] != kTokenArrow) return;
    NextToken(cursor);
    FollowPointer(cursor, record, name, task);
  } else {
    return;
  }
  FollowPointerChain(cursor, name, task);
  *level = task->refLevel;
}

void ParseFieldReference(EvalCursor& cursor, ValueReference& reference) {
  LanguageTask* task = CurrentLanguageTask();
  reference = ValueReference{};
  const uint8_t* t = PeekToken(cursor);
  bool found = false;
  if (t[0] == kTokenField) {
    NextToken(cursor);
    // The field token holds two-byte words: field at byte 2, table at 4, path length at 6 and the
    // path from 8 on, so a path of two words is read at 8 and 10.
    reference.field.field = TokenWord(t, 2);
    reference.field.table = TokenWord(t, 4);
    int16_t n = TokenWord(t, 6);
    reference.field.pathLength = n < 0 ? 0 : n > 13 ? 13 : n;
    for (int16_t i = 0; i < reference.field.pathLength; ++i) reference.field.path[i] = TokenWord(t, 8 + 2 * i);
    found = true;
  } else if (IsVariableToken(t[0]) || t[0] == kTokenParameter || t[0] == kTokenComputedName) {
    unsigned char name[32];
    int32_t level;
    ParseVariableReference(cursor, name, &level);
    // A variable alone is no field: the parse must have ended with an empty name and a table in
    // the register.
    found = name[0] == 0 && task->fieldRegister.table != -1;
  } else {
    LangValue value;
    EvaluateInReferenceMode(cursor, value);
    PointerRecord record;
    if (ReadPointerRecord(value, record) && record.kind == kPointerKindField && PeekToken(cursor)[0] == kTokenArrow) {
      NextToken(cursor);
      unsigned char none[32];
      FollowPointer(cursor, record, none, task);
      found = true;
    }
    DisposeValue(value);
  }
  if (!found) {
    reference.kind = kReferenceNone;
    return;
  }
  // A field token has filled the reference directly; in the other cases the field was reached
  // through a pointer and lies in the register. t still points at the first token, although the
  // cursor has moved on.
  if (t[0] != kTokenField) {
    const FieldRegister& f = task->fieldRegister;
    reference.field.field = f.field;
    reference.field.table = f.table;
    reference.field.pathLength = f.pathLength;
    std::memcpy(reference.field.path, f.path, sizeof f.path);
  }
  reference.kind = kReferenceField;
  int32_t element;
  if (OptionalIndex(cursor, kErrorElementNotNumber, &element)) reference.element = element;
}

void ParseReference(EvalCursor& cursor, ValueReference& reference, int32_t* level) {
  LanguageTask* task = CurrentLanguageTask();
  reference = ValueReference{};
  *level = 0;
  const uint8_t* t = PeekToken(cursor);
  switch (t[0]) {
    case kTokenCommand:
    case kTokenOpen:
    case kTokenMethod:
    case kTokenPluginRoutine: {
      LangValue value;
      EvaluateInReferenceMode(cursor, value);
      PointerRecord record;
      bool isPointer = ReadPointerRecord(value, record);
      DisposeValue(value);
      if (!isPointer || PeekToken(cursor)[0] != kTokenArrow) return;
      NextToken(cursor);
      // The reset comes after the evaluation, which may parse references of its own and leave
      // their findings in the same registers.
      ResetReferenceRegisters(task);
      unsigned char name[32];
      FollowPointer(cursor, record, name, task);
      FollowPointerChain(cursor, name, task);
      if (name[0] != 0) {
        reference.kind = kReferenceVariable;
        std::memcpy(reference.name, name, size_t(name[0]) + 1);
        reference.element = task->refElement;
        reference.scope = task->refScope;
        reference.frame = task->refLevel;
        *level = task->refLevel;
        return;
      }
      break;
    }
    // Returns instead of going on to the field code after the switch, because ParseFieldReference
    // has already read an index; a second one would be taken by mistake.
    case kTokenField: ParseFieldReference(cursor, reference); return;
    case kTokenProcessVariable:
    case kTokenInterprocessVariable:
    case kTokenLocalVariable:
    case kTokenComputedName:
    case kTokenParameter: {
      unsigned char name[32];
      ParseVariableReference(cursor, name, level);
      if (name[0] != 0) {
        reference.kind = kReferenceVariable;
        std::memcpy(reference.name, name, size_t(name[0]) + 1);
        reference.element = task->refElement;
        reference.scope = task->refScope;
        reference.frame = *level;
        return;
      }
      if (task->fieldRegister.table == -1) return;
      break;
    }
    default: return;
  }
  // Reached when a pointer led to a field: the register is copied out, as the next parse
  // overwrites it.
  const FieldRegister& f = task->fieldRegister;
  reference.kind = kReferenceField;
  reference.field.field = f.field;
  reference.field.table = f.table;
  reference.field.pathLength = f.pathLength;
  std::memcpy(reference.field.path, f.path, sizeof f.path);
  int32_t element;
  if (OptionalIndex(cursor, kErrorElementNotNumber, &element)) reference.element = element;
}

void MakePointer(EvalCursor& cursor, LangValue& pointer) {
  PointerRecord record;
  // The record is copied into the handle as raw bytes, so the parts that a kind does not use must
  // be zero.
  std::memset(&record, 0, sizeof record);
  record.element = -1;
  const uint8_t* t = PeekToken(cursor);
  if (t[0] == kTokenField) {
    NextToken(cursor);
    int16_t field = TokenWord(t, 2);
    if (field != 0) {
      record.kind = kPointerKindField;
      record.field.field = field;
      record.field.table = TokenWord(t, 4);
      int16_t n = TokenWord(t, 6);
      record.field.pathLength = n < 0 ? 0 : n > 13 ? 13 : n;
      for (int16_t i = 0; i < record.field.pathLength; ++i) record.field.path[i] = TokenWord(t, 8 + 2 * i);
    } else if (cursor.defaultTable != 0) {
      record.kind = kPointerKindField;
      record.field.field = cursor.defaultTable;
      record.field.table = TokenWord(t, 4);
      int16_t n = TokenWord(t, 6);
      record.field.pathLength = n < 0 ? 0 : n > 13 ? 13 : n;
      for (int16_t i = 0; i < record.field.pathLength; ++i) record.field.path[i] = TokenWord(t, 8 + 2 * i);
    } else {
      MakeEmptyVariablePointer(record);
    }
  } else if (IsVariableToken(t[0])) {
    NextToken(cursor);
    record.kind = kPointerKindVariable;
    record.scope = ScopeOfVariableToken(t[0]);
    TokenName(t, record.name);
    // A local belongs to one call, so its level is kept in the record; followed from a deeper
    // call, the pointer still finds the variable of this one.
    if (record.scope == kScopeLocal) record.level = CurrentCallLevel();
    int32_t element;
    if (OptionalIndex(cursor, kErrorElementNotNumber, &element)) {
      LangValue whole;
      // Whether an index is allowed depends on the variable's present value: for an array it
      // becomes the record's element, otherwise the element stays -1 and the index goes into the
      // name.
      GetNamedVariable(record.scope, record.name, whole, record.level);
      if (TakesElementIndex(whole.tag)) {
        record.element = element;
      } else {
        if (!CurrentLanguageTask()->suppressNonArrayError) RaiseEvalError(&cursor, kErrorNotAnArray);
        AppendElementDigits(record.name, element);
      }
    }
  } else {
    RaiseEvalError(&cursor, kErrorBadPointer);
    return;
  }
  // The new handle goes to the pointer value, whose owner must dispose of it. When memory runs
  // out, or after a bad token, pointer is left as it was passed in.
  TbHandle h = NewMemHandle(kPointerRecordSize);
  if (!h) return;
  std::memcpy(*h, &record, kPointerRecordSize);
  pointer.tag = kLangPointer;
  pointer.pointer = h;
}
