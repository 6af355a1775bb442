// The variable routines follow the language's one protocol for values: read shallow, release what
// the target held, fill, write back. A whole variable read through a reference shares its handles
// with the variable, so what it held is released only once the new value is stored; an element is
// read as a copy, which is released after the store.
#include "language/commands/CommandSupport.h"

#include <cmath>
#include <cstring>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandProcessState.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/Statements.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbFloat.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// Applied by SetVariableParamTextHandle alone. It lies below INT16_MAX, so a text cut here still
// fits the 16-bit length of a text value.
constexpr int32_t kTextHandleLimit = 32000;
// Longest text SetResultTextHandle takes into a fixed string result, before the result's own
// capacity is applied. With a capacity of 120, a 200 byte handle yields 80 characters; with a
// capacity of 20 it yields 20.
constexpr int32_t kFixedFromHandleLimit = 80;

// Forgets the value without releasing it. Callers use it once the handles have been released or
// belong to a variable; used on a value that still owns its handle, it would lose that memory.
void MakeUndefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

// Must run just before each GetVariableOrElement or SetVariableOrElement, since neither call is
// given the element. An element of -1 in the block means the whole variable.
void UseBlock(const ValueReference& block) { SetElementContext(block.scope, block.element, -1); }

// Characters into NewValue by the variable's present kind: a fixed string keeps its capacity.
void FillText(LangValue& target, uint8_t presentTag, int16_t capacity, const uint8_t* bytes, int32_t length,
              int32_t textLimit) {
  // With a capacity of 40, 300 bytes are cut to 40. The 255 bound holds whatever the capacity,
  // because the length must fit the string's leading byte, and a negative length becomes an empty
  // string.
  if (presentTag == kLangFixedString) {
    target.tag = kLangFixedString;
    target.fixed.capacity = capacity;
    int32_t n = length < capacity ? length : capacity;
    if (n > 255) n = 255;
    target.fixed.string[0] = uint8_t(n < 0 ? 0 : n);
    if (n > 0) std::memcpy(target.fixed.string + 1, bytes, size_t(n));
    return;
  }
  // A limit of 0 means no limit.
  if (textLimit > 0 && length > textLimit) length = textLimit;
  target.tag = kLangText;
  // Emptied before the allocation, so that a failed one leaves an empty text and not the bytes of
  // another payload read as a handle.
  target.text = LangTextPayload{0, nullptr};
  TbHandle h = NewMemHandle(length);
  if (!h) return;
  if (length > 0) std::memcpy(*h, bytes, size_t(length));
  // The length field stops at 32767 while the handle keeps all the bytes copied.
  target.text = LangTextPayload{int16_t(length > INT16_MAX ? INT16_MAX : length), h};
}

// Fetches parameter n, lets fill write NewValue from FetchedValue, and stores it.
template <typename Fill>
void ReplaceVariable(CommandCall& call, int16_t n, Fill fill) {
  ValueReference* block = FetchVariableParameter(call, n);
  // Either the parameter is absent or FetchVariableParameter has raised its error; fill does not
  // run and nothing is stored.
  if (!block) return;
  CommandProcessState& state = CommandState();
  // NewValue is blanked because fill sets just the tag and the fields of its own kind.
  MakeUndefined(state.newValue);
  fill(state.fetchedValue, state.newValue);
  StoreVariableParameter(block);
}

bool IsRealIntegerOrLongArray(uint8_t tag) {
  return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray;
}

}  // namespace

// The call is not used: the one-argument overload does the raising, and the answer is read back
// from the pending error.
int16_t RaiseCommandError(int16_t code, CommandCall&) {
  RaiseCommandError(code);
  return PendingRuntimeError();
}

// False means the error has already been raised, so the caller only has to leave.
bool CheckDialogAllowed(CommandCall& call) {
  if (!CurrentLanguageTask()->drawingPhase) return true;
  RaiseCommandError(kErrorDialogInDrawing, call);
  return false;
}

bool IsSignParameter(const CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1]) return false;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(call.params[n - 1]);
  // ParamValueAt rejects a parameter whose second byte is non-zero, so a sign is not mistaken for
  // a value by the readers built on it.
  return b[0] == 0 && b[1] != 0;
}

uint8_t SignOperator(const CommandCall& call, int16_t n) {
  // 0 stands for "no sign here", which lets IsStarParameter compare the code without a test of its
  // own.
  return IsSignParameter(call, n) ? reinterpret_cast<const uint8_t*>(call.params[n - 1])[2] : 0;
}

bool IsStarParameter(const CommandCall& call, int16_t n) { return SignOperator(call, n) == kOperatorStar; }

bool IsTableParameter(const CommandCall& call, int16_t n) {
  // The reference test comes before ParamReference, so the block is only looked at when the
  // parameter is one.
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return false;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  return r->kind == kReferenceField && r->field.table != 0;
}

