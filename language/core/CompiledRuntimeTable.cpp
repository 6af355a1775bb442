// CompiledRuntimeTable: the routines of the runtime table that work on texts, fixed strings,
// pointers, dates, pictures and BLOBs, the command calls, the checks and the report of compiled
// errors. Checks that only the range-checking setting asks for are made when the running compiled
// call has it on; the routines touch only the records they are given.
#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>

#include "language/core/ArrayValues.h"
#include "language/core/BinaryOperators.h"
#include "language/core/CommandDispatch.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/CompiledRuntime.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbDebug.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A value's handle is read and written by value: inside the packed value its address is misaligned.
TbHandle Disposed(TbHandle h) {
  // The address taken is that of the local copy, so the caller must store the returned handle back
  // into its record.
  DisposeMemHandleRef(&h);
  return h;
}

bool RangeChecking() {
  const CompiledContext* env = CurrentCompiledContext();
  // With no compiled call running on the process the checks count as off.
  return env && env->rangeChecking;
}

void Stop() {
  // This only raises a flag. The routine that calls it goes on and returns normally, so it must
  // still hand back a usable result.
  if (CompiledContext* env = CurrentCompiledContext()) env->stop = 1;
}

// The running method's name and line, for the message.
void Report(int16_t code) {
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  // Without a current call the line is 0, which ReportCompiledError leaves out of the message.
  ReportCompiledError(code, nullptr, call ? call->lineNumber : int16_t(0));
}
// The negated code marks a warning: Warn(4) passes -4, so message 4 is shown and no runtime error
// becomes pending.
void Warn(int16_t warning) { Report(int16_t(-warning)); }
// Control returns to the caller after the report, so callers such as RtCheckIndex still supply a
// substitute value.
void Fail(int16_t error) {
  if (error == kCompiledErrorIndex || error == kCompiledErrorCount) TbSysBeep(10);
  Report(error);
  Stop();
}

// Characters of either kind of string record.
struct Chars {
  // Points straight into the record or its handle's block, without a terminating zero. It must not
  // be used after that block is resized or disposed of.
  const char* data;
  int32_t length;
};
Chars TextChars(const LangValue* v) {
  // A null handle or a length of zero or less reads as the empty text, with null data that callers
  // must test for.
  if (!v->text.handle || v->text.length <= 0) return {nullptr, 0};
  return {*v->text.handle, v->text.length};
}
Chars FixedChars(const LangValue* v) {
  // Byte 0 is the length and the characters start at byte 1.
  return {reinterpret_cast<const char*>(v->fixed.string + 1), v->fixed.string[0]};
}
int32_t Capacity(const LangValue* fixed) {
  // The clamp keeps each length derived from the capacity within the single length byte.
  return std::clamp<int32_t>(fixed->fixed.capacity, 0, 255);
}

// The text result takes left then right, at most the longest text; the operands may be the result.
void JoinToText(Chars left, Chars right, LangValue* result) {
  // Only the right operand is cut: 20000 and 20000 characters give 32767, the whole left one and
  // 12767 of the right.
  const int32_t total = std::min<int32_t>(left.length + right.length, kMostTextLength);
  // The characters are gathered in a separate buffer before any handle is touched, because left or
  // right may point into the very block that is resized or disposed of below.
  std::string joined;
  joined.reserve(size_t(total));
  joined.append(left.data ? left.data : "", size_t(left.length));
  joined.append(right.data ? right.data : "", size_t(total - left.length));
  // The handle is reused only when the result is already a text; under another tag those bytes
  // mean something else.
  TbHandle own = result->tag == kLangText ? result->text.handle : nullptr;
  // An empty text is stored as a null handle with length 0, never as an empty block.
  if (total == 0) {
    if (own) DisposeMemHandle(own);
    own = nullptr;
  } else if (own) {
    // When memory runs out the result's record keeps its former length and handle.
    if (SetMemHandleSize(own, total) != 0) return;
  } else {
    own = NewMemHandle(total);
    if (!own) return;
  }
  if (total > 0) std::memcpy(*own, joined.data(), size_t(total));
  // A former value of another kind is released only once the new block exists. A former text is
  // not, since its handle has been reused.
  if (result->tag != kLangText) DisposeValue(*result);
  result->tag = kLangText;
  result->marker = kLangMarkerNone;
  result->text = LangTextPayload{int16_t(total), own};
}

