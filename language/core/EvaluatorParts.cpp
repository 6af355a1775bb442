/*
 * Turns variable, constant and parameter tokens into operand values, then applies what follows
 * them: an index in braces, a character index or an arrow. The functions peek at the next token
 * and consume it when it belongs to the operand, so the cursor stops at the first token the
 * operand does not use. A variable is fetched sharing its handles, and OwnVariableValue then gives
 * the operand its own copies; a parameter is deep-copied from its slot. A call made with plain
 * numbers has no parameter block until one is asked for; the block functions make it once, carry
 * $0 into it and give it back after the call.
 */
#include "language/core/EvaluatorParts.h"

#include <cstring>

#include "language/core/ArrayElements.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCalls.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/OperandApplication.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxStrings.h"

namespace {

constexpr int32_t kNameLimit = 31;
constexpr int32_t kSlotSize = int32_t(sizeof(LangValue));

TbHandle Duplicate(TbHandle h) {
  TbHandle copy = nullptr;
  if (h) DuplicateMemHandle(h, &copy);
  return copy;
}

// Overwrites without disposing, so the value must not own a handle when it comes here. The payload
// is cleared too, which leaves no stale handle behind the tag.
void MakeUndefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

// The index that follows in braces, when one does; a number is required (errorCode otherwise).
bool BracedNumber(EvalCursor& cursor, int16_t errorCode, int32_t* number) {
  // False covers two cases: no brace follows, with nothing consumed and no error, or the index was
  // not a number, with the error raised. In both, *number keeps the caller's value.
  if (PeekToken(cursor)[0] != kTokenOpenIndex) return false;
  NextToken(cursor);
  LangValue index;
  EvaluateIndex(cursor, index);
  bool ok = IsNumberKind(index.tag);
  if (ok) *number = ValueToLong(index);
  else RaiseEvalError(&cursor, errorCode);
  DisposeValue(index);
  return ok;
}

// A row of a two-dimensional array read as an operand: its element at a second index that follows
// in braces, else its current element number.
void RowOperand(EvalCursor& cursor, const LangValue& row, LangValue& operand) {
  // Without a second index the row acts like an array used as a plain value: it yields its current
  // element number as a real.
  if (PeekToken(cursor)[0] != kTokenOpenIndex) {
    operand.tag = kLangReal;
    operand.real = row.array.current;
    return;
  }
  NextToken(cursor);
  LangValue index;
  EvaluateIndex(cursor, index);
  if (!IsNumberKind(index.tag)) {
    DisposeValue(index);
    RaiseEvalError(&cursor, kErrorIndexNotNumber);
    operand.tag = kLangReal;
    operand.real = 0;
    return;
  }
  // The number is taken out before the index is disposed, and the row is then read at that
  // element.
  int32_t second = ValueToLong(index);
  DisposeValue(index);
  GetArrayElement(row, second, -1, true, operand);
}

// An element stored in the pointer wins. When the record holds -1, an index in braces after the
// arrow may supply one; with no braces element stays -1 and the whole variable is read.
void DereferenceVariable(EvalCursor& cursor, const PointerRecord& record, LangValue& value) {
  unsigned char name[32];
  CutVariableName(record.name, name);
  int32_t element = record.element;
  if (element == -1) BracedNumber(cursor, kErrorElementNotNumber, &element);
  // The element travels through this context, not as an argument of GetVariableOrElement, so it
  // has to be set first.
  SetElementContext(record.scope, element, -1);
  GetVariableOrElement(name, value, record.level);
  // A whole variable still shares its handles at this point and needs its own copies before the
  // operand can be disposed.
  if (element == -1) OwnVariableValue(value);
}

void DereferenceField(const PointerRecord& record, LangValue& value) {
  ValueReference field;
  field.kind = kReferenceField;
  field.field.field = record.field.field;
  field.field.table = record.field.table;
  // The path length is clamped to 0..13 because it sizes the copy below at two bytes an entry: a
  // stored 20 copies 26 bytes, a negative length copies none.
  field.field.pathLength = record.field.pathLength < 0 ? 0 : record.field.pathLength > 13 ? 13 : record.field.pathLength;
  std::memcpy(field.field.path, record.field.path, size_t(field.field.pathLength) * 2);
  GetFieldReferenceValue(field, value);
}

// Replaces a BLOB operand by one of its bytes as a long. Positions count from 0, unlike the
// 1-based character index of texts. The caller has consumed the opening brace.
void BlobByte(EvalCursor& cursor, LangValue& operand) {
  LangValue index;
  EvaluateIndex(cursor, index);
  if (!IsNumberKind(index.tag)) {
    DisposeValue(index);
    RaiseEvalError(&cursor, kErrorIndexNotNumber);
    return;
  }
  int32_t position = ValueToLong(index);
  DisposeValue(index);
  // The smaller of the handle's size and the recorded size is the limit, so neither a short handle
  // nor a stale count lets the read run past the data. A null handle counts as size 0, which puts
  // each position out of range.
  int32_t size = operand.sized.handle ? TbGetHandleSize(operand.sized.handle) : 0;
  if (operand.sized.size < size) size = operand.sized.size;
  if (position < 0 || position >= size) {
    DisposeValue(operand);
    RaiseEvalError(&cursor, kErrorElementOutOfRange);
    return;
  }
  // Read as unsigned, so a byte of 0xFF gives 255 and not -1, and read before DisposeValue
  // releases the handle.
  int32_t byte = uint8_t((*operand.sized.handle)[position]);
  DisposeValue(operand);
  operand.tag = kLangLong;
  operand.longValue = byte;
}

}  // namespace

