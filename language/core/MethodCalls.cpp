// A project method runs with a block of values: slot 0 its result ($0), then its parameters, each
// the value of an expression of the call. A plug-in routine takes one block per parameter in the
// form its kind gives; kind 3 is a real held as an 8-byte double in a 10-byte block, for the
// argument, for what is written back and for a result alike (the original wrote a double and read
// an extended real back).
#include "language/core/MethodCalls.h"

#include <cstring>
#include <vector>

#include "language/core/CompiledLines.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/OperandApplication.h"
#include "language/core/NumberResults.h"
#include "language/core/PluginServices.h"
#include "language/core/References.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

constexpr int32_t kSlotSize = int32_t(sizeof(LangValue));
// A picture or blob result whose area carries this marker is read as an empty handle, whatever its
// bytes hold.
constexpr uint8_t kNoResultMarker = 2;

// Plug-in parameter kinds.
enum : uint8_t {
  kPluginShort = 1,
  kPluginLong = 2,
  kPluginReal = 3,
  kPluginString = 4,
  kPluginText = 5,
  kPluginDate = 6,
  kPluginPicture = 9,
  kPluginValue = 10,
  kPluginPointer = 11,
  kPluginLong8 = 12,
  kPluginExtended = 13,
  kPluginDouble = 14,
  kPluginValue15 = 15,
  kPluginBlob = 16,
  kPluginTime = 17,
  kPluginValue19 = 19,
};

// Folds kinds that share a form into one, so the code that sizes, fills and writes back a
// parameter sees a single number for them. Kind 20, for instance, is handled from here on as a
// short. CallPlugin applies this to parameter kinds; the result kind is used as declared.
uint8_t NormalKind(uint8_t kind) {
  switch (kind) {
    case 18: return kPluginDouble;
    case 19: return kPluginValue15;
    case 20: return kPluginShort;
    default: return kind;
  }
}

// These kinds hand the plug-in the bytes of a whole LangValue, so the block shares the value's
// handles, and the value read back may be of another type.
bool IsValueKind(uint8_t kind) { return kind == kPluginValue || kind == kPluginValue15 || kind == kPluginValue19; }

// The size must cover what FillBlock and ValueOfBlock copy for the kind, since Put and Get do not
// check it. Kinds 7 and 8 have no block and reach the plug-in as a null pointer; a kind not listed
// gets four zero bytes.
int32_t BlockSize(uint8_t kind) {
  switch (kind) {
    case kPluginShort: return 2;
    case kPluginLong:
    case kPluginTime: return 4;
    case kPluginReal:
    case kPluginExtended:
    case kPluginDouble: return 10;
    case kPluginString: return 256;
    case kPluginText: return int32_t(sizeof(LangTextPayload));
    case kPluginDate: return 6;
    case 7:
    case 8: return 0;
    case kPluginPicture:
    case kPluginBlob: return int32_t(sizeof(TbHandle));
    case kPluginValue:
    case kPluginValue15:
    case kPluginValue19: return kSlotSize;
    case kPluginPointer: return kPointerRecordSize;
    case kPluginLong8: return 8;
    default: return 4;
  }
}

// One argument across the whole call: its block, and where to write it back. named is set when the
// argument is a variable that takes the value back, and element is -1 for the whole variable
// rather than one element. The block is raw bytes, so destroying it frees no handle inside; after
// the argument is read, exactly one of WriteBack and ReleaseBlock must deal with it.
struct PluginArgument {
  uint8_t kind = 0;
  std::vector<uint8_t> block;
  bool named = false;
  unsigned char name[32] = {0};
  uint8_t scope = kScopeProcess;
  int32_t element = -1;
  int32_t level = 0;
};

// Copies bytes rather than casting, so the block needs no alignment for T; it must already be at
// least as long as T.
template <typename T>
void Put(std::vector<uint8_t>& b, const T& v) {
  std::memcpy(b.data(), &v, sizeof v);
}

template <typename T>
T Get(const std::vector<uint8_t>& b) {
  T v;
  std::memcpy(&v, b.data(), sizeof v);
  return v;
}

