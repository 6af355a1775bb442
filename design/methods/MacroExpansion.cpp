/*
 * Expands the elements in a macro's text and, when asked, runs the method call it may hold.
 * ExpandMacro replaces the simple elements one kind after another, then hands the call to
 * MacroCall, which starts a language process and waits for it to end. The two sides share a
 * PendingMacroCall, found through the macroCalls map: the process takes it out, passes the
 * selection and method text in as process variables, runs the line and stores the action and
 * answer that the caller reads.
 */
#include "design/methods/MacroExpansion.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "design/methods/CParser.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/MacroTags.h"
#include "design/methods/MethodTexts.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeHousekeeping.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/IntlTableData.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int32_t kLongestTextVariable = 32000;  // a text variable holds less; the blob holds it all
constexpr uint32_t kCallSlice = 10;
constexpr uint32_t kCallStack = 512 * 1024;
constexpr int16_t kCallBeingMade = 0;  // the key of a call whose process is being made

std::u16string Plain(const VSharedUniString& s) { return std::u16string(s.GetText(), size_t(s.GetLength())); }
VSharedUniString Shared(const std::u16string& s) { return VSharedUniString(s.data(), int32_t(s.size())); }

std::u16string FromMac(const unsigned char* p) {
  std::u16string out;
  // Byte 0 holds the length. The index is an int because a byte index could never pass a length of
  // 255.
  for (int i = 1; i <= p[0]; ++i) out.push_back(MacToUnicode(p[i]));
  return out;
}

std::u16string FromMacBytes(const char* bytes, size_t n) {
  std::u16string out;
  for (size_t i = 0; i < n; ++i) out.push_back(MacToUnicode(uint8_t(bytes[i])));
  return out;
}

std::string ToMacBytes(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) out.push_back(char(UnicodeToMac(c)));
  return out;
}

// Every element of the item (any attributes) replaced by what the function answers for them.
template <typename Replacement>
void ReplaceElements(std::u16string& text, int16_t item, Replacement replacement) {
  size_t at = 0;
  for (;;) {
    const MacroElement e = FindElement(text, item, true, at);
    if (!e.found) return;
    const std::u16string by = replacement(e.attributes);
    text.replace(e.start, e.end - e.start, by);
    // The search goes on after the inserted text, so a replacement that holds the same element is
    // not expanded again. An element at 5 replaced by 3 characters continues the search at 8.
    at = e.start + by.size();
  }
}

std::u16string SystemUserName() {
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return FromMacBytes(pw->pw_name, std::strlen(pw->pw_name));
  const char* user = std::getenv("USER");
  return user ? FromMacBytes(user, std::strlen(user)) : std::u16string();
}

std::u16string DatabaseUserName() {
  unsigned char name[256] = {0};
  GetCurrentUserName(name);
  return FromMac(name);
}

char16_t AnsiToUnicode(uint8_t c) {
  // Codes below 128 are the same in both sets, and codes beyond the table are passed through
  // unchanged.
  if (c < 128 || int32_t(c) >= kWindows1252ToUnicodeCount) return c;
  return char16_t(kWindows1252ToUnicode[c]);
}

std::u16string SystemClipboardText() {
  TbHandle h = NewMemHandle(0);
  if (!h) return std::u16string();
  int32_t offset = 0;
  const int32_t n = TbGetScrap(h, kTbScrapText, &offset);
  std::u16string out;
  // A negative result from the scrap call makes the loop run zero times, so a failure reads as an
  // empty clipboard. The handle's size bounds the loop as well.
  for (int32_t i = 0; i < n && i < TbGetHandleSize(h); ++i) out.push_back(AnsiToUnicode(uint8_t((*h)[i])));
  TbDisposeHandle(h);
  return out;
}

std::u16string Formatted(const std::u16string& attributes, bool date, const std::tm& now) {
  const int16_t style = int16_t(NumberAttribute(attributes, kMacroFormat, 0));
  unsigned char text[256] = {0};
  if (date) {
    // The month in std::tm counts from 0 and the year from 1900: month 0 and year 100 become 1 and
    // 2000.
    const DateRec d{int16_t(now.tm_mday), int16_t(now.tm_mon + 1), int16_t(now.tm_year + 1900)};
    FormatDate(d, text, style);
  } else {
    // The time is passed as seconds since midnight: 1:02:03 is 3723.
    FormatTime(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec, text, style);
  }
  return FromMac(text);
}

// The method-call element: replaced by what the call answers, or everything emptied.
void RunMethodCall(std::u16string& text, const MacroDocument& document, bool* replaceMethod) {
  const MacroElement open = FindElement(text, kMacroMethodCall, false, 0);
  if (!open.found) return;
  // Only the first call element is handled, and without its closing tag the text stays as it is.
  const size_t close = FindClosingTag(text, kMacroMethodCall, open.end);
  if (close == std::u16string::npos) return;
  int32_t action = kMacroInsertNothing;
  const VSharedUniString answer = MacroCall(text.substr(open.end, close - open.end), document, &action);
  if (action == kMacroReplaceMethodByText || action == kMacroReplaceMethodByBlob) *replaceMethod = true;
  // This discards the text around the call too, not only the element.
  if (action == kMacroInsertNothing) {
    text.clear();
    return;
  }
  // The closing tag is the item name and three more characters, so a name of 6 makes it 9 long.
  const size_t end = close + MacroItemName(kMacroMethodCall).size() + 3;
  text.replace(open.start, end - open.start, Plain(answer));
}

}  // namespace