void RaiseEvalError(EvalCursor* cursor, int16_t code) {
  if (!cursor) return;
  ShowRuntimeError(code, 0, cursor->line, cursor->tokenStart, nullptr, 0);
}

void RaiseErrorAt(const ErrorSite* site, int16_t code) {
  if (site) ShowRuntimeError(code, 0, site->line, site->position, nullptr, 0);
}

// The name starts at byte 2 of the token with its length byte. The target needs 32 bytes: the
// length and up to 31 characters.
void TokenName(const uint8_t* token, unsigned char* name) { CutVariableName(token + 2, name); }

bool IsVariableToken(uint8_t kind) {
  return kind == kTokenProcessVariable || kind == kTokenLocalVariable || kind == kTokenInterprocessVariable;
}

uint8_t ScopeOfVariableToken(uint8_t kind) {
  return kind == kTokenLocalVariable ? kScopeLocal : kind == kTokenInterprocessVariable ? kScopeInterprocess : kScopeProcess;
}

void EvaluateIndex(EvalCursor& cursor, LangValue& index) { EvaluateExpression(index, cursor); }

bool TakesElementIndex(uint8_t tag) { return IsLangArrayType(tag) || tag == kLangBlob; }

void AppendElementDigits(unsigned char* name, int32_t element) {
  unsigned char digits[16];
  NumToPString(element, digits);
  AppendText(name, digits);
}

void AppendText(unsigned char* name, const unsigned char* text) {
  int32_t n = name[0];
  // Stops at the limit without an error: a 30-character name with "12" appended takes the "1" and
  // drops the "2".
  for (int32_t i = 1; i <= text[0] && n < kNameLimit; ++i) name[++n] = text[i];
  name[0] = uint8_t(n);
}

// Call this on a value just fetched from a variable, before it is changed or disposed; otherwise
// disposing the operand would free the variable's own data. If a copy cannot be made, the size is
// set to 0 to match the null handle. Arrays and compounds are not copied: an array becomes its
// current element number, a compound an empty picture.
void OwnVariableValue(LangValue& value) {
  switch (value.tag) {
    case kLangText:
      value.text.handle = Duplicate(value.text.handle);
      if (!value.text.handle) value.text.length = 0;
      break;
    case kLangPicture:
    case kLangBlob:
      value.sized.handle = Duplicate(value.sized.handle);
      if (!value.sized.handle) value.sized.size = 0;
      break;
    case kLangPointer: value.pointer = Duplicate(value.pointer); break;
    case kLangCompound:
      value.tag = kLangPicture;
      value.sized = LangSizedPayload{0, nullptr};
      break;
    default:
      if (IsLangArrayType(value.tag)) {
        // Saved first because the real and the array description share the payload bytes.
        double current = value.array.current;
        value.tag = kLangReal;
        value.real = current;
      }
      break;
  }
}

void ConstantOperand(const uint8_t* token, LangValue& operand) {
  if (token[2] == kConstantString) {
    unsigned char text[256];
    std::memcpy(text, token + 4, size_t(token[4]) + 1);
    SetValueText(text, operand);
    return;
  }
  int32_t size = TokenSize(token, kTokenCopySize);
  // The size is fixed for a real so that the eight bytes of the double at byte 4 are copied whole:
  // 12 - 2 = 10 bytes, starting at the tag in byte 2.
  if (token[2] == kConstantReal) size = 4 + 8;
  std::memcpy(static_cast<void*>(&operand), token + 2, size_t(size - 2));
  operand.marker = kLangMarkerNone;
}

