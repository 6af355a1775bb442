// Elements move as the bytes of their layout: handles of texts, pictures and rows move with them and
// stay owned by the array; slots a move leaves behind are cleared so that a resize frees nothing twice.
// Booleans are bits and move one by one.
#include "language/commands/ArrayElementCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/VariableRef.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VEngine.h"

namespace {

enum : int16_t {
  kCmdInsertElement = 227,
  kCmdDeleteElement = 228,
};

constexpr int16_t kMessageArrayMemory = 62;

bool IsArrayTag(uint8_t tag) { return tag >= kLang2DArray && tag <= kLangBooleanArray; }

// Rows of a two-dimensional array: stored values of their own arrays.
bool ResizeRows(LangValue& array, int32_t count) {
  // Shrinking disposes the lost rows while the block still holds them; growing fills the new slots
  // with undefined values, so that stray bytes are not read as a row. The count changes only after
  // the block has its new size, so a failed growth leaves the array as it was.
  const int32_t old = array.array.count;
  for (int32_t i = count + 1; i <= old; ++i) {
    LangValue row;
    ReadStoredValue(ArrayElementAddress(array, i), row);
    DisposeValue(row);
    WriteStoredValue(LangValue(), ArrayElementAddress(array, i));
  }
  const int64_t bytes = int64_t(count + 1) * kStoredValueSize;
  if (bytes > INT32_MAX) return false;
  TbSetHandleSize(array.array.handle, int32_t(bytes));
  if (TbGetHandleSize(array.array.handle) != bytes) return false;
  array.array.count = count;
  for (int32_t i = old + 1; i <= count; ++i) WriteStoredValue(LangValue(), ArrayElementAddress(array, i));
  return true;
}

bool Resize(LangValue& array, int32_t count) {
  if (array.tag == kLang2DArray) return array.array.handle && ResizeRows(array, count);
  return VEngine::ResizeArray(array, count);
}

int16_t Insert(LangValue& array, int32_t count, int32_t position) {
  // A position past the end appends. Inserting 2 at 3 into 5 elements resizes to 7, moves elements
  // 3 to 5 up to 5 to 7 and clears 3 and 4.
  const int32_t total = array.array.count;
  if (position > total) position = total + 1;
  if (!Resize(array, total + count)) {
    ReportError(kMessageArrayMemory, kTbMemFullErr);
    return kMessageArrayMemory;
  }
  if (array.tag == kLangBooleanArray) {
    // Runs from the last element down; upwards, a copy could overwrite an element not yet moved.
    for (int32_t i = total; i >= position; --i) SetBooleanElement(array, i + count, GetBooleanElement(array, i));
    for (int32_t i = position; i < position + count; ++i) SetBooleanElement(array, i, false);
    return 0;
  }
  const int32_t size = array.tag == kLang2DArray ? kStoredValueSize : ArrayElementSize(array);
  // Both addresses are taken after the resize, which can move the block.
  char* from = ArrayElementAddress(array, position);
  char* to = ArrayElementAddress(array, position + count);
  if (!from || !to) return 0;
  std::memmove(to, from, size_t(total + 1 - position) * size);
  // The gap still holds bytes of the moved elements; clearing it leaves each handle in one slot
  // only.
  std::memset(from, 0, size_t(count) * size);
  if (array.tag == kLang2DArray)
    for (int32_t i = position; i < position + count; ++i) WriteStoredValue(LangValue(), ArrayElementAddress(array, i));
  return 0;
}

int16_t Delete(LangValue& array, int32_t count, int32_t position) {
  const int32_t total = array.array.count;
  if (position > total) return kErrorElementOutOfRange;
  // Cuts the count to what is there: 9 from position 4 of 5 becomes 2.
  if (count > total + 1 - position) count = total + 1 - position;
  if (array.tag != kLang2DArray) {
    VEngine::DeleteArrayElements(array, position, count);
    return 0;
  }
  for (int32_t i = position; i < position + count; ++i) {
    LangValue row;
    ReadStoredValue(ArrayElementAddress(array, i), row);
    DisposeValue(row);
  }
  char* at = ArrayElementAddress(array, position);
  if (position + count <= total)
    std::memmove(at, ArrayElementAddress(array, position + count), size_t(total + 1 - position - count) * kStoredValueSize);
  // The last slots still hold copies of rows moved down, and ResizeRows disposes whatever rows it
  // cuts off; blanked first, they give it nothing to free. Deleting 2 at 2 from 5 moves rows 4 and
  // 5 to 2 and 3, then blanks 4 and 5.
  for (int32_t i = total + 1 - count; i <= total; ++i) WriteStoredValue(LangValue(), ArrayElementAddress(array, i));
  ResizeRows(array, total - count);
  return 0;
}

void CmdInsertOrDeleteArrayElements(CommandCall& call) {
  if (call.paramCount < 2 || !call.params[0] || !ParamIsReference(call, 0)) {
    RaiseCommandError(kErrorNotAnArray, call);
    return;
  }
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, 0), ref);
  LangValue array;
  GetReferencedVariable(ref, array);
  if (!IsArrayTag(array.tag)) {
    RaiseCommandError(kErrorNotAnArray, call);
    return;
  }
  const LangValue* position = ParamValueAt(call, 2);
  const LangValue* count = call.paramCount >= 3 ? ParamValueAt(call, 3) : nullptr;
  int32_t n = count ? ValueToLong(*count) : 1;
  if (n < 0) n = 0;
  // Without a position, -1 is passed and nothing happens; without a count, one element is meant.
  const int16_t r = InsertOrDeleteArrayElements(array, n, call.command == kCmdInsertElement,
                                                position ? ValueToLong(*position) : -1);
  SetReferencedVariable(ref, array);
  if (r != 0) RaiseCommandError(r, call);
}

}  // namespace

int16_t InsertOrDeleteArrayElements(LangValue& array, int32_t count, bool insert, int32_t position) {
  // A negative position, a count of 0 or less and a pending error all give 0 here, with the array
  // untouched. Position 0 is let through.
  if (PendingRuntimeError() != 0 || position < 0 || count <= 0 || !IsArrayTag(array.tag)) return 0;
  return insert ? Insert(array, count, position) : Delete(array, count, position);
}

int16_t DeleteParamArrayElements(LangValue& array, int32_t count, bool insert, const VariableRef& token, int32_t first) {
  if (!IsArrayTag(array.tag)) return 0;
  // Deleting from an empty array is skipped, since position 1 is past its 0 elements and would
  // give kErrorElementOutOfRange. An error is returned, not raised, and the array is stored back
  // in either case.
  const int16_t r = insert || array.array.count > 0 ? InsertOrDeleteArrayElements(array, count, insert, first) : 0;
  SetReferencedVariable(token, array);
  return r;
}

void RegisterArrayElementCommands() {
  RegisterCommandRoutine(kCmdInsertElement, CmdInsertOrDeleteArrayElements);
  RegisterCommandRoutine(kCmdDeleteElement, CmdInsertOrDeleteArrayElements);
}
