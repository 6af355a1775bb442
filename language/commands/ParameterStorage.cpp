// Methods run interpreted here: a variable of any kind takes a picture or a BLOB, as the
// interpreter does; the compiled-mode refusals never apply.
#include "language/commands/ParameterStorage.h"

#include <cstring>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/FieldReferences.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A text payload keeps its length in 16 signed bits, so the limit must stay below 32768.
constexpr int32_t kTextHandleLimit = 32000;

// Parameters count from 1, but the reference helpers count from 0, hence n - 1. Null covers a
// number out of range, an absent parameter and one passed by value.
const ValueReference* ReferenceAt(const CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return nullptr;
  return ParamReference(call, int16_t(n - 1));
}

uint8_t ArrayKindFor(uint8_t kind) { return kind == kHandleKindPicture ? kLangPictureArray : kLangBlobArray; }
uint8_t FieldTypeFor(uint8_t kind) { return kind == kHandleKindPicture ? kFieldPicture : kFieldBlob; }

void Release(TbHandle handle) {
  if (handle) DisposeMemHandle(handle);
}

// The element slot of a picture or BLOB array, null (error 53 raised) outside its elements.
TbHandle* HandleElement(CommandCall& call, const LangValue& array, int32_t element) {
  // Element 0 and element count are both valid: an array with count 3 accepts 0 to 3. The second
  // test also refuses an element that the array's block is too short to hold.
  if (element < 0 || element > array.array.count ||
      element >= ElementsInBlock(array, int32_t(sizeof(TbHandle)))) {
    RaiseCommandError(kErrorElementOutOfRange, call);
    return nullptr;
  }
  return reinterpret_cast<TbHandle*>(ArrayElementAddress(array, element));
}

// Element -1 names the variable as a whole, so fetching through this reference gives the array
// itself rather than one element.
void WholeVariableRef(const ValueReference& block, VariableRef& ref) {
  MakeVariableRef(block, ref);
  ref.element = -1;
}

// The handle is shared, not copied, so the code that builds the value must still decide who
// releases it.
LangValue HandleValue(TbHandle handle, uint8_t kind) {
  LangValue v;
  v.tag = kind;
  v.sized = LangSizedPayload{handle ? TbGetHandleSize(handle) : 0, handle};
  return v;
}

// Writes the value into the slot or the variable of a non-field parameter; the value's handles
// belong to the target afterwards.
void StoreScalar(CommandCall& call, int16_t n, LangValue& value, void (*named)(const VariableRef&, LangValue&)) {
  // Scalars are not written to fields: the value is disposed and nothing is stored or raised.
  // named is reached only for variables, so a caller that knows it has a method parameter may pass
  // null.
  const ValueReference* block = ReferenceAt(call, n);
  if (!block || block->kind == kReferenceField) {
    DisposeValue(value);
    return;
  }
  if (block->kind == kReferenceParameter) {
    // The sign of the parameter number is dropped, so -2 and 2 both reach slot 2.
    LangValue* slot = RunningCallSlot(call, block->parameter < 0 ? -block->parameter : block->parameter);
    if (!slot) {
      DisposeValue(value);
      return;
    }
    // The old contents are disposed through the scratch value before the slot is overwritten.
    // Afterwards scratch is blanked by assignment and not disposed, because the slot now owns the
    // new handles.
    LangValue& scratch = CommandState().scratchValue;
    CopyValueRecord(*slot, scratch);
    DisposeValue(scratch);
    // The marker belongs to the slot, not to the value, and has to survive the replacement.
    const uint8_t marker = slot->marker;
    scratch = value;
    scratch.marker = marker;
    CopyValueRecord(scratch, *slot);
    scratch = LangValue();
    return;
  }
  VariableRef ref;
  MakeVariableRef(*block, ref);
  named(ref, value);
}

}  // namespace