// A value that is not a number counts as 0.
double NumberOf(const LangValue& v) { return IsNumberKind(v.tag) ? ValueToReal(v) : 0.0; }

// Converts an evaluated argument into the kind's form. The block arrives zeroed, so a date, time,
// picture or blob parameter given another type simply stays zero. Handles that move into the block
// are taken out of value, because ReadArgument disposes of value straight afterwards.
void FillBlock(PluginArgument& a, LangValue& value) {
  std::vector<uint8_t>& b = a.block;
  switch (a.kind) {
    case kPluginShort: {
      int16_t n = 0;
      // A long or a time keeps only its low 16 bits: 70000 arrives as 4464.
      if (value.tag == kLangReal) n = TruncateRealToWord(value.real);
      else if (value.tag == kLangLong || value.tag == kLangTime) n = int16_t(uint16_t(uint32_t(value.longValue)));
      else if (value.tag == kLangLong8) n = Long8ToShort(&value.long8);
      else if (value.tag == kLangBoolean) n = value.boolean ? 1 : 0;
      Put(b, n);
      break;
    }
    case kPluginLong: {
      int32_t n = value.tag == kLangReal ? TruncateRealToLong(value.real) : IsNumberKind(value.tag) ? ValueToLong(value) : 0;
      Put(b, n);
      break;
    }
    case kPluginReal:
    case kPluginDouble: Put(b, NumberOf(value)); break;
    case kPluginExtended: DoubleToMacExtended(NumberOf(value), b.data()); break;
    case kPluginLong8: {
      int64_t n = value.tag == kLangLong8 ? value.long8 : value.tag == kLangReal ? RealToLong8(&value.real)
                  : IsNumberKind(value.tag)                   ? LongToLong8(ValueToLong(value))
                                                              : 0;
      Put(b, n);
      break;
    }
    case kPluginString: {
      unsigned char text[256] = {0};
      GetValueText255(value, text);
      std::memcpy(b.data(), text, sizeof text);
      break;
    }
    case kPluginText: {
      LangTextPayload t{0, nullptr};
      // The handle changes owner: with the value emptied and marked undefined, the caller's
      // DisposeValue cannot free the text the plug-in is about to use.
      if (value.tag == kLangText) {
        t.length = value.text.length;
        t.handle = value.text.handle;
        value.text.handle = nullptr;
        value.tag = kLangUndefined;
      } else if (value.tag == kLangFixedString) {
        LangValue text;
        SetValueText(value.fixed.string, text);
        t = text.text;
      } else {
        // Any other type becomes an empty text with a real, zero-length handle rather than a null
        // one, if memory allows.
        t.handle = NewMemHandle(0);
      }
      Put(b, t);
      break;
    }
    case kPluginDate:
      if (value.tag == kLangDate) Put(b, value.date);
      break;
    case kPluginPicture:
    case kPluginBlob:
      // Type and kind must match, picture to picture and blob to blob; otherwise the block keeps a
      // null handle and value keeps its own.
      if ((value.tag == kLangPicture && a.kind == kPluginPicture) || (value.tag == kLangBlob && a.kind == kPluginBlob)) {
        Put(b, value.sized.handle);
        value.sized.handle = nullptr;
        value.tag = kLangUndefined;
      }
      break;
    case kPluginPointer:
      // The record is copied out of its handle, which value still owns. A null handle, or one too
      // short for a full record, is treated like a wrong type and gives an empty record with
      // element -1.
      if (value.tag == kLangPointer && value.pointer && TbGetHandleSize(value.pointer) >= kPointerRecordSize) {
        std::memcpy(b.data(), *value.pointer, kPointerRecordSize);
      } else {
        PointerRecord empty{};
        empty.element = -1;
        std::memcpy(b.data(), &empty, sizeof empty);
      }
      break;
    case kPluginTime:
      if (value.tag == kLangTime) Put(b, value.longValue);
      break;
    default: break;
  }
}

