// EvaluatorParts: the pieces of the evaluator that the statements and the parameter parse share:
// element indexes, operands of variables and method parameters, the postfixes of pointers and
// indexes, and the single character of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "language/core/EvalCursor.h"
#include "language/core/MethodCode.h"
#include "toolbox/values/LangValue.h"

// Evaluates the index expression after an opening brace or character-index token, which the
// caller has consumed; the value is left in index.
void EvaluateIndex(EvalCursor& cursor, LangValue& index);
// True for the kinds that take an element index: arrays and BLOBs.
bool TakesElementIndex(uint8_t tag);
// The name with the decimal digits of the element appended, 31 characters at most.
void AppendElementDigits(unsigned char* name, int32_t element);
void AppendText(unsigned char* name, const unsigned char* text);
// The operand of a variable token (the cursor is after it).
void FetchVariableOperand(EvalCursor& cursor, const uint8_t* token, LangValue& operand);
// The operand of a constant token (a real's value at byte 4 read as a double): a string becomes a text.
void ConstantOperand(const uint8_t* token, LangValue& operand);
// The operand of a method-parameter token.
void FetchParameterOperand(EvalCursor& cursor, const uint8_t* token, LangValue& operand);
// The operand of parameter n of a call's block: a deep copy of its slot, undefined when absent.
void ReadParameterOperand(TbHandle params, int16_t paramCount, int16_t n, LangValue& operand);
// The number of a method-parameter token: its own, or the element index that follows it for -1.
// computed is set when it came from the index; false when the index was no number (error 46).
bool ParameterNumber(EvalCursor& cursor, const uint8_t* token, int16_t* number, bool* computed);
// What a pointer operand points to, when an arrow follows it.
void ApplyPointerPostfix(EvalCursor& cursor, LangValue& operand);
void ApplyIndexPostfix(EvalCursor& cursor, LangValue& operand);
// The value made the single character at a 1-based index of itself; an index outside the text
// gives an empty text of the same kind.
void TakeCharacter(LangValue& value, int32_t index);
// The slot of a call's parameter block (0 the result), null when absent.
LangValue* ParameterSlot(TbHandle params, int16_t paramCount, int16_t n);
// ParameterSlot of the call's block, its size measured once for the call (inline: every read of a
// parameter in a compiled line asks it).
int32_t MeasureCallParameterSlots(MethodCall* call);
// The numbers a call runs with before it has a block: the caller's values, read in place, and $0.
struct CompiledNumber;
// Where a value's payload lies in its stored form.
constexpr size_t kStoredPayloadAt = offsetof(LangValue, bytes);
static_assert(kStoredPayloadAt + sizeof(double) <= sizeof(LangStoredValue));
struct NumberParameters {
  const CompiledNumber* values;
  int16_t count;
  TbHandle block = nullptr;  // once made, $0 is in its slot 0
  // $0 while no block is made, in the stored form: nothing or a number (only numbers are written
  // here; every other write makes the block first).
  LangStoredValue result{{kLangUndefined, kLangMarkerNone}};
  // The callee ran alone: its compiled lines, all straight ones, in the caller's batch, with no
  // block, no table of locals and no text written (nothing else ran, nothing was allocated).
  bool ranAlone = false;
  NumberParameters(const CompiledNumber* v, int16_t n) : values(v), count(n) {}
};
// The block of numbers made as the call's block would have been, $0 moved into it; null when
// memory is short.
TbHandle MakeNumberParameterBlock(NumberParameters& numbers);
// The call's block, made of its numbers the first time one is asked for (null when memory is short).
TbHandle CallParameterBlock(MethodCall* call);
// CallParameterSlot of a call of numbers not given a block: the block made, its slot.
LangValue* NumberParameterSlot(MethodCall* call, int16_t n);
// A number written into $0 of a call of numbers without a block, over nothing or a number, as the
// slot would take it (the stored form moved, no marker); false when the call has a block.
inline bool AssignNumberResult(MethodCall* call, const LangValue& value) {
  NumberParameters* numbers = call->numbers;
  if (call->params || !numbers) return false;
  // The stored form written as the compiled lines write $0 (see TakeBackNumberParameters): the
  // value was just made field by field, and a copy of all of it would wait for those writes.
  const uint64_t head = value.tag;
  uint64_t payload = 0;
  if (value.tag == kLangLong) std::memcpy(&payload, &value.longValue, sizeof value.longValue);
  else std::memcpy(&payload, &value.real, sizeof value.real);
  std::memcpy(numbers->result.bytes, &head, sizeof head);
  std::memcpy(numbers->result.bytes + kStoredPayloadAt, &payload, sizeof payload);
  return true;
}
// The result of a call of numbers moved into result (no marker), and the block given back if one was made.
void TakeBackParameterBlockOfNumbers(NumberParameters& numbers, LangValue& result);
inline void TakeBackNumberParameters(NumberParameters& numbers, LangValue& result) {
  if (numbers.block) [[unlikely]] {
    TakeBackParameterBlockOfNumbers(numbers, result);
    return;
  }
  // Field by field, as the compiled lines write $0 (a copy of the whole could not be forwarded
  // from their stores and would wait for them to reach the cache).
  result.tag = numbers.result.bytes[0];
  result.marker = kLangMarkerNone;
  std::memcpy(result.bytes, numbers.result.bytes + kStoredPayloadAt, sizeof(double));
}
inline LangValue* CallParameterSlot(MethodCall* call, int16_t n) {
  TbHandle params = call->params;
  if (!params) [[unlikely]] return call->numbers ? NumberParameterSlot(call, n) : nullptr;
  if (n < 0 || n > call->paramCount) return nullptr;
  const int32_t slots = call->paramSlots >= 0 ? call->paramSlots : MeasureCallParameterSlots(call);
  return n < slots ? reinterpret_cast<LangValue*>(*params + int64_t(n) * int64_t(sizeof(LangValue))) : nullptr;
}
// A value owning copies of what it shares with a variable (texts, pictures, BLOBs, pointers).
void OwnVariableValue(LangValue& value);