void GetParamText(const CommandCall& call, int16_t n, unsigned char* out) {
  // Emptied first, so a missing parameter or a reference reads as the empty string. GetTypeParam
  // relies on this.
  out[0] = 0;
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return;
  if (v->tag == kLangFixedString) CopyPString(v->fixed.string, out, 255);
  else GetValueText255(*v, out);
}

bool GetOptionalParamText(const CommandCall& call, int16_t n, unsigned char* out) {
  // An absent parameter or a star leaves out untouched, so a default placed there by the caller
  // survives. A parameter that is present but gives no text also answers false, but empties out.
  if (n > call.paramCount || IsStarParameter(call, n)) return false;
  const LangValue* v = ParamValueAt(call, n);
  // Converted aside, so out receives either the converted text or an empty string, not the remains
  // of a failed conversion.
  unsigned char local[256];
  bool ok = v && GetValueText255(*v, local);
  if (!ok) local[0] = 0;
  CopyPString(local, out, 256);
  return ok;
}

// Answers a new handle that the caller owns. Only the three text kinds are taken: a number is not
// converted and gives null, as does a missing parameter, while an empty text gives a handle of
// size 0.
TbHandle GetParamTextHandle(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return nullptr;
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  if (v->tag == kLangFixedString) {
    bytes = v->fixed.string + 1;
    length = v->fixed.string[0];
  } else if (v->tag == kLangText) {
    length = v->text.length > 0 && v->text.handle ? v->text.length : 0;
    // The smaller of the recorded length and the real handle size counts: a text recorded as 10
    // characters in a 6 byte handle is copied as 6.
    if (length > TbGetHandleSize(v->text.handle)) length = TbGetHandleSize(v->text.handle);
    bytes = length > 0 ? reinterpret_cast<const uint8_t*>(*v->text.handle) : nullptr;
  } else if (v->tag == kLangShortString) {
    bytes = v->string + 1;
    length = v->string[0];
  } else {
    return nullptr;
  }
  TbHandle h = NewMemHandleQuiet(length);
  if (h && LastMemError == 0 && length > 0) std::memcpy(*h, bytes, size_t(length));
  return h;
}

int32_t LongOfOtherParam(const LangValue& v) {
  // A whole real outside the long range is limited without a rounding.
  if (v.tag == kLangReal && std::trunc(v.real) == v.real) return TruncateRealToLong(v.real);
  // Rounded before the conversion, so that 2.7 becomes 3 and not 2.
  return TruncateRealToLong(TbRint(ValueToReal(v)));
}

// Splits seconds since midnight: 3725 gives hour 1, minute 2 (125 / 60) and second 5. The date
// fields are left alone, so one record can be filled by this and by GetOptionalParamDate. A value
// that is no time changes nothing.
void GetParamTime(const CommandCall& call, int16_t n, DateTimeRec* out) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v || v->tag != kLangTime) return;
  int32_t s = v->longValue;
  out->hour = int16_t(s / 3600);
  out->minute = int16_t(s % 3600 / 60);
  out->second = int16_t(s % 60);
}

// True says that a value was passed, not that it was a time; for another kind out keeps what it
// held.
bool GetOptionalParamTime(const CommandCall& call, int16_t n, DateTimeRec* out) {
  if (n > call.paramCount || !ParamValueAt(call, n)) return false;
  GetParamTime(call, n, out);
  return true;
}

// As with the time, true only tells that a value is present. The time fields of out are not
// touched.
bool GetOptionalParamDate(const CommandCall& call, int16_t n, DateTimeRec* out) {
  const LangValue* v = n <= call.paramCount ? ParamValueAt(call, n) : nullptr;
  if (!v) return false;
  if (v->tag == kLangDate) {
    out->year = v->date.year;
    out->month = v->date.month;
    out->day = v->date.day;
  }
  return true;
}

void SetResultLong(CommandCall& call, int32_t value) {
  if (!call.result) return;
  // A slot already typed as long keeps that kind; any other becomes a real, which holds every
  // 32-bit integer exactly.
  if (call.result->tag == kLangLong) {
    call.result->longValue = value;
    return;
  }
  // Released before the tag changes, because the old tag tells what the slot holds.
  DisposeValue(*call.result);
  call.result->tag = kLangReal;
  call.result->real = value;
}

void SetResultReal(CommandCall& call, double value) {
  if (!call.result) return;
  if (call.result->tag == kLangLong) {
    // Handed over without the rounding that LongOfOtherParam applies to parameters.
    call.result->longValue = TruncateRealToLong(value);
    return;
  }
  DisposeValue(*call.result);
  call.result->tag = kLangReal;
  call.result->real = value;
}