// A real, and the reals of a real array, turned into the extended form of older plug-ins, and back.
void RealsToExtended(LangValue& v) {
  if (v.tag == kLangReal) {
    // Copied out first, because the extended form is written over the value's own bytes.
    double x = v.real;
    DoubleToMacExtended(x, v.bytes);
  } else if (v.tag == kLangRealArray && v.array.handle) {
    TbHandle block = v.array.handle;
    // On failure the array keeps its doubles and its original handle, which RealsFromExtended
    // later recognises as unconverted.
    if (DoublesHandleToExtended(&block) == 0) v.array.handle = block;
  }
}

// Undoes RealsToExtended after the call. originalArray is the handle the variable held before; an
// array still on that handle was never converted and is left alone. Otherwise the extended copy is
// released once doubles are made from it, and so is the original, whose place the new handle takes
// when WriteBack stores the value.
void RealsFromExtended(LangValue& v, TbHandle originalArray) {
  if (v.tag == kLangReal) {
    double x;
    MacExtendedToDouble(v.bytes, &x);
    v.real = x;
  } else if (v.tag == kLangRealArray && v.array.handle && v.array.handle != originalArray) {
    TbHandle extended = v.array.handle;
    TbHandle doubles = extended;
    if (ExtendedHandleToDoubles(&doubles) == 0) {
      DisposeMemHandle(extended);
      v.array.handle = doubles;
    }
    if (originalArray) DisposeMemHandle(originalArray);
  }
}

// Reads one argument into its block and notes whether it can be written back. Value kinds parse a
// variable reference, which may name an element; other kinds evaluate an expression and count as
// named only when it is a bare variable.
void ReadArgument(EvalCursor& cursor, PluginArgument& a) {
  a.block.assign(size_t(BlockSize(a.kind)), 0);
  if (IsValueKind(a.kind)) {
    unsigned char name[32];
    int32_t level = 0;
    ParseVariableReference(cursor, name, &level);
    LanguageTask* task = CurrentLanguageTask();
    LangValue value;
    if (name[0] != 0) {
      a.named = true;
      std::memcpy(a.name, name, sizeof a.name);
      // The parse leaves scope and element in the task, which later arguments share, so they are
      // copied now for the write-back after the call.
      a.scope = task->refScope;
      a.element = task->refElement;
      a.level = level;
      // The element context has to be set before the read, as it is before the write in WriteBack.
      SetElementContext(a.scope, a.element, -1);
      GetVariableOrElement(a.name, value, a.level);
      if (a.kind == kPluginValue) RealsToExtended(value);
      // Takes the token after the reference and sets the end flags by hand, since this path runs
      // no EvaluateExpression; CallPlugin looks at endedByClose to stop reading arguments.
      const uint8_t* after = NextToken(cursor);
      cursor.endedBySeparator = after[0] == kTokenSeparator;
      cursor.endedByClose = after[0] == kTokenClose;
    } else {
      // An argument that names no variable is evaluated only to get past it. Its value is dropped
      // and the plug-in receives a fresh LangValue.
      LangValue dropped;
      EvaluateExpression(dropped, cursor);
      DisposeValue(dropped);
    }
    std::memcpy(a.block.data(), static_cast<const void*>(&value), sizeof value);
    return;
  }
  // Looks ahead to tell a bare variable from a longer expression, then rewinds so that evaluation
  // starts at the same token. A variable directly followed by a separator or the closing
  // parenthesis is named; one followed by an operator is not.
  int16_t start = cursor.position;
  const uint8_t* t = NextToken(cursor);
  if (IsVariableToken(t[0])) {
    uint8_t after = PeekToken(cursor)[0];
    if (after == kTokenSeparator || after == kTokenClose) {
      a.named = true;
      TokenName(t, a.name);
      a.scope = ScopeOfVariableToken(t[0]);
    }
  }
  cursor.position = start;
  LangValue value;
  EvaluateExpression(value, cursor);
  FillBlock(a, value);
  // Releases what FillBlock did not move into the block.
  DisposeValue(value);
}

