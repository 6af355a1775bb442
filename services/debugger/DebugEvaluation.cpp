/*
 * Turns debugger text into tokenised lines and back, evaluates such lines and formats the values
 * for display. A text typed by the user goes through TokeniseDebugText, and the resulting line can
 * be checked by IsSafeFormula before EvaluateDebugLine runs it; the evaluation does not make that
 * check itself. DebugValueText then writes the value, with quotes around texts, and
 * UnquotedValueText takes such quotes off again.
 */
#include "services/debugger/DebugEvaluation.h"

#include <cstring>

#include "language/core/CodeTexts.h"
#include "language/core/DebuggerEvaluation.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"
#include "language/core/TokeniserServices.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The commands that answer without changing anything, as ranges.
constexpr int16_t kReadOnlyCommands[][2] = {
    {7, 25},    {29, 37},   {76, 76},   {82, 83},   {90, 91},   {94, 95},   {98, 102},  {112, 114}, {147, 147},
    {152, 152}, {178, 180}, {182, 182}, {187, 188}, {191, 191}, {195, 195}, {198, 199}, {214, 215}, {230, 230},
    {243, 244}, {246, 246}, {252, 257}, {259, 259}, {273, 276}, {278, 278}, {294, 295}, {304, 304}, {308, 308},
    {314, 315}, {322, 322}, {327, 328}, {330, 330}, {335, 335}, {338, 338}, {342, 343}, {346, 347}, {356, 356},
    {360, 360}, {362, 363}, {369, 369}, {372, 372}, {379, 380}, {388, 388}, {390, 390}, {393, 393}, {397, 398},
    {400, 400}, {404, 405}, {422, 422}, {424, 424}, {426, 426}, {428, 428}, {430, 430}, {437, 437}, {440, 441},
    {445, 447}, {449, 450}, {458, 459}, {461, 464}, {470, 470}, {476, 476}, {479, 479}, {481, 481}, {483, 486},
    {488, 495}, {538, 539}, {543, 547}, {562, 563}, {605, 605}, {608, 608}, {616, 616}, {621, 621}, {627, 627},
    {629, 629}, {633, 633},
};

// Both ends of a range belong to it: 25 and 29 are accepted, while 26 lies between two ranges and
// is refused.
bool ReadOnlyCommand(int16_t command) {
  for (const auto& range : kReadOnlyCommands)
    if (command >= range[0] && command <= range[1]) return true;
  return false;
}

// The last test refuses every kind above the named constant, so a kind this list does not know
// counts as unsafe.
bool UnsafeKind(uint8_t kind) {
  return kind == kTokenAssign || kind == kTokenInvalid || kind == kTokenMethod ||
         (kind >= kTokenWhile && kind <= kTokenPluginRoutine) || (kind >= kTokenFor && kind <= kTokenUntil) ||
         kind > kTokenNamedConstant;
}

}  // namespace

// Walks the line token by token and stops at the first one that is not allowed. Reaching the end
// mark, or getting no token, means nothing was refused. The guard bounds the walk to one step more
// than the line has bytes.
bool IsSafeFormula(TbHandle line) {
  if (!line || !*line) return false;
  const int32_t size = TbGetHandleSize(line);
  int16_t position = 0;
  for (int32_t guard = 0; guard <= size; ++guard) {
    const int16_t before = position;
    const uint8_t* token = nullptr;
    ReadToken(line, &token, &position);
    if (!token || token[0] == kTokenEndOfLine) return true;
    if (UnsafeKind(token[0])) return false;
    if (token[0] == kTokenCommand) {
      int16_t command = 0;
      // The command number lies two bytes into the token and is copied out, as that address need
      // not be aligned for a 16-bit read.
      std::memcpy(&command, token + 2, 2);
      if (!ReadOnlyCommand(command)) return false;
    }
    if (position == before) return false;  // a damaged line is not walked further
  }
  return false;
}

TbHandle TokeniseDebugText(const std::string& text, const MethodCall* frame) {
  if (text.empty()) return nullptr;
  TbHandle source = NewMemHandle(int32_t(text.size()));
  if (!source) return nullptr;
  std::memcpy(*source, text.data(), text.size());
  TbHandle line = nullptr;
  if (Installed<TokeniserServices>().tokenise(frame, &line, source, int32_t(text.size()), 0) != 0) line = nullptr;
  // The source text is needed only for the call, so it goes whether or not tokenising succeeded;
  // the line passes to the caller.
  TbDisposeHandle(source);
  return line;
}

std::string DebugLineText(TbHandle line, int16_t defaultTable) {
  TbHandle text = nullptr;
  int32_t length = 0;
  CodeToMacText(line, defaultTable, &text, &length);
  std::string out = text && length > 0 ? std::string(*text, size_t(length)) : std::string();
  if (text) TbDisposeHandle(text);
  return out;
}

bool EvaluateDebugLine(TbHandle line, MethodCall* frame, LangValue& value) {
  return line && EvaluateForDebugger(frame, line, value) == 0;
}

std::string DebugValueText(const LangValue& value, uint16_t flags) {
  // Room for a length byte and the 255 characters asked for.
  unsigned char text[256];
  ValueToText(value, kWholeValue, text, 255, flags);
  std::string shown(reinterpret_cast<const char*>(text + 1), text[0]);
  return IsTextKind(value.tag) ? QuotedValueText(shown) : shown;
}

bool IsTextKind(uint8_t kind) { return kind == kLangText || kind == kLangFixedString || kind == kLangShortString; }

namespace {

// The quotes are the language's symbol, as methods write a text.
std::string QuoteSymbol() {
  constexpr int16_t kSymbolsList = 104, kQuoteSymbol = 5;
  unsigned char symbol[256] = {0};
  GetIndexedString(symbol, kSymbolsList, kQuoteSymbol);
  // A double quote stands in when the list has no symbol.
  return symbol[0] ? std::string(reinterpret_cast<const char*>(symbol + 1), symbol[0]) : "\"";
}

}  // namespace

std::string UnquotedValueText(const std::string& text) {
  const std::string quote = QuoteSymbol();
  const size_t q = quote.size();
  // Both quotes must be there, and the size test keeps one lone quote from counting as opening and
  // closing at once. With a one-character quote, "ab" has four characters and gives the two from
  // position 1.
  if (text.size() < 2 * q || text.compare(0, q, quote) != 0 || text.compare(text.size() - q, q, quote) != 0) return text;
  return text.substr(q, text.size() - 2 * q);
}

std::string QuotedValueText(const std::string& text) {
  const std::string quote = QuoteSymbol();
  constexpr size_t kMost = 255;
  // The text is cut rather than the closing quote: a one-character quote leaves room for 253
  // characters. The comparison keeps the unsigned subtraction from wrapping with a very long
  // symbol.
  const size_t room = kMost > 2 * quote.size() ? kMost - 2 * quote.size() : 0;
  return quote + text.substr(0, room) + quote;
}