void SetResultBoolean(CommandCall& call, bool value) {
  if (!call.result) return;
  // The slot's former kind is not kept here, unlike in the long and real setters: the result
  // becomes a boolean whatever it was.
  DisposeValue(*call.result);
  call.result->tag = kLangBoolean;
  call.result->boolean = value ? 1 : 0;
}

void SetResultText(CommandCall& call, const unsigned char* text) {
  if (!call.result) return;
  if (call.result->tag == kLangFixedString) {
    // Cut in a copy, since the caller's text is const. The length byte travels with the
    // characters, so 5 characters are 6 bytes.
    unsigned char cut[256];
    std::memcpy(cut, text, size_t(text[0]) + 1);
    TruncatePString(cut, call.result->fixed.capacity);
    std::memcpy(call.result->fixed.string, cut, size_t(cut[0]) + 1);
    return;
  }
  DisposeValue(*call.result);
  call.result->tag = kLangText;
  SetValueText(text, *call.result);
}

// Copies the bytes; the caller still owns its handle afterwards. A null handle gives an empty
// text.
void SetResultTextHandle(CommandCall& call, TbHandle text) {
  if (!call.result) return;
  int32_t size = text ? TbGetHandleSize(text) : 0;
  if (call.result->tag == kLangFixedString) {
    unsigned char cut[256];
    // This bound also keeps the count within the length byte and the local buffer, whatever the
    // size of the handle.
    int32_t n = size < kFixedFromHandleLimit ? size : kFixedFromHandleLimit;
    cut[0] = uint8_t(n);
    if (n > 0) std::memcpy(cut + 1, *text, size_t(n));
    TruncatePString(cut, call.result->fixed.capacity);
    std::memcpy(call.result->fixed.string, cut, size_t(cut[0]) + 1);
    return;
  }
  DisposeValue(*call.result);
  call.result->tag = kLangText;
  // The result is already a valid empty text if the allocation below fails.
  call.result->text = LangTextPayload{0, nullptr};
  TbHandle copy = NewMemHandleQuiet(size);
  if (!copy) return;
  if (size > 0) std::memcpy(*copy, *text, size_t(size));
  call.result->text = LangTextPayload{int16_t(size > INT16_MAX ? INT16_MAX : size), copy};
}

// Reads the variable into FetchedValue and answers its block, to be given to
// StoreVariableParameter. A caller that only reads must itself release and blank FetchedValue, as
// GetVariableParamLong does. An absent parameter gives null without an error; a parameter that is
// no variable reference gives null with error 30 raised.
ValueReference* FetchVariableParameter(CommandCall& call, int16_t n) {
  if (n > call.paramCount || n < 1 || !call.params[n - 1]) return nullptr;
  if (!ParamIsReference(call, int16_t(n - 1)) || ParamReference(call, int16_t(n - 1))->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return nullptr;
  }
  ValueReference* block = ParamReference(call, int16_t(n - 1));
  CommandProcessState& state = CommandState();
  // Blanked, not released: what is left in the scratch value may still belong to a variable.
  MakeUndefined(state.fetchedValue);
  UseBlock(*block);
  GetVariableOrElement(block->name, state.fetchedValue, block->frame);
  return block;
}