// The value a block stands for after the call, by the kind's write-back form.
void ValueOfBlock(const PluginArgument& a, LangValue& value) {
  const std::vector<uint8_t>& b = a.block;
  switch (a.kind) {
    // A short comes back as a long, so the variable written may change type.
    case kPluginShort: value.tag = kLangLong; value.longValue = Get<int16_t>(b); return;
    case kPluginLong: value.tag = kLangLong; value.longValue = Get<int32_t>(b); return;
    case kPluginReal:
    case kPluginDouble: value.tag = kLangReal; value.real = Get<double>(b); return;
    case kPluginExtended: value.tag = kLangReal; MacExtendedToDouble(b.data(), &value.real); return;
    case kPluginLong8: value.tag = kLangLong8; value.long8 = Get<int64_t>(b); return;
    case kPluginString: SetValueText(b.data(), value); return;
    case kPluginText: {
      // The handle is not duplicated: from here value owns the text and the block must not be
      // released as well. Pictures and blobs work the same way.
      LangTextPayload t = Get<LangTextPayload>(b);
      value.tag = kLangText;
      value.text = t;
      return;
    }
    case kPluginDate: value.tag = kLangDate; value.date = Get<LangDatePayload>(b); return;
    case kPluginPicture:
    case kPluginBlob: {
      TbHandle h = Get<TbHandle>(b);
      value.tag = a.kind == kPluginPicture ? kLangPicture : kLangBlob;
      // Measured after the call, so a handle the plug-in has resized gives its new length.
      value.sized = LangSizedPayload{h ? TbGetHandleSize(h) : 0, h};
      return;
    }
    case kPluginPointer: {
      // The block holds only a copy of the record, so the pointer value needs a handle of its own;
      // it is null when memory is short.
      TbHandle h = NewMemHandle(kPointerRecordSize);
      if (h) std::memcpy(*h, b.data(), kPointerRecordSize);
      value.tag = kLangPointer;
      value.pointer = h;
      return;
    }
    case kPluginTime: value.tag = kLangTime; value.longValue = Get<int32_t>(b); return;
    default: value.tag = kLangUndefined; return;
  }
}

// What a block still owns when it is not written back.
void ReleaseBlock(PluginArgument& a) {
  if (IsValueKind(a.kind)) {
    LangValue v;
    std::memcpy(static_cast<void*>(&v), a.block.data(), sizeof v);
    // The value of a whole named variable still belongs to that variable and must not be freed
    // here. One read from an element, or made for an argument that named nothing, belongs to the
    // block.
    if (a.element != -1 || !a.named) DisposeValue(v);
    return;
  }
  // Among the remaining kinds, these are the ones whose block carries a handle to free; a
  // pointer's block is a plain record.
  if (a.kind == kPluginText || a.kind == kPluginPicture || a.kind == kPluginBlob) {
    LangValue v;
    ValueOfBlock(a, v);
    DisposeValue(v);
  }
}

// Stores what the plug-in left in the block back into the argument's variable, and uses up the
// block. originalArray is the real array handle noted before the call, or null.
void WriteBack(PluginArgument& a, TbHandle originalArray) {
  if (IsValueKind(a.kind)) {
    LangValue v;
    std::memcpy(static_cast<void*>(&v), a.block.data(), sizeof v);
    // The variable must get doubles again, so the conversion comes before the store.
    if (a.kind == kPluginValue) RealsFromExtended(v, originalArray);
    SetElementContext(a.scope, a.element, -1);
    SetVariableOrElement(a.name, v, a.level);
    // As in ReleaseBlock, an element's value is separate from the array and is released once
    // stored, while a whole variable keeps the handles just given to it.
    if (a.element != -1) DisposeValue(v);
    return;
  }
  LangValue value;
  ValueOfBlock(a, value);
  // The old value is released before the new one is set. If the store fails, nobody has taken the
  // new value, so it is released here.
  LangValue old;
  GetNamedVariable(a.scope, a.name, old, 0);
  DisposeValue(old);
  if (!SetVariableValue(nullptr, a.scope, a.name, value)) DisposeValue(value);
}

