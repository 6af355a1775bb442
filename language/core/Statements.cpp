// A statement begins either with a target (a variable, an element, a field, a method parameter,
// what a pointer designates) followed by the assignment operator, or with a call. A target that is
// not assigned, or a call after a target, is runtime error 37.
#include "language/core/Statements.h"

#include <cstddef>
#include <cstring>

#include "language/core/ArrayElements.h"
#include "language/core/CommandCaller.h"
#include "language/core/CommandDispatch.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCalls.h"
#include "language/core/NamedVariables.h"
#include "language/core/OperandApplication.h"
#include "language/core/NumberResults.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/SpareText.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// Commands that answer pointers and so may begin a target.
constexpr int16_t kPointerCommands[] = {252, 253, 278, 304, 308};

// What the left side of an assignment designates; kNone means that no target has been found and
// the statement may still turn out to be a call.
enum class TargetKind { kNone, kVariable, kField, kParameter };

// The parsed left side, kept apart from the cursor so that the right side can be evaluated before
// anything is stored. The kind decides which of the other fields count.
struct Target {
  TargetKind kind = TargetKind::kNone;
  // A length byte followed by at most 31 characters.
  unsigned char name[32] = {0};
  uint8_t scope = kScopeProcess;
  int32_t level = 0;
  // -1 stands for the variable as a whole; another value sends the store through AssignElement.
  int32_t element = -1;
  int32_t secondElement = -1;
  ValueReference field;
  int16_t parameter = 0;
  // Counted from 1, with -1 for no character index. An index of 0 still takes the character path,
  // where it lies outside the text and changes nothing.
  int32_t characterIndex = -1;
};

// Tells by the first token alone whether the reference parser should be tried. A command qualifies
// when its number is among kPointerCommands; other commands are left to be run as calls.
bool BeginsReference(const uint8_t* t) {
  switch (t[0]) {
    case kTokenField:
    case kTokenProcessVariable:
    case kTokenInterprocessVariable:
    case kTokenLocalVariable:
    case kTokenComputedName:
    case kTokenParameter:
    case kTokenOpen: return true;
    case kTokenCommand:
      for (int16_t c : kPointerCommands) {
        if (TokenWord(t, 2) == c) return true;
      }
      return false;
    default: return false;
  }
}

// Leaves the target at kNone for a reference that is neither a variable nor a field.
void TargetFromReference(const ValueReference& r, int32_t level, Target& target) {
  const LanguageTask* task = CurrentLanguageTask();
  if (r.kind == kReferenceVariable) {
    target.kind = TargetKind::kVariable;
    std::memcpy(target.name, r.name, size_t(r.name[0]) + 1);
    target.scope = r.scope;
    target.level = level;
    // An element of -2 is turned into -1, so Store treats the target as the whole variable.
    target.element = r.element == -2 ? -1 : r.element;
    // The second index lies on the task, not in the reference. Copying it now keeps the target
    // independent of references evaluated later on the right side.
    target.secondElement = task->refSecondElement;
  } else if (r.kind == kReferenceField) {
    target.kind = TargetKind::kField;
    target.field = r;
  }
}

// What a pointer result of a method designates, as the target.
bool TargetFromPointer(EvalCursor& cursor, const LangValue& pointer, Target& target) {
  PointerRecord record;
  // Without an arrow after the pointer nothing is consumed and the caller ends the statement as a
  // plain call.
  if (!ReadPointerRecord(pointer, record) || PeekToken(cursor)[0] != kTokenArrow) return false;
  NextToken(cursor);
  if (record.kind == kPointerKindVariable) {
    target.kind = TargetKind::kVariable;
    CutVariableName(record.name, target.name);
    target.scope = record.scope;
    target.element = record.element;
    target.level = record.level;
  } else {
    target.kind = TargetKind::kField;
    target.field = ValueReference{};
    target.field.kind = kReferenceField;
    target.field.field.field = record.field.field;
    target.field.field.table = record.field.table;
    // The length is brought into 0..13 before it sizes the copy below: -1 becomes 0, 20 becomes
    // 13, and 13 entries of two bytes make 26 bytes.
    target.field.field.pathLength = record.field.pathLength < 0 ? 0 : record.field.pathLength > 13 ? 13 : record.field.pathLength;
    std::memcpy(target.field.field.path, record.field.path, size_t(target.field.field.pathLength) * 2);
  }
  return true;
}