void StoreVariableParameter(const ValueReference* block) {
  CommandProcessState& state = CommandState();
  // The element context is set again, because evaluation between the fetch and the store may have
  // pointed it elsewhere.
  UseBlock(*block);
  SetVariableOrElement(block->name, state.newValue, block->frame);
  // For an element both scratch values are still owned here after the store, except a fetched
  // array. For a whole variable the handles of NewValue now belong to the variable, so releasing
  // them would destroy the text just stored; only the old contents go.
  if (block->element != -1) {
    DisposeValue(state.newValue);
    if (!IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
  } else {
    DisposeValue(state.fetchedValue);
  }
  // Both are blanked so that no later routine finds handles that were released or given away.
  MakeUndefined(state.fetchedValue);
  MakeUndefined(state.newValue);
}

// A long variable stays long; a variable of any other kind, an undefined one included, becomes a
// real.
void SetVariableParamLong(CommandCall& call, int16_t n, int32_t value) {
  ReplaceVariable(call, n, [&](const LangValue& fetched, LangValue& v) {
    if (fetched.tag == kLangLong) {
      v.tag = kLangLong;
      v.longValue = value;
    } else {
      v.tag = kLangReal;
      v.real = value;
    }
  });
}

// Same choice of kind as SetVariableParamLong, with the value converted when the variable is a
// long.
void SetVariableParamReal(CommandCall& call, int16_t n, double value) {
  ReplaceVariable(call, n, [&](const LangValue& fetched, LangValue& v) {
    if (fetched.tag == kLangLong) {
      v.tag = kLangLong;
      v.longValue = TruncateRealToLong(value);
    } else {
      v.tag = kLangReal;
      v.real = value;
    }
  });
}

void SetVariableParamBoolean(CommandCall& call, int16_t n, bool value) {
  ReplaceVariable(call, n, [&](const LangValue&, LangValue& v) {
    v.tag = kLangBoolean;
    v.boolean = value ? 1 : 0;
  });
}

void SetVariableParamTime(CommandCall& call, int16_t n, const DateTimeRec& time) {
  ReplaceVariable(call, n, [&](const LangValue&, LangValue& v) {
    v.tag = kLangTime;
    // The inverse of GetParamTime: 1:02:05 gives 3600 + 120 + 5 = 3725.
    v.longValue = time.hour * 3600 + time.minute * 60 + time.second;
  });
}

void SetVariableParamDate(CommandCall& call, int16_t n, const DateTimeRec& date) {
  ReplaceVariable(call, n, [&](const LangValue&, LangValue& v) {
    v.tag = kLangDate;
    // The payload is filled by position, day first, whereas DateTimeRec begins with the year.
    v.date = LangDatePayload{date.day, date.month, date.year};
  });
}

void SetVariableParamText(CommandCall& call, int16_t n, const unsigned char* text) {
  ReplaceVariable(call, n, [&](const LangValue& fetched, LangValue& v) {
    // The capacity is read only for a fixed string, since for other kinds those bytes mean
    // something else. No text limit is needed: a length byte cannot exceed 255.
    FillText(v, fetched.tag, fetched.tag == kLangFixedString ? fetched.fixed.capacity : 0, text + 1, text[0], 0);
  });
}

void SetVariableParamTextHandle(CommandCall& call, int16_t n, TbHandle text) {
  // With no text the variable is left as it is and no error is raised.
  if (!text) return;
  // The address of the bytes is taken before FillText allocates its own handle, so the source has
  // to stay in place until the copy is done; the saver therefore covers the whole replacement.
  HandleStateSaver lock(text);
  ReplaceVariable(call, n, [&](const LangValue& fetched, LangValue& v) {
    FillText(v, fetched.tag, fetched.tag == kLangFixedString ? fetched.fixed.capacity : 0,
             reinterpret_cast<const uint8_t*>(*text), TbGetHandleSize(text), kTextHandleLimit);
  });
}

// Unlike the handle form, this one passes no text limit, so only a fixed string cuts the bytes.
// The caller's buffer is not kept.
void SetVariableParamBytes(CommandCall& call, int16_t n, const void* bytes, int32_t length) {
  ReplaceVariable(call, n, [&](const LangValue& fetched, LangValue& v) {
    FillText(v, fetched.tag, fetched.tag == kLangFixedString ? fetched.fixed.capacity : 0,
             static_cast<const uint8_t*>(bytes), length, 0);
  });
}

// Reads real, long and time variables; any other kind answers false and leaves *out untouched.
bool GetVariableParamLong(CommandCall& call, int16_t n, int32_t* out) {
  if (n > call.paramCount) return false;
  ValueReference* block = FetchVariableParameter(call, n);
  if (!block) return false;
  CommandProcessState& state = CommandState();
  bool ok = true;
  if (state.fetchedValue.tag == kLangReal) *out = TruncateRealToLong(state.fetchedValue.real);
  else if (state.fetchedValue.tag == kLangLong || state.fetchedValue.tag == kLangTime) *out = state.fetchedValue.longValue;
  else ok = false;
  // Only an element's copy is released. The handles of a whole variable are still in use by the
  // variable, which this routine does not replace.
  if (block->element != -1 && !IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
  MakeUndefined(state.fetchedValue);
  return ok;
}

// Goes through FetchVariableParameter, so asking about a parameter that is no variable reference
// raises error 30 as well as answering -1.
int16_t VariableParameterTag(CommandCall& call, int16_t n) {
  if (n > call.paramCount) return -1;
  ValueReference* block = FetchVariableParameter(call, n);
  if (!block) return -1;
  CommandProcessState& state = CommandState();
  // Saved first, because blanking FetchedValue overwrites the tag.
  const uint8_t tag = state.fetchedValue.tag;
  if (block->element != -1 && !IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
  MakeUndefined(state.fetchedValue);
  return tag;
}

// An undefined variable counts, as it can still take a number. The -1 for a missing variable
// matches none of the kinds.
bool IsNumericVariableParameter(CommandCall& call, int16_t n) {
  const int16_t tag = VariableParameterTag(call, n);
  return tag == kLangUndefined || tag == kLangReal || tag == kLangInteger || tag == kLangLong;
}

// Stores without releasing anything. The caller must afterwards release value when the block names
// an element, and merely forget it when it names a whole variable, as StoreTextArrayParameter
// does.
void StoreValueInParameterVariable(CommandCall& call, int16_t n, LangValue& value) {
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) return;
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  UseBlock(*block);
  SetVariableOrElement(block->name, value, block->frame);
}

// For callers that hold a reference block without its call; the block is turned into a VariableRef
// that carries the target.
void StoreParameterVariable(const ValueReference& block, LangValue& value) {
  VariableRef ref;
  MakeVariableRef(block, ref);
  SetReferencedVariable(ref, value);
}

// Leaves the variable an array of no elements. A text or string array keeps its kind; anything
// else becomes a text array. The work value is scratch space and comes back undefined.
void ClearTextArrayParameter(const ValueReference& block, LangValue& work) {
  VariableRef ref;
  MakeVariableRef(block, ref);
  GetReferencedVariable(ref, work);
  if (work.tag == kLangTextArray || work.tag == kLangStringArray) {
    // A string element is a length byte followed by its characters, so an element size of 21 means
    // a capacity of 20.
    int16_t capacity = work.tag == kLangStringArray ? int16_t(ArrayElementSize(work) - 1) : 0;
    DeclareArray(work, work.tag, 0, true, capacity, false);
  } else {
    DeclareArray(work, kLangTextArray, 0, true, 0, true);
  }
  SetReferencedVariable(ref, work);
  // Forgotten, not released: the variable holds this array now.
  MakeUndefined(work);
}

void ClearNumericArrayParameter(const ValueReference& block, LangValue& work) {
  VariableRef ref;
  MakeVariableRef(block, ref);
  GetReferencedVariable(ref, work);
  if (IsRealIntegerOrLongArray(work.tag)) DeclareArray(work, work.tag, 0, true, 0, false);
  else DeclareArray(work, kLangLongArray, 0, true, 0, true);
  SetReferencedVariable(ref, work);
  MakeUndefined(work);
}

// Leaves the array in NewValue for GetFetchedTextArrayElement and answers its count. 0 is an empty
// array, -1 no text array. The SetVariableParam routines overwrite NewValue, so they must not run
// until the elements have been read.
int32_t FetchTextArrayParameter(CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) return -1;
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  CommandProcessState& state = CommandState();
  MakeUndefined(state.newValue);
  UseBlock(*block);
  GetVariableOrElement(block->name, state.newValue, block->frame);
  if (state.newValue.tag == kLangTextArray || state.newValue.tag == kLangStringArray) return state.newValue.array.count;
  if (block->element != -1 && !IsLangArrayType(state.newValue.tag)) DisposeValue(state.newValue);
  MakeUndefined(state.newValue);
  return -1;
}

// Elements are cut to 255 characters, and out must have room for 256 bytes. An index without an
// element, an empty element or an array of another kind gives the empty string.
void GetFetchedTextArrayElement(int32_t i, unsigned char* out) {
  out[0] = 0;
  const LangValue& a = CommandState().newValue;
  const char* at = ArrayElementAddress(a, i);
  if (!at) return;
  if (a.tag == kLangStringArray) {
    int32_t size = ArrayElementSize(a);
    int32_t n = uint8_t(at[0]);
    // The length byte is limited to the element: with a size of 21, a byte of 30 reads as 20, so
    // the copy does not run into the next element.
    if (n >= size) n = size - 1;
    out[0] = uint8_t(n);
    std::memcpy(out + 1, at + 1, size_t(n));
    return;
  }
  if (a.tag != kLangTextArray) return;
  LangTextElement e;
  // Copied out instead of read through a cast pointer, so the element's address needs no
  // particular alignment.
  std::memcpy(&e, at, sizeof e);
  if (!e.text || e.length <= 0) return;
  int32_t n = e.length;
  // Three bounds apply in turn: a recorded length of 300 in a 280 byte handle becomes 280, then
  // 255.
  if (n > TbGetHandleSize(e.text)) n = TbGetHandleSize(e.text);
  if (n > 255) n = 255;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, *e.text, size_t(n));
}