// Turns the area the routine wrote into the call's value, reading it by the declared result kind.
// Handles pass to result without being copied.
void ResultOf(uint8_t kind, LangValue& area, LangValue& result) {
  const uint8_t* p = area.bytes;
  switch (kind) {
    case 1:
    // Both whole-number kinds are read as four bytes and become a real, so 7 is returned as 7.0,
    // whereas ValueOfBlock gives a written-back argument as a long.
    case 2: {
      int32_t n;
      std::memcpy(&n, p, 4);
      result.tag = kLangReal;
      result.real = n;
      return;
    }
    case kPluginReal:
    case kPluginDouble: {
      double x;
      std::memcpy(&x, p, 8);
      result.tag = kLangReal;
      result.real = x;
      return;
    }
    case kPluginExtended: result.tag = kLangReal; MacExtendedToDouble(p, &result.real); return;
    case kPluginString: {
      unsigned char text[256];
      // The first byte is the length, so only that many bytes and the length itself are copied.
      std::memcpy(text, p, size_t(p[0]) + 1);
      SetValueText(text, result);
      return;
    }
    case kPluginText:
      result.tag = kLangText;
      std::memcpy(&result.text, p, sizeof result.text);
      return;
    case kPluginDate: result.tag = kLangDate; std::memcpy(&result.date, p, 6); return;
    case kPluginPicture:
    case kPluginBlob: {
      TbHandle h;
      std::memcpy(&h, p, sizeof h);
      if (area.marker == kNoResultMarker) h = nullptr;
      result.tag = kind == kPluginPicture ? kLangPicture : kLangBlob;
      result.sized = LangSizedPayload{h ? TbGetHandleSize(h) : 0, h};
      return;
    }
    case kPluginLong8: result.tag = kLangLong8; std::memcpy(&result.long8, p, 8); return;
    case kPluginTime: result.tag = kLangTime; std::memcpy(&result.longValue, p, 4); return;
    default: result.tag = kLangUndefined; return;
  }
}

// The shared road of the two plug-in calls; result null for a procedure.
void CallPlugin(EvalCursor& cursor, const uint8_t* token, LangValue* result) {
  int16_t routine = FindPluginRoutine(token, true);
  const PluginServices& plugins = Installed<PluginServices>();
  const PluginRoutineEntry* entry = routine ? plugins.routineAt(routine) : nullptr;
  if (!entry) {
    RaiseEvalError(&cursor, kErrorUnknownPlugin);
    return;
  }
  // A routine with a result cannot be a statement, nor one without a result an operand. Both are
  // refused before an argument is evaluated, so there is nothing to release.
  if (result && entry->resultKind == 0) {
    RaiseEvalError(&cursor, kErrorPluginNoResult);
    return;
  }
  if (!result && entry->resultKind != 0) {
    RaiseEvalError(&cursor, kErrorPluginHasResult);
    return;
  }
  // Holds the count between 0 and 36: -1 becomes 0 and 40 becomes 36.
  int16_t count = entry->paramCount < 0 ? 0 : entry->paramCount > 36 ? 36 : entry->paramCount;
  std::vector<PluginArgument> arguments(static_cast<size_t>(count));
  std::vector<TbHandle> originalArrays(static_cast<size_t>(count), nullptr);
  // Each parameter gets a zeroed block of its size in advance, because the call may give fewer
  // arguments than declared. With three parameters and one argument, the other two arrive as
  // zeros.
  for (int16_t i = 0; i < count; ++i) {
    arguments[size_t(i)].kind = NormalKind(entry->paramKinds[i]);
    arguments[size_t(i)].block.assign(size_t(BlockSize(arguments[size_t(i)].kind)), 0);
  }
  if (PeekToken(cursor)[0] == kTokenOpen) {
    NextToken(cursor);
    for (int16_t i = 0; i < count && PendingRuntimeError() == 0; ++i) {
      ReadArgument(cursor, arguments[size_t(i)]);
      // For a whole real array, the variable's own handle is noted here, since ReadArgument may
      // have put an extended copy in the block. WriteBack needs it to tell the two apart and
      // release the right one.
      if (IsValueKind(arguments[size_t(i)].kind) && arguments[size_t(i)].named && arguments[size_t(i)].element == -1) {
        LangValue whole;
        GetNamedVariable(arguments[size_t(i)].scope, arguments[size_t(i)].name, whole, arguments[size_t(i)].level);
        if (whole.tag == kLangRealArray) originalArrays[size_t(i)] = whole.array.handle;
      }
      if (cursor.endedByClose) break;
    }
  }
  // Kept so that the caller can be made the current call again once the plug-in returns.
  MethodCall* caller = cursor.call;
  if (PendingRuntimeError() == 0) {
    Installed<MethodDebuggerServices>().closePendingWindow();
    std::vector<void*> blocks(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) blocks[size_t(i)] = arguments[size_t(i)].block.empty() ? nullptr : arguments[size_t(i)].block.data();
    LangValue area;
    // Cleared so that a routine that writes no result yields zero or an empty handle rather than
    // stray bytes.
    std::memset(area.bytes, 0, sizeof area.bytes);
    plugins.callPluginEntry(routine, blocks.data(), count, area.bytes);
    CurrentLanguageTask()->currentCall = caller;
    if (result) ResultOf(entry->resultKind, area, *result);
    for (int16_t i = 0; i < count; ++i) {
      // Each block is used up once, either by storing it in its variable or by releasing it.
      if (arguments[size_t(i)].named) WriteBack(arguments[size_t(i)], originalArrays[size_t(i)]);
      else ReleaseBlock(arguments[size_t(i)]);
    }
    return;
  }
  // After an error the routine is not called and no variable is written; only what the blocks own
  // is released.
  for (PluginArgument& a : arguments) ReleaseBlock(a);
}