// The first character of a value's text, when it has one.
bool FirstCharacter(const LangValue& value, unsigned char* c) {
  unsigned char text[256];
  // An empty text has no first character, so the callers leave the character they were to replace
  // as it is.
  if (!GetValueText255(value, text) || text[0] == 0) return false;
  *c = text[1];
  return true;
}

// The character at a 1-based index of a text or fixed string replaced; false for other kinds.
bool ReplaceCharacter(LangValue& text, int32_t index, const LangValue& value) {
  // The result tells whether the kind was suitable, not whether a character changed: index 9 of a
  // three-character string returns true and alters nothing.
  unsigned char c;
  if (text.tag == kLangFixedString) {
    if (index >= 1 && index <= text.fixed.string[0] && FirstCharacter(value, &c)) text.fixed.string[index] = c;
    return true;
  }
  if (text.tag != kLangText) return false;
  int32_t length = text.text.handle ? TbGetHandleSize(text.text.handle) : 0;
  // The smaller of the block's size and the recorded length bounds the index: a 10-byte block with
  // length 4 accepts 1 to 4. A null handle gives length 0, so it is not dereferenced.
  if (text.text.length < length) length = text.text.length;
  if (index >= 1 && index <= length && FirstCharacter(value, &c)) (*text.text.handle)[index - 1] = char(c);
  return true;
}

void AssignCharacterOfVariable(Target& t, LangValue& value, EvalCursor& cursor) {
  LangValue current;
  GetVariableOfScope(t.scope, t.level, t.name, current);
  if (!ReplaceCharacter(current, t.characterIndex, value)) RaiseEvalError(&cursor, kErrorNotText);
  // Released on both paths, since no more than the first character of the value was wanted.
  DisposeValue(value);
}

void AssignElement(Target& t, LangValue& value, EvalCursor& cursor) {
  LangValue whole;
  GetVariableOfScope(t.scope, t.level, t.name, whole);
  // An index on a variable that takes none is folded into the name, and the assignment goes on to
  // the variable of that name. This happens whether or not the error was suppressed.
  if (!TakesElementIndex(whole.tag)) {
    if (!CurrentLanguageTask()->suppressNonArrayError) RaiseEvalError(&cursor, kErrorNotAnArray);
    AppendElementDigits(t.name, t.element);
    // Cleared because the index is now part of the name.
    t.element = -1;
    if (t.characterIndex >= 0) AssignCharacterOfVariable(t, value, cursor);
    else AssignVariable(t.scope, t.name, t.level, value, &cursor);
    return;
  }
  // The calls below have no index parameter; the element they work on is set here beforehand.
  SetElementContext(t.scope, t.element, t.secondElement);
  if (t.characterIndex < 0) {
    SetVariableOrElement(t.name, value, t.level);
    DisposeValue(value);
    return;
  }
  LangValue element;
  GetVariableOrElement(t.name, element, t.level);
  // A character of an element is changed by reading the element, altering the copy in hand and
  // writing it back under the same context.
  if (element.tag == kLangText || element.tag == kLangFixedString) {
    ReplaceCharacter(element, t.characterIndex, value);
    SetElementContext(t.scope, t.element, t.secondElement);
    SetVariableOrElement(t.name, element, t.level);
  } else {
    RaiseEvalError(&cursor, kErrorNotText);
  }
  DisposeValue(element);
  DisposeValue(value);
}