// First step of writing a text array: this resizes it in NewValue, SetFetchedTextArrayElement or
// AppendFetchedTextArrayElement fill it, and StoreTextArrayParameter writes it back. NewValue must
// not be used for anything else in between. A string array keeps its kind and capacity; any other
// variable becomes a text array.
void PrepareTextArrayParameter(CommandCall& call, int16_t n, int32_t count) {
  if (PendingRuntimeError() != 0) return;
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  LangValue& v = CommandState().newValue;
  MakeUndefined(v);
  UseBlock(*block);
  GetVariableOrElement(block->name, v, block->frame);
  bool fixed = v.tag == kLangStringArray;
  int16_t capacity = fixed ? int16_t(ArrayElementSize(v) - 1) : 0;
  if (!DeclareArray(v, fixed ? kLangStringArray : kLangTextArray, count < 0 ? 0 : count, true, capacity, true)) return;
  v.array.current = 0;
}

void AppendFetchedTextArrayElement(const unsigned char* text) {
  // After a failure further appends do nothing; StoreTextArrayParameter then reports the memory
  // error once.
  if (LastMemError != 0 || PendingRuntimeError() != 0) return;
  LangValue& v = CommandState().newValue;
  if (v.tag != kLangTextArray && v.tag != kLangStringArray) return;
  int16_t capacity = v.tag == kLangStringArray ? int16_t(ArrayElementSize(v) - 1) : 0;
  if (!DeclareArray(v, v.tag, v.array.count + 1, true, capacity, false)) return;
  // The count is read after the resize, so it is the index of the new element: an array of 3 grows
  // to 4 and the text goes into element 4.
  SetFetchedTextArrayElement(v.array.count, text);
}