// The values of the parameters in parentheses after a method name.
TbHandle ParameterBlock(EvalCursor& cursor, int16_t* count) {
  std::vector<LangValue> values;
  if (PeekToken(cursor)[0] == kTokenOpen) {
    NextToken(cursor);
    // Empty parentheses count as no parameters; without this check an expression would be
    // expected.
    if (PeekToken(cursor)[0] == kTokenClose) {
      NextToken(cursor);
    } else {
      do {
        values.emplace_back();
        // The reference to the last value stays good during nested calls, because this vector is
        // local and grows only between evaluations.
        EvaluateExpression(values.back(), cursor);
      } while (cursor.endedBySeparator && PendingRuntimeError() == 0);
    }
  }
  *count = int16_t(values.size());
  // Made even after an error, so the values already evaluated have an owner: CallLentProjectMethod
  // skips the run but still releases them with the block.
  return NewParameterBlock(values.data(), *count);
}

// Blocks of few parameters are kept for the next call: a block is made and released at every call,
// and a recursion holds one for each level it is deep. Each count's blocks are a stack, so taking
// and giving back look at one place however deep the recursion. A block is the language's own: the
// callee reads and writes its slots in place and hands it to nobody, so no one locks or resizes it
// and it goes back as it was made, unmeasured.
KeptBlocks* Kept() { return CurrentLanguageCoreState().callPools.blocks; }

// One slot more than the parameters, for $0: three parameters take four slots.
int32_t BlockBytes(int16_t count) { return (int32_t(count) + 1) * kSlotSize; }

// A kept block still holds the bytes of its last call, so the caller must set up slot 0 and write
// each parameter slot. Returns null when no block is kept and memory is short.
TbHandle TakeBlock(int16_t count) {
  if (count >= 0 && count < kKeptBlockCounts && Kept()[count].count > 0) {
    KeptBlocks& kept = Kept()[count];
    return kept.blocks[--kept.count];
  }
  return NewMemHandle(BlockBytes(count));
}

// count must be the number the block was taken for, since nothing measures it. A block for one
// parameter filed under three would later be written past its end. When that count's stack is full
// the block is disposed of.
void GiveBackBlock(TbHandle block, int16_t count) {
  if (count >= 0 && count < kKeptBlockCounts && Kept()[count].count < kKeptBlocksPerCount) {
    KeptBlocks& kept = Kept()[count];
    kept.blocks[kept.count++] = block;
    return;
  }
  DisposeMemHandle(block);
}

}  // namespace