// The fixed result takes left then right, cut at its capacity (warning 4 with range checking).
void JoinToFixed(Chars left, Chars right, LangValue* result) {
  // The capacity is read from the result, so it must already be a set-up fixed string.
  const int32_t capacity = Capacity(result);
  // Joined apart from the result, so that an operand may be the result itself.
  std::string joined(left.data ? left.data : "", size_t(left.length));
  joined.append(right.data ? right.data : "", size_t(right.length));
  if (int32_t(joined.size()) > capacity) {
    // With capacity 5, "abc" and "def" give "abcde". The cut is made whatever the setting; only
    // the warning depends on range checking.
    joined.resize(size_t(capacity));
    if (RangeChecking()) Warn(kCompiledWarningCut);
  }
  result->fixed.string[0] = uint8_t(joined.size());
  std::memcpy(result->fixed.string + 1, joined.data(), joined.size());
}

// A text record's characters replaced by the given ones (its handle resized in place).
void SetText(LangValue* text, Chars from) {
  JoinToText(from, Chars{nullptr, 0}, text);
}

void CopyBlock(TbHandle source, int32_t size, LangValue* target) {
  // A null source empties the target and releases its block.
  if (!source) {
    target->sized.handle = Disposed(target->sized.handle);
    target->sized.size = 0;
    return;
  }
  // A negative size asks for the whole block, for sources that carry a bare handle without a size.
  if (size < 0) size = TbGetHandleSize(source);
  TbHandle own = target->sized.handle;
  if (own) {
    if (SetMemHandleSize(own, size) != 0) return;
  } else {
    own = NewMemHandle(size);
    if (!own) return;
  }
  // Both handles are dereferenced only here, after the allocation, so no block address is held
  // across it.
  if (size > 0) std::memcpy(*own, *source, size_t(size));
  // The tag is not written: the target must already be a value of a kind that uses the sized
  // payload.
  target->sized = LangSizedPayload{size, own};
}

}  // namespace

// The context belongs to the language task, so each process has its own. The reference lets
// callers replace it as well as read it.
CompiledContext*& CurrentCompiledContext() { return CurrentLanguageTask()->compiledContext; }

void RequestCompiledAbort(int16_t processNumber) {
  LanguageTask* task = LanguageTaskOfProcess(processNumber);
  // Only a request is left here; CallCommandChecked picks it up after a command returns. A process
  // with no compiled call ignores it.
  if (task && task->compiledContext) task->compiledContext->abortRequest = 1;
}

void ReportCompiledError(int16_t code, const unsigned char* methodName, int16_t line) {
  // Set before the early return below, so the error is pending even when nothing is shown. Code 11
  // gives -20011.
  if (code > 0) PendingRuntimeError() = int16_t(-(20000 + code));
  if (ProcessBeingStopped()) return;
  unsigned char found[256] = {0};
  // An empty name counts as none. The buffer starts zeroed, so if it stays empty the message
  // simply has no name in front.
  if (!methodName || !methodName[0]) {
    int16_t at = 0;
    Installed<CompiledCodeServices>().runningMethod(found, &at);
    methodName = found;
  }
  std::string text;
  if (methodName && methodName[0]) text.append(reinterpret_cast<const char*>(methodName + 1), methodName[0]).append(": ");
  std::string message = TbIndText(kCompiledMessages, int16_t(code < 0 ? -code : code));
  if (message.empty()) message = "Compiled code message " + std::to_string(code < 0 ? -code : code);
  text += message;
  if (line > 0) text += " (line " + std::to_string(line) + ")";
  // The alert takes a string with a one-byte length, so the text is cut to 255 characters.
  if (text.size() > 255) text.resize(255);
  unsigned char shown[256];
  shown[0] = uint8_t(text.size());
  std::memcpy(shown + 1, text.data(), text.size());
  ShowAlertWithoutForm(shown);
}