LangValue* RunningCallSlot(const CommandCall& call, int32_t n) {
  MethodCall* c = call.callerCall;
  if (!c || !c->params || c->paramCount < 0 || n < 1 || n > c->paramCount) return nullptr;
  // Slot n lies n records past the block's start, so $2 needs a block of at least three records.
  // The pointer returned goes straight into that block and must not be kept once the block may be
  // resized.
  if (int64_t(n + 1) * int64_t(sizeof(LangValue)) > TbGetHandleSize(c->params)) return nullptr;
  return reinterpret_cast<LangValue*>(*c->params) + n;
}

uint8_t FieldTypeOfReference(const ValueReference& field) {
  TbHandle d = DescriptorOf(field.field.table);
  int16_t number = field.field.field;
  // With a path, the reference's own field number leads to the subtable and the last path entry is
  // the field within it: field 4 with path {2} gives the type of field 2 in the subtable of field
  // 4.
  if (d && field.field.pathLength > 0) {
    d = DescriptorSubtable(d, field.field.field);
    number = field.field.path[field.field.pathLength - 1];
  }
  return d ? FieldType(d, number) : kLangUndefined;
}

void SetHandleParameter(CommandCall& call, int16_t n, TbHandle handle, uint8_t kind) {
  const ValueReference* block = ReferenceAt(call, n);
  if (!block) {
    Release(handle);
    return;
  }
  if (block->kind == kReferenceField) {
    // The type is checked before anything is written; a picture offered to a BLOB field is
    // released and raises error 64.
    if (FieldTypeOfReference(*block) != FieldTypeFor(kind)) {
      Release(handle);
      RaiseCommandError(kErrorParameterKind, call);
      return;
    }
    // The field keeps a copy of the bytes.
    SetFieldReferenceValue(*block, HandleValue(handle, kind));
    Release(handle);
    return;
  }
  if (block->kind == kReferenceParameter) {
    LangValue value = HandleValue(handle, kind);
    StoreScalar(call, n, value, nullptr);
    return;
  }
  VariableRef ref;
  // The whole variable is fetched first, since only its tag tells whether the element is a handle
  // slot that can be replaced in place.
  WholeVariableRef(*block, ref);
  LangValue& scratch = CommandState().scratchValue;
  GetReferencedVariable(ref, scratch);
  if (block->element != -1 && scratch.tag == ArrayKindFor(kind)) {
    TbHandle* element = HandleElement(call, scratch, block->element);
    if (!element) {
      Release(handle);
    } else {
      // The element's former handle has to be released before the slot is overwritten, as nothing
      // else here refers to it.
      Release(*element);
      *element = handle;
    }
    // Blanked without disposing: the fetched record still refers to the variable's own array.
    // Scratch is shared state, so every road that fills it leaves it empty.
    scratch = LangValue();
    return;
  }
  if (block->element != -1) {
    // An element of an array of another kind takes the value as the element would.
    scratch = LangValue();
    // Built again because WholeVariableRef replaced the element number with -1.
    MakeVariableRef(*block, ref);
    LangValue value = HandleValue(handle, kind);
    SetReferencedVariable(ref, value);
    return;
  }
  DisposeValue(scratch);
  scratch = HandleValue(handle, kind);
  SetReferencedVariable(ref, scratch);
  scratch = LangValue();
}

void ReplaceHandleParameter(CommandCall& call, int16_t n, TbHandle handle, uint8_t kind, LangValue& value) {
  const ValueReference* block = ReferenceAt(call, n);
  if (!block) return;
  if (block->kind == kReferenceField) {
    if (FieldTypeOfReference(*block) != FieldTypeFor(kind)) return;
    SetFieldReferenceValue(*block, HandleValue(handle, kind));
    return;
  }
  // For a method parameter or a variable, value takes on the new kind and handle before being
  // stored, so afterwards it names the same handle as the target. A field returns earlier and
  // leaves value as it was.
  value.tag = kind;
  value.sized = LangSizedPayload{handle ? TbGetHandleSize(handle) : 0, handle};
  if (block->kind == kReferenceParameter) {
    if (LangValue* slot = RunningCallSlot(call, block->parameter < 0 ? -block->parameter : block->parameter)) {
      // Copying the record overwrites the marker as well, so it is saved first and put back.
      const uint8_t marker = slot->marker;
      CopyValueRecord(value, *slot);
      slot->marker = marker;
    }
    return;
  }
  VariableRef ref;
  // The element number is kept here, so a reference to an array element replaces that element and
  // not the array.
  MakeVariableRef(*block, ref);
  SetReferencedVariable(ref, value);
}