TbHandle NewParameterBlock(LangValue* values, int16_t count) {
  TbHandle block = TakeBlock(count);
  if (!block) {
    // The values were handed over with the call, so they are released here even though no block
    // was made.
    for (int16_t i = 0; i < count; ++i) DisposeValue(values[i]);
    return nullptr;
  }
  // Gives $0 a fresh value, so a method that sets no result does not return the last call's.
  new (*block) LangValue;
  for (int16_t i = 0; i < count; ++i) {
    values[i].marker = 0;
    // Parameter 1 is values[0] and goes to slot 1, one slot size into the block.
    MoveValue(values[i], *reinterpret_cast<LangValue*>(*block + int64_t(i + 1) * kSlotSize));
  }
  return block;
}

// Each slot written as NewParameterBlock moves a new value of the number into it (the stored form's
// bytes after the number cleared, no marker).
TbHandle NewParameterBlockOfNumbers(const CompiledNumber* numbers, int16_t count) {
  TbHandle block = TakeBlock(count);
  // Unlike NewParameterBlock there is nothing to release on failure, as plain numbers own no
  // handles.
  if (!block) return nullptr;
  LangValue* slots = new (*block) LangValue;
  for (int16_t i = 0; i < count; ++i) {
    LangValue& slot = slots[i + 1];
    const CompiledNumber& n = numbers[i];
    slot.tag = n.tag;
    slot.marker = 0;
    // Cleared before the number is written, because a long or a boolean covers only part of the
    // bytes a kept block still holds.
    std::memset(slot.bytes, 0, size_t(kStoredValueSize - 2));
    if (n.tag == kLangLong) slot.longValue = n.longValue;
    else if (n.tag == kLangReal) slot.real = n.real;
    else slot.boolean = n.boolean;
  }
  return block;
}

void RunProjectMethodCall(MethodCall* caller, LentCode& code, TbHandle params, int16_t count, LangValue& result) {
  CallLentProjectMethod(caller, code, params, count, result, CurrentLanguageTask(), [&](int16_t n, TbHandle block) {
    // A caller with a form context passes it on along with its event, so the callee works on the
    // same form. This runs only if the block was made and no error is pending;
    // CallLentProjectMethod gives back the block and the code in either case.
    if (caller && caller->formContext) {
      RunObjectMethod(code.code, code.lineCount, caller->formContext, caller->formEvent, n, block, code.methodNumber,
                      code.lines);
    } else {
      RunLentMethodCode(caller, code, n, block);
    }
  });
}

void TakeBackParameterBlock(TbHandle params, int16_t count, LangValue& result) {
  // Starts at 1 because slot 0 is moved to the result, not released. The block goes back last,
  // since $0 lies in it until the move.
  for (int16_t i = 1; i <= count; ++i) DisposeValue(*reinterpret_cast<LangValue*>(*params + int64_t(i) * kSlotSize));
  MoveValue(*reinterpret_cast<LangValue*>(*params), result);
  result.marker = 0;
  GiveBackBlock(params, count);
}

void CallProjectMethod(EvalCursor& cursor, const unsigned char* name, LangValue& result) {
  LoadMethodNameList();
  result.tag = kLangUndefined;
  // Positions count from 1, so 0 means the name was not found.
  int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, false);
  if (position == 0) {
    RaiseEvalError(&cursor, kErrorUnknownMethod);
    return;
  }
  // Borrowed before the parameters are evaluated and given back inside RunProjectMethodCall. A
  // return added between the two would leave the code on loan.
  LentCode code = BorrowMethodCode(ProjectMethodNumberAt(position));
  int16_t count = 0;
  TbHandle params = ParameterBlock(cursor, &count);
  RunProjectMethodCall(cursor.call, code, params, count, result);
}

void CallPluginRoutine(EvalCursor& cursor, const uint8_t* token, LangValue& result) {
  // Set first, so that a call ending in an error leaves a defined, empty operand.
  result.tag = kLangUndefined;
  CallPlugin(cursor, token, &result);
}

// The null result tells CallPlugin that this is a statement, so a routine that returns a value is
// refused.
void CallPluginProcedure(EvalCursor& cursor, const uint8_t* token) { CallPlugin(cursor, token, nullptr); }