void FetchVariableOperand(EvalCursor& cursor, const uint8_t* token, LangValue& operand) {
  const uint8_t scope = ScopeOfVariableToken(token[0]);
  if (PeekToken(cursor)[0] != kTokenOpenIndex) {
    GetNamedVariable(scope, token + 2, operand, 0);
    if (cursor.lendText) {
      // The request holds for one fetch and is cleared even when the variable holds no text. A
      // lent text still belongs to the variable, so whoever sees lentText must not free it.
      cursor.lendText = 0;
      if (operand.tag == kLangText) {
        cursor.lentText = 1;
        return;
      }
    }
    OwnVariableValue(operand);
    return;
  }
  unsigned char name[32];
  TokenName(token, name);
  NextToken(cursor);
  LangValue index;
  EvaluateIndex(cursor, index);
  if (IsTextKind(index.tag)) {
    unsigned char text[256];
    GetValueText255(index, text);
    DisposeValue(index);
    // A text index forms another variable's name: v with the index "ab" reads the variable vab.
    AppendText(name, text);
    GetNamedVariable(scope, name, operand, 0);
    OwnVariableValue(operand);
    return;
  }
  if (!IsNumberKind(index.tag)) {
    DisposeValue(index);
    RaiseEvalError(&cursor, kErrorElementNotNumber);
    MakeUndefined(operand);
    return;
  }
  int32_t element = ValueToLong(index);
  LangValue whole;
  GetNamedVariable(scope, name, whole, 0);
  if (!TakesElementIndex(whole.tag)) {
    // A number index on something that is no array falls back to a name with digits, v{3} reading
    // v3. The task can suppress the error for this, but the fallback is read either way.
    if (!CurrentLanguageTask()->suppressNonArrayError) RaiseEvalError(&cursor, kErrorNotAnArray);
    AppendElementDigits(name, element);
    GetNamedVariable(scope, name, operand, 0);
    OwnVariableValue(operand);
    return;
  }
  SetElementContext(scope, element, -1);
  LangValue value;
  ReadCurrentElement(whole, value);
  // One index into a two-dimensional array yields a row, itself an array, so a second index may
  // still follow in the braces after it.
  if (whole.tag == kLang2DArray && IsLangArrayType(value.tag)) {
    RowOperand(cursor, value, operand);
    return;
  }
  // The value is moved bit by bit; operand now holds its handles, so value must not be disposed
  // here.
  std::memcpy(static_cast<void*>(&operand), &value, sizeof operand);
}

LangValue* ParameterSlot(TbHandle params, int16_t paramCount, int16_t n) {
  // Slot 0 is the result, hence n may equal paramCount. With a paramCount of -1 no n passes, not
  // even 0.
  if (!params || n < 0 || n > paramCount) return nullptr;
  // Checks the real size of the block as well, in 64 bits so that the product cannot overflow. The
  // pointer returned leads into the handle's data and is good while the block stays where it is.
  if ((int64_t(n) + 1) * kSlotSize > TbGetHandleSize(params)) return nullptr;
  return reinterpret_cast<LangValue*>(*params + int64_t(n) * kSlotSize);
}

TbHandle MakeNumberParameterBlock(NumberParameters& numbers) {
  if (numbers.block) return numbers.block;
  TbHandle block = NewParameterBlockOfNumbers(numbers.values, numbers.count);
  if (!block) return nullptr;
  // $0 may have been written before the block existed, so its stored form is carried into slot 0.
  // From then on the slot counts and numbers.result is out of date.
  std::memcpy(*block, &numbers.result, sizeof numbers.result);
  numbers.block = block;
  return block;
}

TbHandle CallParameterBlock(MethodCall* call) {
  NumberParameters* numbers = call->numbers;
  if (call->params || !numbers) return call->params;
  TbHandle block = MakeNumberParameterBlock(*numbers);
  if (!block) return nullptr;
  call->params = block;
  // One slot more than there are numbers, for $0: three numbers give four slots. If memory was
  // short, params stays null and the next request tries again.
  call->paramSlots = int32_t(numbers->count) + 1;
  return block;
}

LangValue* NumberParameterSlot(MethodCall* call, int16_t n) {
  // The range is checked first, so asking for a parameter that was not passed makes no block. The
  // call must have numbers; CallParameterSlot checks this.
  if (n < 0 || n > call->numbers->count) return nullptr;
  TbHandle block = CallParameterBlock(call);
  return block ? reinterpret_cast<LangValue*>(*block + int64_t(n) * kSlotSize) : nullptr;
}