// What the call process is handed and answers.
struct PendingMacroCall {
  // Owned by MacroCall, on its stack; the process gets only a pointer and fills in the answer and
  // the action.
  std::u16string call, selection, method;
  std::u16string answer;
  int32_t action = 0;
};

namespace {

// Consumes the value: it is disposed at the end, so the caller must not use its handle again. The
// name must fit in 31 characters, since the buffer also holds the length byte.
void SetVariable(VQ9Variables* variables, const char* name, LangValue& value) {
  unsigned char n[32];
  n[0] = uint8_t(std::strlen(name));
  std::memcpy(n + 1, name, n[0]);
  variables->RemoveVariable(n);
  variables->SetVariableConverting(n, value, false, true);
  DisposeValue(value);
}

void RemoveVariable(VQ9Variables* variables, const char* name) {
  unsigned char n[32];
  n[0] = uint8_t(std::strlen(name));
  std::memcpy(n + 1, name, n[0]);
  variables->RemoveVariable(n);
}

TbHandle BytesHandle(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// "_xLen", "_textX" (none from 32000 characters on) and "_blobX" for one text.
void SetTextVariables(VQ9Variables* variables, const std::u16string& text, const char* length, const char* textName,
                      const char* blobName) {
  // Lengths count converted bytes, one for each UTF-16 unit, and not the Unicode text's size in
  // memory.
  const std::string bytes = ToMacBytes(text);
  LangValue v;
  v.tag = kLangLong;
  v.longValue = int32_t(bytes.size());
  SetVariable(variables, length, v);
  // 31999 bytes still go into the text variable; 32000 go into the blob alone. The limit also
  // keeps the length within 16 bits.
  if (bytes.size() < size_t(kLongestTextVariable)) {
    LangValue t;
    t.tag = kLangText;
    t.text.length = int16_t(bytes.size());
    t.text.handle = bytes.empty() ? nullptr : BytesHandle(bytes);
    SetVariable(variables, textName, t);
  } else {
    // Removed so that a shorter text set earlier cannot be mistaken for this one.
    RemoveVariable(variables, textName);
  }
  LangValue b;
  b.tag = kLangBlob;
  b.sized.size = int32_t(bytes.size());
  b.sized.handle = BytesHandle(bytes);
  SetVariable(variables, blobName, b);
}

bool ReadVariable(VQ9Variables* variables, const char* name, LangValue& value) {
  unsigned char n[32];
  n[0] = uint8_t(std::strlen(name));
  std::memcpy(n + 1, name, n[0]);
  return variables->GetVariable(n, value);
}

// The called method may have given the variable another type, so three numeric types are accepted;
// a real loses its fraction, 2.7 giving 2. A missing variable or another type counts as 0.
int32_t ActionOf(VQ9Variables* variables) {
  LangValue v;
  if (!ReadVariable(variables, "_action", v)) return 0;
  switch (v.tag) {
    case kLangReal: return int32_t(v.real);
    case kLangInteger: return v.integer;
    case kLangLong: return v.longValue;
    default: return 0;
  }
}

// Accepts text, strings and blobs whichever variable is read, so the method may store its answer
// in any of these types. Without a usable value the answer is empty.
std::u16string TextOf(VQ9Variables* variables, const char* name) {
  LangValue v;
  if (!ReadVariable(variables, name, v)) return std::u16string();
  switch (v.tag) {
    case kLangText:
      return v.text.handle && *v.text.handle ? FromMacBytes(*v.text.handle, size_t(v.text.length)) : std::u16string();
    case kLangShortString: return FromMac(v.string);
    case kLangFixedString: return FromMac(v.fixed.string);
    case kLangBlob:
      return v.sized.handle && *v.sized.handle ? FromMacBytes(*v.sized.handle, size_t(v.sized.size)) : std::u16string();
    default: return std::u16string();
  }
}

// The body of the call's process. It looks for its call under its own number, then under the key
// used while the process is being made, since it may run before its number is known to the caller.
void RunCallProcess() {
  auto& calls = TheDesignMethodsState().macroCalls;
  auto found = calls.find(CurrentProcessNumber());
  if (found == calls.end()) found = calls.find(kCallBeingMade);
  if (found == calls.end()) return;
  PendingMacroCall* pending = found->second;
  // Taking the entry out tells MacroCall that the call has been picked up. The pointer stays valid
  // because MacroCall waits for this process to end.
  calls.erase(found);
  LanguageTaskScope scope;
  VQ9Variables* variables = scope.Task()->processVariables;
  if (!variables) return;
  CParser parser;
  const std::u16string& call = pending->call;
  parser.Parse(nullptr, Shared(call), false, nullptr);
  TbHandle line = parser.TakeStream();
  // Cleared before the line runs, so that only what the call itself stores can be read as its
  // answer.
  RemoveVariable(variables, "_textReplace");
  RemoveVariable(variables, "_blobReplace");
  SetTextVariables(variables, pending->selection, "_selLen", "_textSel", "_blobSel");
  SetTextVariables(variables, pending->method, "_methodLen", "_textMethod", "_blobMethod");
  LangValue action;
  action.tag = kLangLong;
  action.longValue = 0;
  // Zeroed first, so a method that sets no action leaves 0.
  SetVariable(variables, "_action", action);
  // The stream belongs to this function once taken from the parser, so it is disposed here after
  // the evaluation.
  if (line) {
    LangValue result;
    EvaluateLine(line, nullptr, nullptr, kStatementMode, &result, 0, 0, nullptr, 0, nullptr, nullptr);
    DisposeValue(result);
    TbDisposeHandle(line);
  }
  pending->action = ActionOf(variables);
  // The action decides which variable is read; a value left in the other one is ignored.
  switch (pending->action) {
    case kMacroInsertText:
    case kMacroReplaceMethodByText: pending->answer = TextOf(variables, "_textReplace"); break;
    case kMacroInsertBlob:
    case kMacroReplaceMethodByBlob: pending->answer = TextOf(variables, "_blobReplace"); break;
    default: pending->answer.clear(); break;
  }
}

}  // namespace

VSharedUniString MacroCall(const std::u16string& call, const MacroDocument& document, int32_t* action) {
  *action = kMacroInsertNothing;
  // Inside a handler the scheduler runs, nothing may yield: the call could never end, so it is not made.
  if (YieldsSuppressed()) return VSharedUniString();
  // The process writes here through a pointer, so this function must not return while the process
  // is alive.
  PendingMacroCall pending;
  pending.call = call;
  pending.selection = Plain(document.SelectedText());
  pending.method = Plain(document.WholeText());
  static const unsigned char kName[] = "\x0AMacro_Call";
  // The new process may start while it is made: it takes the call being made; else it finds its
  // call under its number.
  auto& calls = TheDesignMethodsState().macroCalls;
  calls[kCallBeingMade] = &pending;
  const int16_t process = NewLanguageProcess(RunCallProcess, kCallSlice, kCallStack, kName);
  // An entry still under the provisional key means the process has not started. It is filed under
  // the process number, which is above 0 and so cannot clash with that key. If no process was
  // made, the entry is only removed.
  if (calls.count(kCallBeingMade)) {
    calls.erase(kCallBeingMade);
    if (process > 0) calls[process] = &pending;
  }
  // Waiting yields at once rather than at the end of the slice: the caller has nothing to do.
  while (process > 0 && ProcessIsAlive(process)) {
    // Process number 0 runs the scheduler pass itself; any other caller yields to it.
    if (CurrentProcessNumber() == 0) RunSchedulerPass(true);
    else YieldToScheduler();
  }
  // A process that ended without taking its call leaves its entry behind, and that would point at
  // this function's stack after the return.
  if (process > 0) calls.erase(process);
  *action = pending.action;
  return Shared(pending.answer);
}

// Works on a copy of the macro's text. With noMethodCall set, a call element stays in the result
// unexpanded and replaceMethod stays false.
VSharedUniString ExpandMacro(const VSharedUniString& macroText, const VSharedUniString& selected,
                             const MacroDocument& document, bool noMethodCall, bool* replaceMethod) {
  *replaceMethod = false;
  std::u16string text = Plain(macroText);
  const std::u16string selection = Plain(selected);
  ReplaceElements(text, kMacroSelection, [&](const std::u16string&) { return selection; });
  const std::time_t clock = std::time(nullptr);
  std::tm now{};
  // The clock is read once, so each date and time element in the macro shows the same moment.
  localtime_r(&clock, &now);
  ReplaceElements(text, kMacroDate, [&](const std::u16string& a) { return Formatted(a, true, now); });
  ReplaceElements(text, kMacroTime, [&](const std::u16string& a) { return Formatted(a, false, now); });
  ReplaceElements(text, kMacroUser, [](const std::u16string&) { return DatabaseUserName(); });
  ReplaceElements(text, kMacroSystemUser, [](const std::u16string&) { return SystemUserName(); });
  const std::u16string name = Plain(document.MethodName());
  ReplaceElements(text, kMacroMethodName, [&](const std::u16string&) { return name; });
  ReplaceElements(text, kMacroClipboard, [&](const std::u16string& a) {
    const int32_t slot = NumberAttribute(a, kMacroSlot, 0);
    // Slots 1 to 10 in the macro are indexes 0 to 9 in the document, so slot 3 reads index 2. A
    // missing attribute or another number means the system clipboard.
    return slot >= 1 && slot <= 10 ? Plain(document.SlotText(int16_t(slot - 1))) : SystemClipboardText();
  });
  // The call comes last, so elements inside its text have already been replaced when the line is
  // parsed, and the answer itself is not expanded.
  if (!noMethodCall) RunMethodCall(text, document, replaceMethod);
  return Shared(text);
}
