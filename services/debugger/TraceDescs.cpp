/*
 * Holds the debugger's stop points: breakpoints tied to a code line, and catches that look for a
 * command, method, variable or true expression in the frame's current line. The shared base keeps
 * the condition, the skip count and the disabled flag, and each subclass streams those first and
 * its own fields after, in the same order both ways. Lines are kept as tokenised handles, and text
 * is turned into tokens and back by the debug evaluation services. The arrays own the streaming of
 * the lists, and the breakpoint array also keeps a sorted list of method numbers for quick
 * lookups.
 */
#include "services/debugger/TraceDescs.h"

#include <algorithm>
#include <cstring>

#include "language/core/CodeDescriptors.h"
#include "language/core/EvalCursor.h"
#include "language/core/HandleStreams.h"
#include "language/core/LanguageNameComparison.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokenReader.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

constexpr int16_t kCommandNameList = 8;
constexpr int16_t kStopReasonBreakpoint = 4;
constexpr int16_t kStopReasonCatch = 5;
constexpr char kInterprocessPrefix[] = "<>";

std::string ListItem(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Cut(const std::string& text, size_t most) { return text.size() > most ? text.substr(0, most) : text; }

std::string FromPString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void ToPString(const std::string& text, unsigned char* p, size_t room) {
  // Room counts the length byte: 40 characters with a room of 32 are cut to 31. Room must be from
  // 1 to 256, so that the length fits its byte.
  const size_t n = std::min(text.size(), room - 1);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
}

// Calls visit(token) for each token of the line; stops when it answers true.
template <typename Visit>
bool AnyToken(TbHandle line, Visit visit) {
  // A null line, or one too short to hold the line header, has no tokens.
  if (!line || TbGetHandleSize(line) < kCodeLineHeaderSize) return false;
  HandleStateSaver lock(line);
  int16_t position = 0;
  // ReadToken moves the position on by itself; the bound ends the walk after 4096 tokens if no end
  // token turns up.
  for (int guard = 0; guard < 4096; ++guard) {
    const uint8_t* token = nullptr;
    ReadToken(line, &token, &position);
    if (!token || token[0] == kTokenEndOfLine || token[0] == kTokenUntokenised) return false;
    if (visit(token)) return true;
  }
  return false;
}

// The value a condition or an expression catch gives: whether it says stop.
bool ValueSaysTrue(const LangValue& v) {
  // Numbers and times are true when not zero, texts when not empty, so the text "0" says stop. A
  // type not listed here never does.
  switch (v.tag) {
    case kLangReal: return v.real != 0;
    case kLangText: return v.text.length != 0;
    case kLangBoolean: return v.boolean != 0;
    case kLangLong:
    case kLangTime: return v.longValue != 0;
    case kLangFixedString: return v.fixed.string[0] != 0;
    default: return false;
  }
}

}  // namespace

// The serial comes from a counter shared by the whole debugger state and is not streamed, so a
// descriptor read back from disk has a new one.
ATraceDesc::ATraceDesc() : fSerial(++CurrentDebuggerState().serialCounter) {}

ATraceDesc::~ATraceDesc() { DisposeMemHandleRef(&fCondition); }

// Reads in the order WriteContent writes: reserved word, disabled flag, skip count, condition. The
// first error stops further reads, and the old condition is gone even then.
int32_t ATraceDesc::ReadContent(VStreamVIT& stream, int32_t) {
  int16_t disabled = 0;
  int32_t err = stream.GetWord(&fReserved);
  if (!err) err = stream.GetWord(&disabled);
  if (!err) err = stream.GetWord(&fSkipCount);
  DisposeMemHandleRef(&fCondition);
  if (!err) err = ReadHandleFromStream(stream, &fCondition);
  fDisabled = disabled != 0;
  // A skip count kept with the database lets its passes go again once read back, as it did when set.
  fSkipsLeft = fSkipCount > 0 ? fSkipCount : int16_t(0);
  return err;
}

