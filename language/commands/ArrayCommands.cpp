// The array declarations and the sort of several arrays by several keys. Methods run interpreted
// here: a declaration of another kind discards the old contents instead of refusing them.
#include "language/commands/ArrayCommands.h"

#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/PointerValues.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdDeclareStringArray = 218,
  kCmdDeclareRealArray = 219,
  kCmdDeclareIntegerArray = 220,
  kCmdDeclareLongArray = 221,
  kCmdDeclareTextArray = 222,
  kCmdDeclareBooleanArray = 223,
  kCmdDeclareDateArray = 224,
  kCmdDeclarePictureArray = 279,
  kCmdDeclarePointerArray = 280,
  kCmdSortArraysTogether = 718,
};

enum : int16_t {
  kErrorOrderNotNumeric = 73,
  kErrorCountsDiffer = 74,
  kErrorPointsToNothing = 75,
  kErrorNotArray = 76,
  kErrorBadDirection = 78,
  kMessageArrayMemory = 62,
  kMessageSortFailure = 68,
};

constexpr uint8_t kOperatorLess = 4;
constexpr uint8_t kOperatorGreater = 5;

// The kind DeclareArray takes for each command: a string array through the fixed-string kind, so
// that a new length lays the elements out afresh.
int16_t DeclaredKind(int16_t command) {
  switch (command) {
    case kCmdDeclareStringArray: return kLangFixedString;
    case kCmdDeclareRealArray: return kLangRealArray;
    case kCmdDeclareIntegerArray: return kLangIntegerArray;
    case kCmdDeclareLongArray: return kLangLongArray;
    case kCmdDeclareTextArray: return kLangTextArray;
    case kCmdDeclareBooleanArray: return kLangBooleanArray;
    case kCmdDeclareDateArray: return kLangDateArray;
    case kCmdDeclarePictureArray: return kLangPictureArray;
    default: return kLangPointerArray;
  }
}

// The tag a value bears once declared: kLangFixedString is only the kind asked for, the finished
// value being a kLangStringArray, so comparing the tag with the raw kind would remake string
// arrays every time.
uint8_t ArrayTagOf(int16_t kind) { return kind == kLangFixedString ? kLangStringArray : uint8_t(kind); }

// Whether the value must be made afresh rather than resized: another kind, or strings of another
// length.
bool NeedsRemaking(const LangValue& value, int16_t kind, int16_t capacity) {
  if (value.tag != ArrayTagOf(kind)) return true;
  return value.tag == kLangStringArray && ArrayElementSize(value) != StringElementSizeFor(capacity);
}

// Makes the value an array of the kind with elements 0 to count, keeping what fits; false when
// memory failed (reported) and the value is then undefined.
bool ResizeArrayValue(int16_t kind, LangValue& value, int32_t count, int16_t capacity) {
  // Decided once, before the disposal changes the value; DeclareArray gets the same answer, so it
  // starts afresh exactly when the old contents are gone.
  const bool remake = NeedsRemaking(value, kind, capacity);
  if (remake) DisposeValue(value);
  if (DeclareArray(value, kind, count, false, capacity, remake)) return true;
  DisposeValue(value);
  return false;
}

// The two-dimensional form: count + 1 rows, each an array of the kind with rowLength elements.
bool ResizeRows(int16_t kind, LangValue& value, int32_t count, int32_t rowLength, int16_t capacity) {
  if (value.tag != kLang2DArray) {
    DisposeValue(value);
    value.tag = kLang2DArray;
    value.array = LangArrayPayload{-1, nullptr, 0};
  }
  // Rows are counted from the block's size, not from the stored count, and element 0 is included:
  // a count of 3 means 4 slots.
  const int32_t oldRows = value.array.handle ? ElementsInBlock(value, kStoredValueSize) : 0;
  // Each row owns its own array, so the rows beyond the new count are disposed before the block
  // shrinks over them; going from 5 to 3, oldRows is 6 and rows 4 and 5 go.
  for (int32_t i = count + 1; i < oldRows; ++i) {
    LangValue row;
    ReadStoredValue(*value.array.handle + int64_t(i) * kStoredValueSize, row);
    DisposeValue(row);
  }
  const int64_t bytes = int64_t(count + 1) * kStoredValueSize;
  if (!value.array.handle) {
    value.array.handle = NewMemHandle(int32_t(bytes));
  } else {
    TbSetHandleSize(value.array.handle, int32_t(bytes));
    if (TbGetHandleSize(value.array.handle) != bytes) {
      DisposeMemHandle(value.array.handle);
      value.array.handle = nullptr;
    }
  }
  if (!value.array.handle) {
    ReportError(kMessageArrayMemory, LastMemError ? LastMemError : kTbMemFullErr);
    value = LangValue();
    return false;
  }
  // New slots hold stray bytes until an undefined value is written; the loop below reads every
  // slot as a value and could take those bytes for a handle. Old rows keep theirs, to be resized
  // with their contents.
  for (int32_t i = oldRows < 0 ? 0 : oldRows; i <= count; ++i) {
    LangValue undefined;
    WriteStoredValue(undefined, *value.array.handle + int64_t(i) * kStoredValueSize);
  }
  value.array.count = count;
  for (int32_t i = 0; i <= count; ++i) {
    LangValue row;
    ReadStoredValue(*value.array.handle + int64_t(i) * kStoredValueSize, row);
    if (!ResizeArrayValue(kind, row, rowLength, capacity)) {
      // The failed row is disposed and undefined by now; storing that back keeps the block from
      // still naming its freed handle when the whole value is disposed.
      WriteStoredValue(row, *value.array.handle + int64_t(i) * kStoredValueSize);
      DisposeValue(value);
      return false;
    }
    WriteStoredValue(row, *value.array.handle + int64_t(i) * kStoredValueSize);
  }
  return true;
}