void SetFetchedTextArrayElement(int32_t i, const unsigned char* text) {
  // An empty text writes nothing, so the element keeps what it holds.
  if (text[0] == 0) return;
  LangValue& v = CommandState().newValue;
  char* at = ArrayElementAddress(v, i);
  if (!at) return;
  if (v.tag == kLangStringArray) {
    int32_t size = ArrayElementSize(v);
    // One byte of the element is the length, which leaves size - 1 for characters.
    int32_t n = text[0] < size - 1 ? text[0] : size - 1;
    at[0] = char(n);
    std::memcpy(at + 1, text + 1, size_t(n));
    return;
  }
  if (v.tag != kLangTextArray) return;
  LangTextElement e;
  std::memcpy(&e, at, sizeof e);
  // The element owns its text, so the old handle is released before the new one takes its place.
  if (e.text) DisposeMemHandle(e.text);
  e.text = NewMemHandle(text[0]);
  // If the allocation fails the element becomes an empty text, with a null handle and length 0.
  e.length = e.text ? text[0] : 0;
  if (e.text) std::memcpy(*e.text, text + 1, text[0]);
  // The changes were made to a local copy and take effect only here.
  std::memcpy(at, &e, sizeof e);
}

void StoreTextArrayParameter(CommandCall& call, int16_t n) {
  LangValue& v = CommandState().newValue;
  if (LastMemError != 0) {
    // Kept before DisposeValue, whose own memory calls could replace the error that is to be
    // reported.
    int16_t error = LastMemError;
    DisposeValue(v);
    ReportError(kMessageArrayMemory, error);
    return;
  }
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) return;
  StoreValueInParameterVariable(call, n, v);
  // An element's store leaves the array owned here, so it is released; a whole variable has taken
  // it over.
  if (ParamReference(call, int16_t(n - 1))->element != -1) DisposeValue(v);
  MakeUndefined(v);
}

// Answers the element count, or -1 when the variable is no real, integer or long array. A null
// work asks for the count alone; otherwise work receives the array for GetNumericArrayElement.
// NewValue is not involved, unlike with text arrays.
int32_t FetchNumericArrayParameter(CommandCall& call, int16_t n, LangValue* work) {
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) return -1;
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  LangValue local;
  LangValue& v = work ? *work : local;
  MakeUndefined(v);
  UseBlock(*block);
  GetVariableOrElement(block->name, v, block->frame);
  if (IsRealIntegerOrLongArray(v.tag)) return v.array.count;
  if (block->element != -1 && !IsLangArrayType(v.tag)) DisposeValue(v);
  MakeUndefined(v);
  return -1;
}

// True means stop: an error is pending or the array could not be sized. After false the caller
// fills work with SetNumericArrayElement and passes it to StoreNumericArrayParameter. A negative
// count is taken as 0.
bool PrepareNumericArrayParameter(CommandCall& call, int16_t n, int32_t count, LangValue& work) {
  if (PendingRuntimeError() != 0) return true;
  if (n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1))) {
    RaiseCommandError(kErrorVariableExpected, call);
    return true;
  }
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  MakeUndefined(work);
  UseBlock(*block);
  GetVariableOrElement(block->name, work, block->frame);
  uint8_t tag = IsRealIntegerOrLongArray(work.tag) ? work.tag : kLangRealArray;
  if (!DeclareArray(work, tag, count < 0 ? 0 : count, true, 0, true)) return true;
  work.array.current = 0;
  // Checked even after a successful DeclareArray, so that a memory error noted on the way also
  // stops the caller.
  return LastMemError != 0 || PendingRuntimeError() != 0;
}