int32_t ATraceDesc::WriteContent(VStreamVIT& stream) const {
  int32_t err = stream.PutWord(fReserved);
  if (!err) err = stream.PutWord(fDisabled ? 1 : 0);
  if (!err) err = stream.PutWord(fSkipCount);
  if (!err) err = WriteHandleToStream(stream, fCondition);
  return err;
}

std::string ATraceDesc::GetConditionText() const { return Cut(DebugLineText(fCondition, 0), 255); }

std::string ATraceDesc::SetCondition(const std::string& text) {
  DisposeMemHandleRef(&fCondition);
  // The text is tokenised without a frame or method to refer to, and the answer is the text
  // rebuilt from the tokens, cut to 255 characters, so it may differ from what was typed.
  fCondition = TokeniseDebugText(text, nullptr);
  return GetConditionText();
}

// Decides whether a stop point that was reached really stops. The condition is judged first, so
// passes where it is false use up no skips. This call changes the skips left, so it must be made
// once per pass.
bool ATraceDesc::ShouldStop(MethodCall* frame) {
  bool stop = true;
  if (fCondition) {
    LangValue value;
    // A condition that can't be evaluated does not stop; one that gives something other than a
    // boolean leaves the stop standing.
    if (!EvaluateDebugLine(fCondition, frame, value)) stop = false;
    else if (value.tag == kLangBoolean) stop = value.boolean != 0;
    DisposeValue(value);
  }
  // With a skip count of 3, the first three passes that meet the condition go by and the fourth
  // stops, as do those after it, since nothing here refills the skips left.
  if (stop && fSkipCount > 0 && fSkipsLeft > 0) {
    --fSkipsLeft;
    return false;
  }
  return stop;
}

ABreakDesc::ABreakDesc(int16_t format, ACodeDesc* code, int16_t line, bool persistent)
    : fFormat(format), fCode(code), fLine(line), fPersistent(persistent) {}

ABreakDesc::~ABreakDesc() { delete fCode; }

// A trigger's descriptor is numbered with its table's number: its lines are those of the table's
// trigger method, which the marks and the method editor know by that method's number.
int16_t ABreakDesc::GetMethodID() const {
  // Without code the answer is 0, which DisposeItem takes as no method.
  if (!fCode) return 0;
  if (fCode->GetKind() == kCodeTrigger) return DescriptorTriggerMethod(static_cast<const ATriggerDesc*>(fCode)->GetTable());
  return fCode->GetCodeNumber();
}

int32_t ABreakDesc::ReadContent(VStreamVIT& stream, int32_t context) {
  int32_t err = ATraceDesc::ReadContent(stream, context);
  if (!err) err = stream.GetWord(&fLine);
  if (!err) err = stream.GetWord(&fFormat);
  // The old code descriptor is owned here and goes before the new one is read; after an error the
  // breakpoint may be left without code.
  delete fCode;
  fCode = nullptr;
  if (!err) err = ReadCodeDescWithKind(stream, &fCode);
  // Only persistent breakpoints are written by the array, so one read back is persistent too.
  fPersistent = true;
  return err;
}

int32_t ABreakDesc::WriteContent(VStreamVIT& stream) const {
  int32_t err = ATraceDesc::WriteContent(stream);
  if (!err) err = stream.PutWord(fLine);
  if (!err) err = stream.PutWord(fFormat);
  // A breakpoint without code can't be written: the error ends the writing of the whole array.
  if (!err) err = fCode ? WriteCodeDescWithKind(stream, *fCode) : kTbParamErr;
  return err;
}

std::string ABreakDesc::GetText() const {
  unsigned char name[256] = {0};
  if (fCode) fCode->GetName(name, 255, true);
  return FromPString(name) + ListItem(kDebuggerTextList, kBreakLocationSeparator) + std::to_string(fLine);
}

std::string ABreakDesc::GetKindName() const { return ListItem(kStopReasonList, kStopReasonBreakpoint); }

int32_t ACatchCommand::ReadContent(VStreamVIT& stream, int32_t context) {
  int32_t err = ATraceDesc::ReadContent(stream, context);
  if (!err) err = stream.GetWord(&fCommand);
  return err;
}