TbHandle GetHandleParameter(CommandCall& call, int16_t n, uint8_t kind, LangValue& value) {
  value = LangValue();
  const ValueReference* block = ReferenceAt(call, n);
  if (!block) return nullptr;
  if (block->kind == kReferenceField) {
    // Unlike storing, reading a field of the wrong type raises no error; the result is null and
    // value stays empty.
    if (FieldTypeOfReference(*block) != FieldTypeFor(kind)) return nullptr;
    GetFieldReferenceValue(*block, value);
    return value.tag == kind ? value.sized.handle : nullptr;
  }
  if (block->kind == kReferenceParameter) {
    if (const LangValue* slot = RunningCallSlot(call, block->parameter < 0 ? -block->parameter : block->parameter))
      CopyValueRecord(*slot, value);
    return value.tag == kind ? value.sized.handle : nullptr;
  }
  VariableRef ref;
  WholeVariableRef(*block, ref);
  GetReferencedVariable(ref, value);
  if (block->element != -1) {
    // For an element, value holds the whole array while the handle returned is the element's own,
    // so the two must not be released separately. An element out of range gives null with error 53
    // raised.
    if (value.tag == ArrayKindFor(kind)) {
      TbHandle* element = HandleElement(call, value, block->element);
      return element ? *element : nullptr;
    }
    // An array of another kind holds no such handle: the result is null, but value is fetched
    // again to hold the single element.
    MakeVariableRef(*block, ref);
    value = LangValue();
    GetReferencedVariable(ref, value);
    return nullptr;
  }
  return value.tag == kind ? value.sized.handle : nullptr;
}

uint8_t GetParameterKind(CommandCall& call, int16_t n) {
  const ValueReference* block = ReferenceAt(call, n);
  if (!block) {
    // A parameter passed by value has no storage to look at, so the tag of the value itself
    // answers.
    const LangValue* v = ParamValueAt(call, n);
    return v ? v->tag : kLangUndefined;
  }
  if (block->kind == kReferenceField) return FieldTypeOfReference(*block);
  if (block->kind == kReferenceParameter) {
    const LangValue* slot = RunningCallSlot(call, block->parameter < 0 ? -block->parameter : block->parameter);
    return slot ? slot->tag : kLangUndefined;
  }
  VariableRef ref;
  MakeVariableRef(*block, ref);
  LangValue value;
  GetReferencedVariable(ref, value);
  // The tag is read before the fetched value is cleared.
  const uint8_t tag = value.tag;
  ClearFetchedValue(ref, value);
  return tag;
}

void SetParameterTextHandle(CommandCall& call, int16_t n, TbHandle text) {
  int32_t size = text ? TbGetHandleSize(text) : 0;
  // The caller's own handle is shortened, not just the copy: 40000 bytes become 32000.
  if (size > kTextHandleLimit) {
    TbSetHandleSize(text, kTextHandleLimit);
    size = kTextHandleLimit;
  }
  LangValue value;
  value.tag = kLangText;
  value.text = LangTextPayload{0, nullptr};
  if (size > 0) {
    // The target gets a copy and the handle passed in is not disposed here. If no memory is
    // available, an empty text is stored.
    if (TbHandle copy = NewMemHandleQuiet(size)) {
      std::memcpy(*copy, *text, size_t(size));
      value.text = LangTextPayload{int16_t(size), copy};
    }
  }
  // A variable is set from the handle and the value disposed afterwards; a method parameter's slot
  // keeps the handle instead.
  StoreScalar(call, n, value, [](const VariableRef& ref, LangValue& v) {
    SetReferencedVariableTextHandle(ref, v.text.handle);
    DisposeValue(v);
  });
}