// Reads any of the three numeric kinds as a long. An index without an element gives 0, which
// cannot be told from a stored 0.
int32_t GetNumericArrayElement(const LangValue& array, int32_t i) {
  const char* at = ArrayElementAddress(array, i);
  if (!at) return 0;
  switch (array.tag) {
    case kLangRealArray: {
      double d;
      std::memcpy(&d, at, 8);
      return TruncateRealToLong(d);
    }
    case kLangIntegerArray: {
      int16_t w;
      std::memcpy(&w, at, 2);
      return w;
    }
    case kLangLongArray: {
      int32_t l;
      std::memcpy(&l, at, 4);
      return l;
    }
    default: return 0;
  }
}

void SetNumericArrayElement(LangValue& array, int32_t i, int32_t value) {
  char* at = ArrayElementAddress(array, i);
  if (!at) return;
  switch (array.tag) {
    case kLangRealArray: {
      double d = value;
      std::memcpy(at, &d, 8);
      return;
    }
    case kLangIntegerArray: {
      int16_t w = int16_t(value);
      std::memcpy(at, &w, 2);
      return;
    }
    case kLangLongArray: std::memcpy(at, &value, 4); return;
    default: return;
  }
}

// Ends the sequence begun by PrepareNumericArrayParameter. After a memory error the array is
// dropped and reported instead of stored. In either case work must not be used again.
void StoreNumericArrayParameter(CommandCall& call, int16_t n, LangValue& work) {
  if (LastMemError != 0) {
    int16_t error = LastMemError;
    DisposeValue(work);
    ReportError(kMessageArrayMemory, error);
    return;
  }
  StoreValueInParameterVariable(call, n, work);
  if (n >= 1 && n <= call.paramCount && ParamReference(call, int16_t(n - 1))->element != -1) DisposeValue(work);
  MakeUndefined(work);
}

bool ReadLongListParameter(CommandCall& call, int16_t n, std::vector<int32_t>* list) {
  LangValue array;
  const int32_t count = FetchNumericArrayParameter(call, n, &array);
  // The count alone is not enough, because FetchNumericArrayParameter also accepts real arrays.
  const bool taken = count >= 0 && (array.tag == kLangIntegerArray || array.tag == kLangLongArray);
  if (taken) {
    // Cleared only once the kind is accepted, which keeps the caller's list intact on false. The
    // list may be empty afterwards, with true answered, for an array of no elements.
    list->clear();
    list->reserve(size_t(count));
    for (int32_t i = 1; i <= count; ++i) list->push_back(GetNumericArrayElement(array, i));
  }
  return taken;
}

bool StoreLongListInArrayParameter(CommandCall& call, int16_t n, const std::vector<int32_t>& list) {
  if (PendingRuntimeError() != 0 || n < 1 || n > call.paramCount || !ParamIsReference(call, int16_t(n - 1)))
    return false;
  const ValueReference* block = ParamReference(call, int16_t(n - 1));
  LangValue work;
  UseBlock(*block);
  GetVariableOrElement(block->name, work, block->frame);
  // Noted before DeclareArray gives work a kind.
  const bool undefined = work.tag == kLangUndefined;
  if (!undefined && !IsRealIntegerOrLongArray(work.tag)) {
    if (block->element != -1 && !IsLangArrayType(work.tag)) DisposeValue(work);
    return false;
  }
  const uint8_t tag = undefined ? uint8_t(kLangLongArray) : work.tag;
  // The size is checked before it is narrowed to the 32-bit count that DeclareArray takes.
  if (list.size() > size_t(INT32_MAX) || !DeclareArray(work, tag, int32_t(list.size()), true, 0, true)) return false;
  work.array.current = 0;
  if (LastMemError != 0 || PendingRuntimeError() != 0) return false;
  // The list counts from 0 and the array from 1, so list[0] goes into element 1.
  for (size_t i = 0; i < list.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), list[i]);
  StoreNumericArrayParameter(call, n, work);
  return PendingRuntimeError() == 0;
}

void RunCodeParameter(CommandCall& call, int16_t n, bool statement, LangValue* result) {
  // All three slots must lie within the call: with n = 2 the call needs at least 4 parameters. The
  // first two are read below.
  if (n < 1 || n + 2 > call.paramCount) return;
  TbHandle line = reinterpret_cast<TbHandle>(call.params[n - 1]);
  // This slot carries the position in the pointer itself; it is a number and must not be
  // dereferenced.
  const int16_t position = int16_t(reinterpret_cast<intptr_t>(call.params[n]));
  if (!line) return;
  EvalCursor cursor;
  InitCursor(cursor, line, call.callerCall);
  // A negative position leaves the cursor where InitCursor put it.
  if (position >= 0) cursor.position = position;
  if (statement) ExecuteStatement(cursor);
  else EvaluateExpression(*result, cursor);
}

void SetOK(bool ok) {
  // The flag is set first, because SetOKVariable is given no value of its own.
  CurrentLanguageTask()->okFlag = ok ? 1 : 0;
  SetOKVariable();
}