int32_t ACatchCommand::WriteContent(VStreamVIT& stream) const {
  int32_t err = ATraceDesc::WriteContent(stream);
  if (!err) err = stream.PutWord(fCommand);
  return err;
}

std::string ACatchCommand::GetText() const { return fCommand > 0 ? ListItem(kCommandNameList, fCommand) : ""; }

std::string ACatchCommand::GetKindName() const { return ListItem(kStopReasonList, kStopReasonCatch) + GetText(); }

bool ACatchCommand::Matches(MethodCall* frame) {
  if (!frame) return false;
  // The kind is tested first, as the word at offset 2 is a command number only in a command token.
  return AnyToken(frame->currentLine,
                  [&](const uint8_t* t) { return t[0] == kTokenCommand && TokenWord(t, 2) == fCommand; });
}

ACatchMethod::ACatchMethod(const std::string& name) : fName(Cut(name, kCatchNameMost)) {}

int32_t ACatchMethod::ReadContent(VStreamVIT& stream, int32_t context) {
  int32_t err = ATraceDesc::ReadContent(stream, context);
  // One byte for the length and the rest for characters; zeroed, so a failed read leaves an empty
  // name.
  unsigned char name[kCatchNameMost + 1] = {0};
  if (!err) err = stream.GetString(name, kCatchNameMost);
  fName = FromPString(name);
  return err;
}

int32_t ACatchMethod::WriteContent(VStreamVIT& stream) const {
  int32_t err = ATraceDesc::WriteContent(stream);
  unsigned char name[kCatchNameMost + 1];
  ToPString(fName, name, sizeof name);
  if (!err) err = stream.PutString(name);
  return err;
}

std::string ACatchMethod::GetKindName() const { return ListItem(kStopReasonList, kStopReasonCatch) + fName; }

// Looks for a method token in the current line whose name equals the wanted one under the
// language's own comparison, not byte by byte. Both names must be length-prefixed for it.
bool ACatchMethod::Matches(MethodCall* frame) {
  if (!frame) return false;
  unsigned char wanted[kCatchNameMost + 1];
  ToPString(fName, wanted, sizeof wanted);
  return AnyToken(frame->currentLine, [&](const uint8_t* t) {
    if (t[0] != kTokenMethod) return false;
    unsigned char name[32];
    TokenName(t, name);
    return CompareLanguageNames(name, wanted) == 0;
  });
}

ACatchVariable::ACatchVariable(const std::string& name, bool interprocess)
    : fName(Cut(name, kCatchNameMost)), fInterprocess(interprocess) {}

int32_t ACatchVariable::ReadContent(VStreamVIT& stream, int32_t context) {
  int32_t err = ATraceDesc::ReadContent(stream, context);
  uint8_t flag = 0;
  // The scope is streamed as a single byte ahead of the name, not as a word like the base's flags.
  if (!err) err = stream.ReadBytes(&flag, 1);
  unsigned char name[kCatchNameMost + 1] = {0};
  if (!err) err = stream.GetString(name, kCatchNameMost);
  fInterprocess = flag != 0;
  fName = FromPString(name);
  return err;
}

int32_t ACatchVariable::WriteContent(VStreamVIT& stream) const {
  int32_t err = ATraceDesc::WriteContent(stream);
  const uint8_t flag = fInterprocess ? 1 : 0;
  if (!err) err = stream.WriteBytes(&flag, 1);
  unsigned char name[kCatchNameMost + 1];
  ToPString(fName, name, sizeof name);
  if (!err) err = stream.PutString(name);
  return err;
}

// The prefix is added only for display; the stored name goes without it, with the scope in its own
// flag.
std::string ACatchVariable::GetText() const { return fInterprocess ? kInterprocessPrefix + fName : fName; }

std::string ACatchVariable::GetKindName() const { return ListItem(kStopReasonList, kStopReasonCatch) + GetText(); }

// Takes over the handle, which the destructor disposes of, and keeps its text ready so that it
// isn't rebuilt at each display.
ACatchExpression::ACatchExpression(TbHandle expression)
    : fExpression(expression), fText(DebugLineText(expression, 0)) {}