void AssignParameter(Target& t, LangValue& value, EvalCursor& cursor) {
  const ErrorSite site{cursor.line, cursor.tokenStart};
  // The slot routine handles both cases: a character index of -1 replaces the whole parameter, 0
  // or more a single character.
  AssignParameterSlot(cursor.params, cursor.paramCount, t.parameter, t.characterIndex, value, &site);
}

// Carries out the assignment once the right side is known. The element test comes before the
// character test because AssignElement deals with a character index itself; the other way round,
// the element would be ignored.
void Store(Target& t, LangValue& value, EvalCursor& cursor) {
  switch (t.kind) {
    case TargetKind::kField: AssignField(t.field, t.characterIndex, value, &cursor); return;
    case TargetKind::kParameter: AssignParameter(t, value, cursor); return;
    case TargetKind::kVariable:
      // With the compiled-code hook set, local variables are refused; the value must be released
      // here because no assignment routine takes it over.
      if (CompiledCodeHook && t.scope == kScopeLocal) {
        DisposeValue(value);
        RaiseEvalError(&cursor, kErrorCompiledOnly);
      } else if (t.element != -1) {
        AssignElement(t, value, cursor);
      } else if (t.characterIndex >= 0) {
        AssignCharacterOfVariable(t, value, cursor);
      } else {
        AssignVariable(t.scope, t.name, t.level, value, &cursor);
      }
      return;
    case TargetKind::kNone: DisposeValue(value); return;
  }
}

// A variable followed at once by the assignment operator: the target is the variable itself, and
// the reference parse has nothing to follow.
bool TakesPlainAssignment(EvalCursor& cursor) {
  // Reads ahead on a copy of the position, so the cursor itself does not move whatever the answer.
  int16_t position = cursor.position;
  ReadTokenFast(cursor.tokens, cursor.end, &position);
  return ReadTokenFast(cursor.tokens, cursor.end, &position)[0] == kTokenAssign;
}

bool ReadCharacterIndex(EvalCursor& cursor, Target& t) {
  LangValue index;
  EvaluateIndex(cursor, index);
  // Real, long and 8-byte long indices are accepted and brought to a long. With another kind the
  // error is raised, the target stays without an index and the caller stops.
  bool number = index.tag == kLangReal || index.tag == kLangLong || index.tag == kLangLong8;
  if (number) t.characterIndex = ValueToLong(index);
  else RaiseEvalError(&cursor, kErrorIndexNotNumber);
  DisposeValue(index);
  return number;
}