void SetParameterText(CommandCall& call, int16_t n, const unsigned char* text) {
  const ValueReference* block = ReferenceAt(call, n);
  // Only variables and method parameters are handled; any other parameter is left alone without an
  // error.
  if (block && block->kind == kReferenceVariable) {
    VariableRef ref;
    MakeVariableRef(*block, ref);
    SetReferencedVariableText(ref, text);
    return;
  }
  if (block && block->kind == kReferenceParameter) {
    const LangValue* slot = RunningCallSlot(call, block->parameter < 0 ? -block->parameter : block->parameter);
    LangValue value;
    // A fixed string slot keeps its kind and capacity. With capacity 10, a 14-character text is
    // copied whole and its length byte then lowered to 10.
    if (slot && slot->tag == kLangFixedString) {
      value.tag = kLangFixedString;
      value.fixed.capacity = slot->fixed.capacity;
      std::memcpy(value.fixed.string, text, size_t(text[0]) + 1);
      if (value.fixed.string[0] > value.fixed.capacity) value.fixed.string[0] = uint8_t(value.fixed.capacity);
    } else {
      value.tag = kLangText;
      value.text = LangTextPayload{0, nullptr};
      if (text[0] > 0) {
        // The block holds the characters alone, without the length byte: a 5-character text takes
        // 5 bytes.
        if (TbHandle h = NewMemHandleQuiet(text[0])) {
          std::memcpy(*h, text + 1, text[0]);
          value.text = LangTextPayload{text[0], h};
        }
      }
    }
    StoreScalar(call, n, value, nullptr);
  }
}

void SetParameterBoolean(CommandCall& call, int16_t n, uint8_t on) {
  LangValue value;
  value.tag = kLangBoolean;
  // Any non-zero input is stored as 1.
  value.boolean = on ? 1 : 0;
  StoreScalar(call, n, value, [](const VariableRef& ref, LangValue& v) { SetReferencedVariableBoolean(ref, v.boolean); });
}

void SetParameterReal(CommandCall& call, int16_t n, double number) {
  LangValue value;
  // A method parameter's slot takes the new tag whatever kind it held before.
  value.tag = kLangReal;
  value.real = number;
  StoreScalar(call, n, value, [](const VariableRef& ref, LangValue& v) { SetReferencedVariableReal(ref, v.real); });
}

void SetParameterTime(CommandCall& call, int16_t n, int32_t seconds) {
  LangValue value;
  value.tag = kLangTime;
  value.longValue = seconds;
  StoreScalar(call, n, value,
              [](const VariableRef& ref, LangValue& v) { SetReferencedVariableTime(ref, v.longValue); });
}

void SetParameterDate(CommandCall& call, int16_t n, int16_t day, int16_t month, int16_t year) {
  LangValue value;
  value.tag = kLangDate;
  value.date = LangDatePayload{day, month, year};
  StoreScalar(call, n, value, [](const VariableRef& ref, LangValue& v) {
    SetReferencedVariableDate(ref, v.date.day, v.date.month, v.date.year);
  });
}

void SetParameterLong(CommandCall& call, int16_t n, int32_t number) {
  LangValue value;
  // The target's present kind decides: a long stays a long, while any other kind, undefined
  // included, receives a real. A double holds every 32-bit integer exactly, so nothing is lost.
  if (GetParameterKind(call, n) == kLangLong) {
    value.tag = kLangLong;
    value.longValue = number;
  } else {
    value.tag = kLangReal;
    value.real = number;
  }
  StoreScalar(call, n, value, [](const VariableRef& ref, LangValue& v) {
    // The tag chosen above selects the matching setter, since v holds only one of the two
    // payloads.
    if (v.tag == kLangLong) SetReferencedVariableLong(ref, v.longValue);
    else SetReferencedVariableReal(ref, v.real);
  });
}