ACatchExpression::~ACatchExpression() { DisposeMemHandleRef(&fExpression); }

int32_t ACatchExpression::ReadContent(VStreamVIT& stream, int32_t context) {
  int32_t err = ATraceDesc::ReadContent(stream, context);
  DisposeMemHandleRef(&fExpression);
  if (!err) err = ReadHandleFromStream(stream, &fExpression);
  // An empty handle counts as no expression. The text is rebuilt afterwards, so that it matches
  // whatever was kept.
  if (fExpression && TbGetHandleSize(fExpression) == 0) DisposeMemHandleRef(&fExpression);
  fText = DebugLineText(fExpression, 0);
  return err;
}

int32_t ACatchExpression::WriteContent(VStreamVIT& stream) const {
  int32_t err = ATraceDesc::WriteContent(stream);
  if (!err) err = WriteHandleToStream(stream, fExpression);
  return err;
}

std::string ACatchExpression::GetKindName() const { return ListItem(kStopReasonList, kStopReasonCatch); }

// An evaluation that fails is no match, so an expression that makes no sense in this frame doesn't
// stop it. The value is disposed of on either path.
bool ACatchExpression::Matches(MethodCall* frame) {
  LangValue value;
  const bool ok = EvaluateDebugLine(fExpression, frame, value);
  const bool stop = ok && ValueSaysTrue(value);
  DisposeValue(value);
  return stop;
}

int32_t ATraceDescArray::Add(const void* element) {
  // Raised before the element goes in, and not lowered here when elements leave: it says there may
  // be work, not that there is.
  DebuggerMayHaveWork() = true;
  return VObjectPtrArray::Add(element);
}

int32_t ATraceDescArray::AddEmpty(int32_t n, bool zeroFill) {
  DebuggerMayHaveWork() = true;
  return VObjectPtrArray::AddEmpty(n, zeroFill);
}

// Searches from the end, passes over null entries and answers -1 when no descriptor has this
// serial.
int32_t ATraceDescArray::IndexOfSerial(int32_t serial) const {
  for (int32_t i = GetCount() - 1; i >= 0; --i)
    if (At(i) && At(i)->GetSerial() == serial) return i;
  return -1;
}

// Swaps the pointer in place without disposing of the old object, which is handed back for the
// caller to deal with.
VStreamableObject* ATraceDescArray::ReplaceAt(int32_t index, VStreamableObject* object) {
  VStreamableObject* old = GetObject(index);
  std::memcpy(ElementAt(index), &object, sizeof object);
  return old;
}

int32_t ABreakDescArray::Add(const void* element) {
  const int32_t index = ATraceDescArray::Add(element);
  VStreamableObject* object = nullptr;
  // The element is passed as the address of a pointer, so the pointer itself is copied out before
  // its method is noted.
  std::memcpy(&object, element, sizeof object);
  if (index >= 0 && object) NoteMethod(static_cast<ABreakDesc*>(object)->GetMethodID());
  return index;
}

void ABreakDescArray::NoteMethod(int16_t methodID) {
  // Keeps the numbers sorted, as the binary searches need, with one entry for each breakpoint: two
  // in method 5 and one in method 9 give 5, 5, 9.
  fMethods.insert(std::upper_bound(fMethods.begin(), fMethods.end(), methodID), methodID);
}

// Says only that the method has some breakpoint; its line, its disabled flag and its condition are
// not looked at.
bool ABreakDescArray::MayHaveBreaks(int16_t methodID) const {
  return std::binary_search(fMethods.begin(), fMethods.end(), methodID);
}

void ABreakDescArray::DisposeItem(int32_t index, VStreamableObject* element) {
  if (auto* b = static_cast<ABreakDesc*>(element); b && b->GetMethodID() != 0) {
    auto it = std::lower_bound(fMethods.begin(), fMethods.end(), b->GetMethodID());
    // Takes out a single entry: from 5, 5, 9, removing one breakpoint of method 5 leaves 5, 9, and
    // the method is still found. The base is called last, as the method number is read from the
    // element.
    if (it != fMethods.end() && *it == b->GetMethodID()) fMethods.erase(it);
  }
  ATraceDescArray::DisposeItem(index, element);
}