// One statement from its first token.
void RunStatement(EvalCursor& cursor, int16_t start) {
  // Works in two stages: first it looks for a target at the start of the statement, then it reads
  // tokens until one decides what the statement does. A target may also appear in the second
  // stage, from a method that returns a pointer.
  Target target;
  const uint8_t* t = PeekToken(cursor);
  // The short way for a bare variable before the assignment operator: name and scope come straight
  // from the token, and the level stays 0.
  if (IsVariableToken(t[0]) && TakesPlainAssignment(cursor)) {
    NextToken(cursor);
    target.kind = TargetKind::kVariable;
    TokenName(t, target.name);
    target.scope = ScopeOfVariableToken(t[0]);
  } else if (BeginsReference(t)) {
    // Clears the element context, so that an index from an earlier statement is not taken for this
    // one's.
    SetElementContext(kScopeProcess, -1, -1);
    ValueReference r;
    int32_t level = 0;
    ParseReference(cursor, r, &level);
    if (PendingRuntimeError() != 0) return;
    // Anything else the parser accepted is no target: the cursor goes back to the first token, and
    // the statement is read again as a call or a parameter.
    if (r.kind == kReferenceVariable || r.kind == kReferenceField) TargetFromReference(r, level, target);
    else cursor.position = start;
  }
  t = NextToken(cursor);
  // Reached with the first token when no variable or field was found.
  if (target.kind == TargetKind::kNone && t[0] == kTokenParameter) {
    if (CompiledCodeHook) {
      RaiseEvalError(&cursor, kErrorCompiledOnly);
      return;
    }
    bool computed;
    if (!ParameterNumber(cursor, t, &target.parameter, &computed)) return;
    target.kind = TargetKind::kParameter;
    t = NextToken(cursor);
  }
  // A character index may follow any of the target kinds found so far.
  if (target.kind != TargetKind::kNone && t[0] == kTokenOpenChar) {
    if (!ReadCharacterIndex(cursor, target)) return;
    t = NextToken(cursor);
  }
  // Tokens that decide nothing are skipped. An assignment operator without a target is among them:
  // its case breaks out and the next token is read.
  for (;;) {
    if (PendingRuntimeError() != 0) return;
    switch (t[0]) {
      case kTokenCommand: {
        if (target.kind != TargetKind::kNone) {
          RaiseEvalError(&cursor, kErrorNotStatement);
          return;
        }
        // Receives a result that a statement has no use for; it starts as a defined integer 0 and
        // is released after the call.
        LangValue scratch;
        scratch.tag = kLangInteger;
        scratch.integer = 0;
        // Set before the call, so that the number is already in place while the command runs.
        CurrentCommandNumber = TokenWord(t, 2);
        CallCommand(&scratch, cursor.call, &cursor);
        DisposeValue(scratch);
        return;
      }
      case kTokenMethod: {
        if (target.kind != TargetKind::kNone) {
          RaiseEvalError(&cursor, kErrorNotStatement);
          return;
        }
        unsigned char name[32];
        TokenName(t, name);
        LangValue result;
        CallProjectMethod(cursor, name, result);
        // A method may return a pointer that is followed by an arrow; what it designates becomes
        // the target and the loop goes on to the assignment operator. The designation is copied
        // into the target, so the result can be released straight after.
        bool pointed = PendingRuntimeError() == 0 && result.tag == kLangPointer && TargetFromPointer(cursor, result, target);
        DisposeValue(result);
        if (!pointed) return;
        t = NextToken(cursor);
        continue;
      }
      case kTokenPluginRoutine:
        if (target.kind != TargetKind::kNone) RaiseEvalError(&cursor, kErrorNotStatement);
        else CallPluginProcedure(cursor, t);
        return;
      case kTokenAssign:
        if (target.kind != TargetKind::kNone) {
          LangValue value;
          EvaluateExpression(value, cursor);
          // An error on the right side leaves the target untouched.
          if (PendingRuntimeError() != 0) {
            DisposeValue(value);
            return;
          }
          Store(target, value, cursor);
          return;
        }
        break;
      case kTokenEndOfLine:
        // Reaching the end of the line with a target means that it was never assigned.
        if (target.kind != TargetKind::kNone) RaiseEvalError(&cursor, kErrorNotStatement);
        return;
      case kTokenUntokenised:
        RaiseEvalError(&cursor, kErrorUntokenised);
        return;
      default: break;
    }
    t = NextToken(cursor);
  }
}

}  // namespace

// Assigns to a variable or element a value that the callback computes, instead of evaluating the
// tokens on the right. False means that the line does not fit and the caller can run it the
// general way; true means that it was dealt with, which includes a pending error.
bool RunElementAssignment(EvalCursor& cursor, int16_t valueEnd, void (*value)(LangValue&, void*), void* context) {
  const int16_t start = cursor.position;
  if (!IsVariableToken(PeekToken(cursor)[0])) return false;
  SetElementContext(kScopeProcess, -1, -1);
  ValueReference r;
  int32_t level = 0;
  ParseReference(cursor, r, &level);
  if (PendingRuntimeError() != 0) return true;
  Target target;
  if (r.kind == kReferenceVariable) TargetFromReference(r, level, target);
  // Fields and lines without an assignment operator are turned down, with the cursor back where it
  // stood.
  if (target.kind != TargetKind::kVariable || PeekToken(cursor)[0] != kTokenAssign) {
    cursor.position = start;
    return false;
  }
  NextToken(cursor);
  LangValue v;
  // Called after the target has been parsed, the same order as in RunStatement.
  value(v, context);
  if (PendingRuntimeError() != 0) {
    DisposeValue(v);
    return true;
  }
  // The tokens of the right side were not read, so the cursor is moved past them by hand.
  cursor.position = valueEnd;
  NextToken(cursor);  // the end of the line, where the statement's cursor stands after its value
  Store(target, v, cursor);
  return true;
}