TbTypeCode TypeOfFourCharacters(const unsigned char* text) {
  if (text[0] < 4) return 0;
  // "TEXT" gives 0x54455854. Characters after the fourth are ignored.
  return TbTypeCode(text[1]) << 24 | TbTypeCode(text[2]) << 16 | TbTypeCode(text[3]) << 8 | text[4];
}

// A missing parameter or a reference reads as an empty text and so gives 0.
TbTypeCode GetTypeParam(const CommandCall& call, int16_t n) {
  unsigned char text[256];
  GetParamText(call, n, text);
  return TypeOfFourCharacters(text);
}

void SetDocumentVariable(const unsigned char* text) {
  // The leading byte is the length, 8. The literal is split because a hexadecimal escape runs on
  // over hex digits and would swallow the D.
  static const unsigned char kDocument[] = "\x08" "DOCUMENT";
  LangValue v;
  GetNamedVariable(kScopeProcess, kDocument, v, 0);
  // A fixed string is kept so that its capacity goes on applying; any other kind is released and
  // becomes a text.
  if (v.tag != kLangFixedString) {
    DisposeValue(v);
    v.tag = kLangText;
  }
  SetValueText(text, v);
  SetNamedVariable(kScopeProcess, kDocument, v, 0);
}

namespace {

// The field list that directly holds a subtable field whose subtable is `list`, searched depth first
// below d; the depth is bounded, as a damaged structure may loop.
TbHandle SubtableParentBelow(TbHandle d, TbHandle list, int depth) {
  // Depth starts at 0, so the list given and up to 16 levels below it are searched.
  if (!d || depth > 16) return nullptr;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    if (FieldType(d, f) != kFieldSubtable) continue;
    TbHandle sub = DescriptorSubtable(d, f);
    // Handles are compared by identity, and the answer is the list that holds the field, not the
    // subtable itself. The test precedes the descent, so a direct child is found without searching
    // inside it.
    if (sub == list) return d;
    if (TbHandle found = SubtableParentBelow(sub, list, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

TbHandle FindSubtableParent(TbHandle fieldList, TbHandle subtable) { return SubtableParentBelow(fieldList, subtable, 0); }

TbHandle FindSubtableOwner(TbHandle subtable) {
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t)
    if (TbHandle parent = FindSubtableParent(TableDescriptor(t), subtable)) return parent;
  return nullptr;
}

// For a subtable inside a subtable of table 3, the first step climbs to the outer subtable, the
// second to the table's own list, and the third finds that list and answers 3. The step limit ends
// the climb if the structure loops.
int16_t GetTableOfFieldList(TbHandle fieldList) {
  TbHandle h = fieldList;
  for (int steps = 0; h && steps < 32; ++steps) {
    for (int16_t t = 1; t <= DescriptorTableCount(); ++t)
      if (TableDescriptor(t) == h) return t;
    h = FindSubtableOwner(h);
  }
  return 0;
}

void AppendLongToHandle(TbHandle h, const int32_t* value) {
  int32_t size = TbGetHandleSize(h);
  // On failure nothing is appended and the caller is not told. The handle is dereferenced only
  // after the resize, which may move its block.
  if (SetMemHandleSize(h, size + 4) != 0) return;
  std::memcpy(*h + size, value, 4);
}

// The list is a run of 4 byte entries with a 16-bit key first. Only the first entry with the key
// is removed; a null list or an absent key changes nothing.
void RemoveKeyedEntry(TbHandle list, int16_t key) {
  if (!list) return;
  int32_t size = TbGetHandleSize(list);
  for (int32_t at = 0; at + 4 <= size; at += 4) {
    int16_t k;
    std::memcpy(&k, *list + at, 2);
    if (k != key) continue;
    // The tail moves down before the handle shrinks, or the last entry would be lost. In a 12 byte
    // list with the key at 4, the 4 bytes at 8 move to 4 and the size becomes 8. memmove is needed
    // because the ranges overlap when several entries follow.
    std::memmove(*list + at, *list + at + 4, size_t(size - at - 4));
    SetMemHandleSize(list, size - 4);
    return;
  }
}

// Reads the same entries as RemoveKeyedEntry; the value is the byte after the key. The first match
// wins, and *value is left untouched when there is none.
bool FindKeyedEntry(TbHandle list, int16_t key, uint8_t* value) {
  if (!list) return false;
  int32_t size = TbGetHandleSize(list);
  // The bound requires a whole entry, so stray bytes at the end of the handle are not read.
  for (int32_t at = 0; at + 4 <= size; at += 4) {
    int16_t k;
    std::memcpy(&k, *list + at, 2);
    if (k == key) {
      *value = uint8_t((*list)[at + 2]);
      return true;
    }
  }
  return false;
}