// The sense is inverted: a true comparison gives 0, and 1 means the pointers differ.
int32_t RtPointersDiffer(const LangValue* a, const LangValue* b) { return ComparePointers(*a, *b) ? 0 : 1; }

void RtFixedToText(const LangValue* fixed, LangValue* text) { SetText(text, FixedChars(fixed)); }

void RtCopyText(const LangValue* source, LangValue* target) {
  if (source == target) return;
  SetText(target, TextChars(source));
}

void RtCopyFixed(const LangValue* source, LangValue* target) {
  if (source == target) return;
  JoinToFixed(FixedChars(source), Chars{nullptr, 0}, target);
}

void RtTextToFixed(const LangValue* text, LangValue* fixed) { JoinToFixed(TextChars(text), Chars{nullptr, 0}, fixed); }

void RtConcatFixedText(const LangValue* right, const LangValue* left, LangValue* result) {
  // The right operand arrives first, so the two are swapped back here into reading order; the
  // other joining routines do the same.
  JoinToText(FixedChars(left), TextChars(right), result);
}
void RtConcatTextFixed(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToText(TextChars(left), FixedChars(right), result);
}
void RtConcatFixeds(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToText(FixedChars(left), FixedChars(right), result);
}
void RtConcatTextsToFixed(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToFixed(TextChars(left), TextChars(right), result);
}
void RtConcatFixedTextToFixed(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToFixed(FixedChars(left), TextChars(right), result);
}
void RtConcatTextFixedToFixed(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToFixed(TextChars(left), FixedChars(right), result);
}
void RtConcatFixedsToFixed(const LangValue* right, const LangValue* left, LangValue* result) {
  JoinToFixed(FixedChars(left), FixedChars(right), result);
}

// Position 0 of a fixed string is its length byte.
void RtCharOfFixed(int32_t position, const LangValue* fixed, LangValue* result) {
  const int32_t length = fixed->fixed.string[0];
  // Position 0 is accepted and yields the length byte as a character: for "abc" it is the
  // character of code 3.
  if (position < 0 || position > length) {
    if (RangeChecking()) Warn(kCompiledWarningPosition);
    result->fixed.string[0] = 0;
    return;
  }
  // Read before the result's length byte is written, which would spoil position 0 if both records
  // were the same.
  const unsigned char c = fixed->fixed.string[position];
  result->fixed.string[0] = Capacity(result) >= 1 ? 1 : 0;
  result->fixed.string[1] = c;
}

void RtCharOfText(int32_t position, const LangValue* text, LangValue* result) {
  const Chars chars = TextChars(text);
  // Text has no length position: for "abc", 1 to 3 give a character, while 0 and 4 give an empty
  // string.
  if (position < 1 || position > chars.length) {
    if (RangeChecking()) Warn(kCompiledWarningPosition);
    result->fixed.string[0] = 0;
    return;
  }
  result->fixed.string[0] = Capacity(result) >= 1 ? 1 : 0;
  result->fixed.string[1] = uint8_t(chars.data[position - 1]);
}