// Runs what stands on one line, skipping comments, until the end of the line or a pending error.
// The end-of-line token is peeked at and not consumed here.
void ExecuteStatement(EvalCursor& cursor) {
  while (PendingRuntimeError() == 0) {
    // Remembered for RunStatement, which goes back to it when the first tokens prove to be no
    // target.
    int16_t start = cursor.position;
    const uint8_t* t = PeekToken(cursor);
    if (t[0] == kTokenEndOfLine) return;
    if (t[0] == kTokenComment) {
      NextToken(cursor);
      continue;
    }
    if (t[0] == kTokenUntokenised) {
      NextToken(cursor);
      RaiseEvalError(&cursor, kErrorUntokenised);
      continue;
    }
    RunStatement(cursor, start);
    if (PeekToken(cursor)[0] == kTokenEndOfLine) return;
  }
}

void GetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value) {
  // The level has a meaning for local variables; for the other scopes 0 is passed, whatever the
  // caller had.
  GetNamedVariable(scope, name, value, scope == kScopeLocal ? level : 0);
}

void SetVariableOfScope(uint8_t scope, int32_t level, const unsigned char* name, LangValue& value) {
  SetNamedVariable(scope, name, value, scope == kScopeLocal ? level : 0);
}

void AssignVariable(uint8_t scope, const unsigned char* name, int32_t level, LangValue& value, EvalCursor* cursor) {
  // A local variable with a level other than 0 is looked up in that level's table; level 0 and the
  // other scopes go through GetVariableTable.
  VQ9Variables* table = scope == kScopeLocal && level != 0 ? LocalTableAtLevel(level) : GetVariableTable(nullptr, scope);
  // Without a table or a name the value is released and no error is raised.
  if (!table || name[0] == 0) {
    DisposeValue(value);
    return;
  }
  if (!cursor) {
    AssignVariableEntry(table, table->GetEntry(name), name, value, nullptr);
    return;
  }
  const ErrorSite site{cursor->line, cursor->tokenStart};
  AssignVariableEntry(table, table->GetEntry(name), name, value, &site);
}