bool ABreakDescArray::CheckVersion(int32_t& version) const {
  const bool accepted = version >= kBreakArrayVersion;
  // The version passed in is replaced by the current one whether or not it was accepted, so only
  // the result tells an older list.
  version = kBreakArrayVersion;
  return accepted;
}

// The base reads into the array through Add, which notes each method; the breakpoints whose method
// no longer resolves go.
int32_t ABreakDescArray::ReadContent(VStreamVIT& stream, int32_t context) {
  const int32_t err = ATraceDescArray::ReadContent(stream, context);
  if (err) {
    fMethods.clear();
    return err;
  }
  // Goes backwards because each deletion moves the later entries down, and those have already been
  // looked at.
  for (int32_t i = GetCount() - 1; i >= 0; --i)
    if (!Break(i)->GetCode() || !Break(i)->GetCode()->Resolve()) DeleteAt(i);
  return 0;
}

int32_t ABreakDescArray::WriteContent(VStreamVIT& stream) const {
  // The count must be known before the entries are written, and must cover only the persistent
  // ones, or a reader would expect more than follow.
  int32_t persistent = 0;
  for (int32_t i = 0; i < GetCount(); ++i) persistent += Break(i)->IsPersistent() ? 1 : 0;
  // The version goes out negated, ahead of the count.
  int32_t err = stream.PutLong(-kBreakArrayVersion);
  if (!err) err = stream.PutLong(persistent);
  for (int32_t i = 0; i < GetCount() && !err; ++i)
    if (Break(i)->IsPersistent()) err = Break(i)->WriteContent(stream);
  return err;
}

// Makes an empty catch for a kind, to be filled by its ReadContent; an unknown kind gives null. A
// new catch class needs a case here as well as its own GetKind.
VStreamableObject* ACatchDescArray::CreateItem(int32_t kind) {
  switch (uint32_t(kind)) {
    case kCatchKindCommand: return new ACatchCommand;
    case kCatchKindMethod: return new ACatchMethod;
    case kCatchKindVariable: return new ACatchVariable;
    case kCatchKindExpression: return new ACatchExpression;
    default: return nullptr;
  }
}

int32_t ACatchDescArray::GetItemKind(const VStreamableObject* element) const {
  return int32_t(static_cast<const ACatchDesc*>(element)->GetKind());
}

bool ACatchDescArray::CheckVersion(int32_t& version) const {
  const bool accepted = version >= kCatchArrayVersion;
  version = kCatchArrayVersion;
  return accepted;
}

// Picks the catch from the shape of the typed text: one token alone becomes a command, method or
// variable catch, and several become an expression. Null means that the text gave no tokens, or a
// lone token of another kind, such as a constant.
ACatchDesc* NewCatchFromText(const std::string& text) {
  TbHandle line = TokeniseDebugText(text, nullptr);
  if (!line) return nullptr;
  int tokens = 0;
  uint8_t first[kTokenCopySize] = {0};
  // The visitor answers false each time so that the walk counts all the tokens; the first is
  // copied, as the line may be disposed of before it is used.
  AnyToken(line, [&](const uint8_t* t) {
    if (tokens++ == 0) std::memcpy(first, t, std::min<int32_t>(TokenSize(t, kTokenCopySize), kTokenCopySize));
    return false;
  });
  if (tokens == 0) {
    TbDisposeHandle(line);
    return nullptr;
  }
  // The expression catch takes the line over; on the other paths it is disposed of here.
  if (tokens > 1) return new ACatchExpression(line);
  TbDisposeHandle(line);
  unsigned char name[32] = {0};
  switch (first[0]) {
    case kTokenCommand: return new ACatchCommand(TokenWord(first, 2));
    case kTokenMethod: TokenName(first, name); return new ACatchMethod(FromPString(name));
    case kTokenProcessVariable: TokenName(first, name); return new ACatchVariable(FromPString(name), false);
    case kTokenInterprocessVariable: TokenName(first, name); return new ACatchVariable(FromPString(name), true);
    default: return nullptr;
  }
}