// Multiplying unsigned makes an overflow wrap, where a signed one would be undefined: 65536 times
// 65536 gives 0.
int32_t RtMultiply(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

void RtStringToFixed(const unsigned char* string, LangValue* fixed) {
  JoinToFixed(Chars{reinterpret_cast<const char*>(string + 1), string[0]}, Chars{nullptr, 0}, fixed);
}

void RtFixedToString(const LangValue* fixed, unsigned char* buffer) {
  // The length byte is copied too, so the buffer may need up to 256 bytes.
  std::memcpy(buffer, fixed->fixed.string, size_t(fixed->fixed.string[0]) + 1);
}

void RtCopyPointer(const LangValue* source, LangValue* target) {
  if (source == target) return;
  if (!source->pointer) {
    target->pointer = Disposed(target->pointer);
    target->tag = kLangPointer;
    return;
  }
  // An existing pointer record is overwritten in place; a target of another kind first has its
  // value released.
  if (!target->pointer || target->tag != kLangPointer) {
    if (target->tag != kLangPointer) DisposeValue(*target);
    target->pointer = NewMemHandle(kPointerRecordSize);
    if (!target->pointer) return;
  }
  // The record is copied, not shared, so either value can be released without touching the other.
  std::memcpy(*target->pointer, *source->pointer, size_t(kPointerRecordSize));
  target->tag = kLangPointer;
}

void RtCompareDates(int16_t* result, const LangValue* a, const LangValue* b) {
  const LangDatePayload& x = a->date;
  const LangDatePayload& y = b->date;
  auto order = [](int16_t p, int16_t q) { return p < q ? -1 : p > q ? 1 : 0; };
  // The first differing part decides: 31 December 2023 against 1 January 2024 gives -1 on the year
  // alone.
  int r = order(x.year, y.year);
  if (r == 0) r = order(x.month, y.month);
  if (r == 0) r = order(x.day, y.day);
  *result = int16_t(r);
}

void RtCopyBlockValue(const LangValue* source, LangValue* target) {
  if (source == target) return;
  CopyBlock(source->sized.handle, source->sized.handle ? source->sized.size : 0, target);
}

void RtReleaseValue(LangValue* value) {
  // A compound marked as a reference is left whole: its handle is not disposed of and the record
  // is not reset.
  if (value->tag == kLangCompound && value->marker == kLangMarkerReference) return;
  DisposeValue(*value);
  *value = LangValue();
}

void RtAbort() {
  // An error already pending is kept, so the first cause is the one reported.
  if (PendingRuntimeError() == 0) PendingRuntimeError() = kErrorAbortedByCommand;
  Stop();
}

// Text positions are 1 to the length, fixed-string positions 0 to the length (0 its length byte).
void RtSetChar(int32_t position, const LangValue* source, LangValue* target) {
  const Chars from = source->tag == kLangFixedString ? FixedChars(source) : TextChars(source);
  // The warnings of this routine do not depend on range checking, and each leaves the target
  // unchanged.
  if (from.length == 0) return Warn(kCompiledWarningEmptyCharacter);
  if (target->tag == kLangFixedString) {
    if (position < 0 || position > target->fixed.string[0]) return Warn(kCompiledWarningPosition);
    if (position == 0) {
      // Writing position 0 sets the length from the character's code, held to the capacity: code
      // 200 with capacity 80 gives length 80.
      target->fixed.string[0] = uint8_t(std::min<int32_t>(uint8_t(from.data[0]), Capacity(target)));
      return;
    }
    target->fixed.string[position] = uint8_t(from.data[0]);
    return;
  }
  // A character can only replace an existing one; the position just after the end is refused, so a
  // text never grows here.
  if (target->tag != kLangText || position < 1 || position > target->text.length || !target->text.handle)
    return Warn(kCompiledWarningPosition);
  (*target->text.handle)[position - 1] = from.data[0];
}

void RtHandleToBlockValue(const LangValue* source, LangValue* target) {
  CopyBlock(source->compound, -1, target);
}

void RtMoveBlockHandle(LangValue* source, LangValue* target) {
  if (source == target) return;
  target->compound = Disposed(target->compound);
  target->compound = source->sized.handle;
  // The block now belongs to the target. Emptying the source keeps it from being released twice.
  source->sized = LangSizedPayload{0, nullptr};
}

void RtClearVariable(LangValue* variable) {
  // The variable keeps its tag and only its content is cleared, so a fixed string also keeps its
  // capacity.
  const uint8_t kind = variable->tag;
  switch (kind) {
    case kLangReal: variable->real = 0; break;
    case kLangText:
      variable->text.handle = Disposed(variable->text.handle);
      variable->text.length = 0;
      break;
    case kLangDate: variable->date = LangDatePayload{0, 0, 0}; break;
    case kLangBoolean: variable->boolean = 0; break;
    case kLangInteger: variable->integer = 0; break;
    case kLangLong:
    case kLangTime: variable->longValue = 0; break;
    case kLangPicture:
    case kLangBlob:
      variable->sized.handle = Disposed(variable->sized.handle);
      variable->sized.size = 0;
      break;
    case kLangPointer: variable->pointer = Disposed(variable->pointer); break;
    case kLangFixedString: variable->fixed.string[0] = 0; break;
    default:
      if (IsLangArrayType(kind)) {
        int16_t capacity = 0;
        // A string array's block begins with its two-byte string capacity. It must be read before
        // DeclareArray works on the variable, and is handed back to it.
        if (kind == kLangStringArray && variable->array.handle)
          std::memcpy(&capacity, *variable->array.handle, sizeof capacity);
        DeclareArray(*variable, kind, 0, true, capacity, true);
      }
      break;
  }
}

int32_t RtCheckIndex(int32_t index, int32_t bound, uint8_t kind) {
  // Index 0 is valid: with bound 10, 0 to 10 pass and 11 fails. The 0 returned on failure is thus
  // an index within bounds.
  if (kind != kLangUndefined && index >= 0 && index <= bound) return index;
  Fail(kCompiledErrorIndex);
  return 0;
}

uint32_t RtCheckCount(uint32_t requested, uint32_t limit) {
  if (requested >= 1 && requested <= limit) return requested;
  // A count of 0 asks for everything: with limit 5, 3 gives 3, 0 gives 5 and 6 fails. With limit 0
  // every count fails, 0 included.
  if (requested == 0 && limit != 0) return limit;
  Fail(kCompiledErrorCount);
  return 0;
}

// 1 when the method may run; otherwise the stack-full error is reported and it returns at once.
int32_t RtCheckStack(int32_t, int32_t amount) {
  LanguageTask* task = CurrentLanguageTask();
  // With range checking on, each entry into a method is also logged by number.
  if (RangeChecking() && task->currentCall) {
    const std::string entry = "compiled method " + std::to_string(task->currentCall->methodNumber);
    unsigned char logged[256];
    logged[0] = uint8_t(std::min<size_t>(entry.size(), 255));
    std::memcpy(logged + 1, entry.data(), logged[0]);
    TbDebugStr(logged);
  }
  // The amount is added to the stack left, so a negative one counts against the method. A larger
  // reserve in the task lowers what is required.
  if (LanguageStackLeft(task) + amount >= kProjectMethodStackNeed - task->stackReserve) return 1;
  ShowStackOverflowAlert();
  Stop();
  return 0;
}

void RtNothing(int32_t) {}

// A break asked by compiled code is logged: stopping the program under no debugger would kill it.
void RtDebugBreak(const unsigned char* message) {
  if (message) TbDebugStr(message);
  else TbDebugger();
}

void RtDisposeHandle(TbHandle h) {
  if (h) TbDisposeHandle(h);
}

// The exponent comes first, as right operands do: 3 then 2 gives 2 to the power 3, that is 8.
void RtPower(const double* exponent, const double* base, double* result) { *result = std::pow(*base, *exponent); }

void CallCommandFromRuntime(int16_t command, int16_t count, void** list) {
  // The number and the result travel in globals, not as arguments, so both must be set before the
  // dispatch.
  CurrentCommandNumber = command;
  CurrentCommandResult = static_cast<LangValue*>(list[0]);
  // The parameters start after the result entry, which must be present in the list even when it is
  // null.
  DispatchCommand(reinterpret_cast<ParamBlock**>(list + 1), count);
}

namespace {
void CallCommandChecked(CompiledCallBlock* block, int32_t count, int32_t command, bool any) {
  CurrentCommandNumber = int16_t(command);
  CurrentCommandResult = block->result;
  DispatchCommand(count > 0 ? block->params : nullptr, int16_t(count));
  CompiledContext* env = CurrentCompiledContext();
  // An error the command left pending stops the method, even without an abort request.
  if (PendingRuntimeError() != 0) Stop();
  if (!env) return;
  const uint8_t asked = env->abortRequest;
  // Cleared before it is acted on, so a request counts once. A request of 2 is dropped here by
  // RtCallCommand, but aborts under RtCallCommandAbortAny.
  env->abortRequest = 0;
  if (asked == 1 || (any && asked != 0)) RtAbort();
}
}  // namespace

void RtCallCommand(CompiledCallBlock* block, int32_t count, int32_t command) {
  CallCommandChecked(block, count, command, false);
}
void RtCallCommandAbortAny(CompiledCallBlock* block, int32_t count, int32_t command) {
  CallCommandChecked(block, count, command, true);
}