// The variable's entry is found once and written in place: reading it first and writing it again by
// name would search the table twice for every assignment.
void AssignVariableEntry(VQ9Variables* table, TbHandle entry, const unsigned char* name, LangValue& value,
                         const ErrorSite* site) {
  // Goes from the cheapest case to the general one: a new variable, text over text, a number in
  // place, then reading, converting and storing. The caller's value ends up moved or released, so
  // it must not be used afterwards.
  LanguageTask* task = CurrentLanguageTask();
  if (!entry) {
    if (!table->SetVariable(name, &value)) DisposeValue(value);
    // The table now owns the contents or they were released; the undefined tag keeps the caller
    // from releasing them again.
    value.tag = kLangUndefined;
    task->fixedTypeFlag = 0;
    return;
  }
  VariableEntry* e = reinterpret_cast<VariableEntry*>(*entry);
  // A text over the text of a variable of no fixed type: the old text goes, the new one takes its place.
  if (e->tag == kLangText && value.tag == kLangText && (e->flags & kVariableFixedTypeFlag) == 0) {
    task->fixedTypeFlag = 0;
    // Field by field: the new text was just written so, and a copy of its payload as a whole would
    // wait for those writes to land.
    TbHandle old;
    std::memcpy(&old, e->payload + offsetof(LangTextPayload, handle), sizeof old);
    GiveUpTextBlock(old);
    // The entry is dereferenced anew because giving up the old block may have released memory in
    // between.
    e = reinterpret_cast<VariableEntry*>(*entry);
    e->marker = value.marker;
    std::memcpy(e->payload + offsetof(LangTextPayload, length), &value.text.length, sizeof value.text.length);
    std::memcpy(e->payload + offsetof(LangTextPayload, handle), &value.text.handle, sizeof value.text.handle);
    ++e->stamp;
    // The handle now belongs to the entry, so the value gives up its claim.
    value.tag = kLangUndefined;
    return;
  }
  if (AssignNumberInPlace(entry, value, task)) return;
  LangValue current;
  ReadEntryValue(entry, current);
  bool typed = (reinterpret_cast<VariableEntry*>(*entry)->flags & kVariableFixedTypeFlag) != 0;
  task->fixedTypeFlag = typed ? 1 : 0;
  LangValue* stored = &value;
  if (current.tag == kLangUndefined) {
  } else if (IsLangArrayType(current.tag)) {
    // Assigning to a whole array does not replace it: a number sets its current index and other
    // kinds are dropped.
    if (IsNumberKind(value.tag)) {
      int64_t n = value.tag == kLangReal ? TruncateRealToLong8(value.real)
                  : value.tag == kLangLong8 ? value.long8
                                            : int64_t(ValueToLong(value));
      // Keeps the low 16 bits: 65538 becomes 2 and -1 stays -1.
      current.array.current = int16_t(uint16_t(uint64_t(n)));
      table->StoreEntry(entry, &current, true);
    }
    DisposeValue(value);
    return;
  } else if (typed) {
    // For a fixed type the value is converted into the copy just read, and that copy is stored.
    // When the conversion fails, the return leaves the variable as it was.
    if (!ConvertForAssignAt(value, current, site)) return;
    stored = &current;
  } else {
    // Without a fixed type the old contents go and the new value may bring another kind.
    DisposeValue(current);
  }
  if (!table->StoreEntry(entry, stored, true)) DisposeValue(*stored);
  stored->tag = kLangUndefined;
}

namespace {

void AssignToParameterSlot(LangValue* slot, int32_t characterIndex, LangValue& value, const ErrorSite* site);

}  // namespace

void AssignParameterSlot(TbHandle params, int16_t paramCount, int16_t n, int32_t characterIndex, LangValue& value,
                         const ErrorSite* site) {
  AssignToParameterSlot(ParameterSlot(params, paramCount, n), characterIndex, value, site);
}

void AssignCallParameter(MethodCall* call, int16_t n, LangValue& value, const ErrorSite* site) {
  // Parameter 0 with a number is first offered to AssignNumberResult; when that declines, the slot
  // is looked up as for other parameters.
  if (n == 0 && IsLongOrReal(value.tag) && AssignNumberResult(call, value)) {
    value.tag = kLangUndefined;
    return;
  }
  LangValue* slot = CallParameterSlot(call, n);
  // A number over an unmarked slot holding none or a number, the results' common case: what the
  // general step leaves (nothing to release, the stored form moved, no marker).
  if (slot && slot->marker == 0 && IsLongOrReal(value.tag) &&
      (slot->tag == kLangUndefined || IsLongOrReal(slot->tag))) {
    std::memcpy(static_cast<void*>(slot), &value, kStoredValueSize);
    // The copy above brought the value's marker along; the slot was unmarked and has to stay so.
    slot->marker = 0;
    value.tag = kLangUndefined;
    return;
  }
  AssignToParameterSlot(slot, -1, value, site);
}