void TakeBackParameterBlockOfNumbers(NumberParameters& numbers, LangValue& result) {
  TakeBackParameterBlock(numbers.block, numbers.count, result);
  numbers.block = nullptr;
}

int32_t MeasureCallParameterSlots(MethodCall* call) {
  // The count is kept for the whole call, so a block whose size changes must have paramSlots
  // measured again.
  call->paramSlots = TbGetHandleSize(call->params) / kSlotSize;
  return call->paramSlots;
}

bool ParameterNumber(EvalCursor& cursor, const uint8_t* token, int16_t* number, bool* computed) {
  *number = TokenWord(token, 2);
  *computed = false;
  // A token number of -1 means the number is computed from the index in braces. It is clamped to
  // 16 bits instead of wrapped: 70000 becomes 32767, not 4464, which could name a real parameter.
  if (*number != -1) return true;
  int32_t n = 0;
  if (!BracedNumber(cursor, kErrorElementNotNumber, &n)) {
    // BracedNumber has already raised an error for an index of the wrong kind; this one is for
    // missing braces.
    if (PendingRuntimeError() == 0) RaiseEvalError(&cursor, kErrorElementNotNumber);
    return false;
  }
  *number = int16_t(n < INT16_MIN ? INT16_MIN : n > INT16_MAX ? INT16_MAX : n);
  *computed = true;
  return true;
}

void FetchParameterOperand(EvalCursor& cursor, const uint8_t* token, LangValue& operand) {
  int16_t n;
  bool computed;
  MakeUndefined(operand);
  if (!ParameterNumber(cursor, token, &n, &computed)) return;
  if (const LangValue* slot = ParameterSlot(cursor.params, cursor.paramCount, n)) CopyValue(*slot, operand);
}

void ReadParameterOperand(TbHandle params, int16_t paramCount, int16_t n, LangValue& operand) {
  MakeUndefined(operand);
  if (const LangValue* slot = ParameterSlot(params, paramCount, n)) CopyValue(*slot, operand);
}

void ApplyPointerPostfix(EvalCursor& cursor, LangValue& operand) {
  // Loops because a pointer may lead to another pointer, as in p->->. An error raised while
  // following one ends the chain.
  while (operand.tag == kLangPointer && PeekToken(cursor)[0] == kTokenArrow && PendingRuntimeError() == 0) {
    PointerRecord record;
    if (!ReadPointerRecord(operand, record)) return;
    NextToken(cursor);
    // The record was read into a local, so the pointer can be released before the operand is
    // overwritten with its target.
    DisposeValue(operand);
    if (record.kind == kPointerKindVariable) DereferenceVariable(cursor, record, operand);
    else DereferenceField(record, operand);
  }
}

void ApplyIndexPostfix(EvalCursor& cursor, LangValue& operand) {
  if (operand.tag != kLangText && operand.tag != kLangFixedString && operand.tag != kLangBlob) return;
  uint8_t next = PeekToken(cursor)[0];
  if ((operand.tag == kLangText || operand.tag == kLangFixedString) && next == kTokenOpenChar) {
    NextToken(cursor);
    LangValue index;
    EvaluateIndex(cursor, index);
    if (!IsNumberKind(index.tag)) {
      DisposeValue(index);
      RaiseEvalError(&cursor, kErrorIndexNotNumber);
      return;
    }
    TakeCharacter(operand, ValueToLong(index));
  } else if (operand.tag == kLangBlob && next == kTokenOpenIndex) {
    NextToken(cursor);
    BlobByte(cursor, operand);
  }
}

void TakeCharacter(LangValue& value, int32_t index) {
  if (value.tag == kLangFixedString) {
    unsigned char* s = value.fixed.string;
    if (index >= 1 && index <= s[0]) {
      // Done in place: "Hello" at index 2 becomes the one-character string "e".
      s[1] = s[index];
      s[0] = 1;
    } else {
      s[0] = 0;
    }
    return;
  }
  if (value.tag != kLangText) return;
  int32_t length = value.text.handle ? TbGetHandleSize(value.text.handle) : 0;
  if (value.text.length < length) length = value.text.length;
  // Fetched before DisposeValue frees the text it comes from.
  char c = index >= 1 && index <= length ? (*value.text.handle)[index - 1] : 0;
  bool inside = index >= 1 && index <= length;
  DisposeValue(value);
  value.tag = kLangText;
  value.text = LangTextPayload{0, nullptr};
  if (!inside) return;
  // When no memory is left, the result stays an empty text.
  if (TbHandle h = NewMemHandle(1)) {
    (*h)[0] = c;
    value.text = LangTextPayload{1, h};
  }
}