// Reads the variable's value, reshapes it in one or two dimensions and stores it back. The
// parameters are the variable, the count and an optional row length, with the element length ahead
// of them for strings. ParamValueAt counts parameters from 1, ParamReference and ParamIsReference
// from 0, hence the n - 1.
void CmdDeclareArray(CommandCall& call) {
  const int16_t kind = DeclaredKind(call.command);
  int16_t n = 1;
  int16_t capacity = 0;
  if (call.command == kCmdDeclareStringArray) {
    const LangValue* length = ParamValueAt(call, 1);
    int32_t l = length ? ValueToLong(*length) : 0;
    capacity = int16_t(l < 1 ? 1 : l > 255 ? 255 : l);
    n = 2;
  }
  if (n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1)) ||
      ParamReference(call, int16_t(n - 1))->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  const LangValue* countValue = ParamValueAt(call, int16_t(n + 1));
  const int32_t count = countValue ? ValueToLong(*countValue) : 0;
  // A negative count leaves the variable as it was; 0 is a valid count and makes an array with
  // element 0 alone.
  if (count < 0) return;
  // -1 stands for one dimension, so a negative row length is treated like none, while 0 makes rows
  // holding just their element 0.
  int32_t rowLength = -1;
  if (const LangValue* row = ParamValueAt(call, int16_t(n + 2))) rowLength = ValueToLong(*row);
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, int16_t(n - 1)), ref);
  LangValue value;
  GetReferencedVariable(ref, value);
  if (rowLength < 0) ResizeArrayValue(kind, value, count, capacity);
  else ResizeRows(kind, value, count, rowLength, capacity);
  // Stored even after a failure: the old contents are disposed by then, and the variable must take
  // the undefined value instead of keeping their handle.
  SetReferencedVariable(ref, value);
}

// The array a pointer element designates, read by its variable; error 75 or 76 when it is none.
bool ArrayOfPointer(CommandCall& call, const PointerRecord& pointer, LangValue& array) {
  if (pointer.kind != kPointerKindVariable || pointer.name[0] == 0) {
    RaiseCommandError(kErrorNotArray, call);
    return false;
  }
  VariableRef ref;
  std::memcpy(ref.name, pointer.name, sizeof ref.name);
  ref.scope = pointer.scope;
  ref.callLevel = pointer.level;
  GetReferencedVariable(ref, array);
  if (array.tag >= kLang2DArray && array.tag <= kLangBooleanArray) return true;
  RaiseCommandError(array.tag == kLangUndefined ? kErrorPointsToNothing : kErrorNotArray, call);
  return false;
}

// Reads an element of the order array as a sort direction; the caller has checked that the array
// is real, integer or long. An index outside the block gives 0.
int32_t NumericElement(const LangValue& array, int32_t i) {
  if (i < 0 || i >= ElementsInBlock(array, ArrayElementSize(array))) return 0;
  const char* at = ArrayElementAddress(array, i);
  if (!at) return 0;
  if (array.tag == kLangRealArray) {
    double d;
    std::memcpy(&d, at, 8);
    // Only exactly 1, -1 and 0 pass; any other real becomes 2, which the caller rejects with error
    // 78. A plain cast would turn 0.5 into 0 and accept it.
    return d == 1 ? 1 : d == -1 ? -1 : d == 0 ? 0 : 2;
  }
  if (array.tag == kLangIntegerArray) {
    int16_t s;
    std::memcpy(&s, at, 2);
    return s;
  }
  int32_t l;
  std::memcpy(&l, at, 4);
  return l;
}