namespace {

void AssignToParameterSlot(LangValue* slot, int32_t characterIndex, LangValue& value, const ErrorSite* site) {
  // A parameter without a slot swallows the value and raises no error.
  if (!slot) {
    DisposeValue(value);
    return;
  }
  if (characterIndex >= 0) {
    if (!ReplaceCharacter(*slot, characterIndex, value)) RaiseErrorAt(site, kErrorNotText);
    DisposeValue(value);
    return;
  }
  // A marker other than 0 means that the slot has a declared kind, which an assignment may not
  // change.
  bool typed = slot->marker != 0;
  bool otherCapacity = slot->tag == kLangFixedString && value.tag == kLangFixedString &&
                       slot->fixed.capacity != value.fixed.capacity;
  // Fixed strings of different capacity count as different kinds here: a string of capacity 40 is
  // converted into a slot of capacity 20, so the slot keeps its 20.
  if (typed && (slot->tag != value.tag || otherCapacity)) {
    ConvertForAssignAt(value, *slot, site);
    return;
  }
  // Saved across the move, which replaces the slot's contents, and put back afterwards.
  uint8_t marker = slot->marker;
  DisposeValue(*slot);
  MoveValue(value, *slot);
  slot->marker = marker;
}

}  // namespace

bool ConvertForAssign(LangValue& value, LangValue& target, EvalCursor* cursor) {
  if (!cursor) return ConvertForAssignAt(value, target, nullptr);
  const ErrorSite site{cursor->line, cursor->tokenStart};
  return ConvertForAssignAt(value, target, &site);
}

// Converts the value to the target's kind and uses it up on success and failure alike. On a
// mismatch the target is not touched and the error is raised at the given site.
bool ConvertForAssignAt(LangValue& value, LangValue& target, const ErrorSite* site) {
  bool ok = true;
  switch (target.tag) {
    case kLangReal:
      // Numeric targets take the number kinds except kLangInteger, which is refused as the wrong
      // kind.
      ok = IsNumberKind(value.tag) && value.tag != kLangInteger;
      if (ok) target.real = ValueToReal(value);
      break;
    case kLangText:
      ok = value.tag == kLangText || value.tag == kLangFixedString;
      if (ok) {
        DisposeValue(target);
        if (value.tag == kLangText) {
          target.tag = kLangText;
          target.text = value.text;
          // The target has taken over the handle; without this the release at the end would free
          // the target's text.
          value.tag = kLangUndefined;
        } else {
          target.tag = kLangText;
          SetValueText(value.fixed.string, target);
        }
      }
      break;
    case kLangLong:
    case kLangTime:
      ok = IsNumberKind(value.tag) && value.tag != kLangInteger;
      if (ok) target.longValue = ValueToLong(value);
      break;
    case kLangFixedString:
      ok = value.tag == kLangText || value.tag == kLangFixedString;
      if (ok) {
        // Goes through a text of at most 255 characters, so a longer text is not carried over in
        // full.
        unsigned char text[256];
        GetValueText255(value, text);
        SetValueText(text, target);
      }
      break;
    case kLangLong8:
      ok = IsNumberKind(value.tag) && value.tag != kLangInteger;
      if (ok) {
        // An 8-byte value is taken directly and a real has its own conversion; sending them
        // through ValueToLong, as the remaining kinds are, would narrow them to a long.
        target.long8 = value.tag == kLangReal ? RealToLong8(&value.real)
                       : value.tag == kLangLong8 ? value.long8
                                                 : LongToLong8(ValueToLong(value));
      }
      break;
    default:
      // The remaining kinds are not converted: the value has to be of the target's own kind, and
      // it is moved as a whole with the target's marker kept.
      ok = value.tag == target.tag;
      if (ok) {
        uint8_t marker = target.marker;
        DisposeValue(target);
        std::memcpy(static_cast<void*>(&target), &value, sizeof value);
        target.marker = marker;
        value.tag = kLangUndefined;
      }
      break;
  }
  DisposeValue(value);
  if (!ok) RaiseErrorAt(site, kErrorWrongKind);
  return ok;
}