// Collects the arrays and the keys from one of two parameter forms, then hands both to a single
// SortArrays call. An array of pointers as first parameter comes with a numeric array of
// directions; otherwise the parameters are the arrays themselves, each key followed by its sign.
// The parameter checks all come before the sort, so an error they raise moves no element.
void CmdSortArraysTogether(CommandCall& call) {
  if (call.paramCount < 1) {
    RaiseCommandError(kErrorNotAnArray, call);
    return;
  }
  std::vector<LangValue> arrays;
  std::vector<ArraySortKey> keys;
  const LangValue* first = ParamValueAt(call, 1);
  VariableRef firstRef;
  LangValue firstValue;
  if (!first && ParamIsReference(call, 0) && ParamReference(call, 0)->kind == kReferenceVariable) {
    MakeVariableRef(*ParamReference(call, 0), firstRef);
    // Element -1 asks for the whole array, whatever element the parameter named.
    firstRef.element = -1;
    GetReferencedVariable(firstRef, firstValue);
    first = &firstValue;
  }
  if (first && first->tag == kLangPointerArray) {
    LangValue order;
    VariableRef orderRef;
    if (call.paramCount >= 2 && ParamIsReference(call, 1) && ParamReference(call, 1)->kind == kReferenceVariable) {
      MakeVariableRef(*ParamReference(call, 1), orderRef);
      orderRef.element = -1;
      GetReferencedVariable(orderRef, order);
    } else if (const LangValue* v = ParamValueAt(call, 2)) {
      order = *v;
    }
    if (order.tag != kLangRealArray && order.tag != kLangIntegerArray && order.tag != kLangLongArray) {
      RaiseCommandError(kErrorOrderNotNumeric, call);
      return;
    }
    if (order.array.count != first->array.count) {
      RaiseCommandError(kErrorCountsDiffer, call);
      return;
    }
    const int32_t pointers = ElementsInBlock(*first, kPointerRecordSize);
    for (int32_t k = 1; k <= first->array.count && k < pointers; ++k) {
      PointerRecord pointer;
      std::memcpy(&pointer, ArrayElementAddress(*first, k), sizeof pointer);
      LangValue array;
      if (!ArrayOfPointer(call, pointer, array)) return;
      const int32_t direction = NumericElement(order, k);
      if (direction < -1 || direction > 1) {
        RaiseCommandError(kErrorBadDirection, call);
        return;
      }
      // A key names its array by position, so it is added before the array. Directions 1, 0, -1
      // give the keys {0,1} and {2,0}: the second array is passed to the sort without being a key.
      if (direction != 0) keys.push_back({int16_t(arrays.size()), int16_t(direction > 0 ? 1 : 0)});
      arrays.push_back(array);
    }
  } else {
    for (int16_t n = 1; n <= call.paramCount; ++n) {
      if (IsSignParameter(call, n)) {
        const uint8_t op = SignOperator(call, n);
        // A sign belongs to the array just before it, so one that comes first is refused. A, >, B,
        // <, C gives the keys {0,1} and {1,0}, and C has no key.
        if ((op != kOperatorGreater && op != kOperatorLess) || arrays.empty()) {
          RaiseCommandError(kErrorBadDirection, call);
          return;
        }
        keys.push_back({int16_t(arrays.size() - 1), int16_t(op == kOperatorGreater ? 1 : 0)});
        continue;
      }
      LangValue array;
      if (n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1)) &&
          ParamReference(call, int16_t(n - 1))->kind == kReferenceVariable) {
        VariableRef ref;
        MakeVariableRef(*ParamReference(call, int16_t(n - 1)), ref);
        ref.element = -1;
        GetReferencedVariable(ref, array);
      }
      // A parameter that is no variable leaves the array undefined, and this test turns it away
      // with the same error 76.
      if (array.tag < kLang2DArray || array.tag > kLangBooleanArray) {
        RaiseCommandError(kErrorNotArray, call);
        return;
      }
      if (!arrays.empty() && array.array.count != arrays[0].array.count) {
        RaiseCommandError(kErrorCountsDiffer, call);
        return;
      }
      arrays.push_back(array);
    }
    if (keys.empty()) {
      RaiseCommandError(kErrorBadDirection, call);
      return;
    }
  }
  // With pointers, directions all 0 or an empty pointer array end here quietly, while the list
  // form has raised 78 above.
  if (arrays.empty() || keys.empty()) return;
  TbHandle stored = NewMemHandle(int32_t(arrays.size()) * kStoredValueSize);
  if (!stored) return;
  for (size_t i = 0; i < arrays.size(); ++i) WriteStoredValue(arrays[i], *stored + i * kStoredValueSize);
  ArraySortRequest request;
  request.arrayCount = int16_t(arrays.size());
  request.arrays = stored;
  request.keyCount = int16_t(keys.size());
  request.keys = keys.data();
  if (int16_t error = SortArrays(request)) ReportError(kMessageSortFailure, error);
  DisposeMemHandle(stored);
}

}  // namespace

void RegisterArrayCommands() {
  for (int16_t c : {kCmdDeclareStringArray, kCmdDeclareRealArray, kCmdDeclareIntegerArray, kCmdDeclareLongArray,
                    kCmdDeclareTextArray, kCmdDeclareBooleanArray, kCmdDeclareDateArray, kCmdDeclarePictureArray,
                    kCmdDeclarePointerArray})
    RegisterCommandRoutine(c, CmdDeclareArray);
  RegisterCommandRoutine(kCmdSortArraysTogether, CmdSortArraysTogether);
}
