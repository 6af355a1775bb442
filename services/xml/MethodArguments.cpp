// MethodArguments: the walk keeps a small state per line, reset after each closing parenthesis: the
// type a declaration command names, the parameters it names, and for command 782 the variable, its
// type, direction and alias from its constants in order. Only the tokens' kinds and payloads are
// read; nothing of the code runs.
#include "services/xml/MethodArguments.h"

#include <array>
#include <cstring>
#include <string>

#include "language/core/EvalCursor.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/NamedConstants.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TokenReader.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "services/xml/PublishedMethods.h"
#include "services/xml/SoapCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Turns the tokens of a method's code into argument descriptions in a registry cell and can store
// them as a resource. ScanMethodCode hands the lines to ScanLine, which gathers one declaration at
// a time in a LineState and gives it to Commit at the closing parenthesis. Typed declarations and
// command 782 fill the same state, so a parameter ends in the same place whichever of them names
// it. The cell is changed in place, so SaveArguments also writes arguments it held before the
// scan.
constexpr int16_t kDeclareWebArgument = 782;
constexpr int16_t kMostParameter = 99;
constexpr size_t kMostAlias = 31;
constexpr size_t kMostVariable = 255;
constexpr int32_t kOutputDirection = 2;  // the constant of command 782 for an output

// The type a declaration command gives its parameters; kLangUndefined for any other command.
uint8_t DeclaredType(int16_t command) {
  // Several commands can share a type: 282 and 283 both give a long. 782 falls to the default,
  // because its type comes from a constant instead.
  switch (command) {
    case 282: case 283: return kLangLong;
    case 284: case 293: return kLangText;
    case 285: return kLangReal;
    case 305: return kLangBoolean;
    case 306: return kLangTime;
    case 307: return kLangDate;
    case 604: return kLangBlob;
    default: return kLangUndefined;
  }
}

// The stage counts how far a command 782 has been read: 0 none, 1 command seen, 2 variable or
// parameter named, 3 type read, 4 direction read, with an alias still possible. Typed declarations
// stay at 0 and use only the pending type and the marks.
struct LineState {
  uint8_t pending = kLangUndefined;
  int stage = 0;
  std::array<bool, kMostParameter + 1> marked{};
  std::string variable, alias;
  bool output = false;
};

void Commit(ProcInfoCell& cell, const LineState& s) {
  bool any = false;
  for (int16_t n = 0; n <= kMostParameter; ++n) {
    if (!s.marked[size_t(n)]) continue;
    any = true;
    // Looked up by number first, so declaring $1 twice updates one argument instead of adding a
    // second.
    ProcInfoArgument* a = cell.FindArgumentByNumber(n);
    if (!a) a = cell.AddArgument();
    // The number alone decides here: $0 is the output and $1 upwards are inputs. The direction
    // constant of command 782 counts only for a variable.
    a->direction = n == 0 ? 1 : 0;
    a->number = n;
    a->type = s.pending;
    if (!s.alias.empty()) a->SetArgumentName(s.alias);
  }
  // A variable is taken only when no parameter was marked in the same declaration.
  if (any || s.variable.empty()) return;
  ProcInfoArgument* a = cell.FindOrAddArgumentByName(s.alias);
  a->direction = s.output ? 1 : 0;
  a->type = s.pending;
  a->SetArgumentName(s.alias.empty() ? s.variable : s.alias);
  a->SetArgumentVariable(s.variable);
}

// A constant's value as the declarations read it.
LangValue ConstantValue(const uint8_t* t) {
  LangValue value;
  if (t[0] == kTokenNamedConstant) ReadNamedConstant(t, value);
  else ConstantOperand(t, value);
  return value;
}

void TakeConstant(const uint8_t* t, LineState& s) {
  LangValue value = ConstantValue(t);
  if (s.stage == 2) {
    const int32_t type = ValueToLong(value);
    // A declared integer is described as a long.
    s.pending = type == kLangInteger ? uint8_t(kLangLong) : uint8_t(type);
    s.stage = 3;
  } else if (s.stage == 3) {
    s.output = ValueToLong(value) == kOutputDirection;
    s.stage = 4;
  } else if (s.stage == 4) {
    // The text carries its length in byte 0, so the copy starts at byte 1; an alias of 40 bytes
    // keeps its first 31. The stage stays at 4, so a further text constant would replace the
    // alias.
    unsigned char text[256] = {0};
    if (GetValueText255(value, text)) s.alias.assign(reinterpret_cast<const char*>(text + 1), std::min<size_t>(text[0], kMostAlias));
  }
  DisposeValueContents(value);
}

void ScanLine(ProcInfoCell& cell, TbHandle line) {
  const int16_t end = LineTokenBytes(line);
  if (end <= 0) return;
  // The tokens are read through a pointer into the handle's block, which must not move until the
  // walk ends.
  TbHLock(line);
  const auto* tokens = reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize;
  LineState s;
  int opened = 0, closed = 0;
  for (int16_t at = 0;;) {
    const uint8_t* t = ReadTokenFast(tokens, end, &at);
    if (t[0] == kTokenEndOfLine || t[0] == kTokenUntokenised) break;
    switch (t[0]) {
      case kTokenCommand: {
        const int16_t command = TokenWord(t, 2);
        s.pending = DeclaredType(command);
        if (command == kDeclareWebArgument) s.stage = 1;
        break;
      }
      case kTokenParameter: {
        const int16_t n = TokenWord(t, 2);
        // The range check also protects the index into the marks, which has room for 0 to 99.
        if ((s.pending != kLangUndefined || s.stage == 1) && n >= 0 && n <= kMostParameter) s.marked[size_t(n)] = true;
        if (s.stage == 1) s.stage = 2;
        break;
      }
      case kTokenProcessVariable:
      case kTokenLocalVariable:
      case kTokenInterprocessVariable:
        if (s.stage == 1) {
          s.variable.assign(reinterpret_cast<const char*>(t + 3), std::min<size_t>(t[2], kMostVariable));
          s.stage = 2;
        }
        break;
      case kTokenConstant:
      case kTokenNamedConstant:
        if (s.stage >= 2) TakeConstant(t, s);
        break;
      case kTokenOpen: ++opened; break;
      case kTokenClose:
        ++closed;
        // Only the outermost parenthesis commits. With two opened and one closed nothing is
        // stored, yet the state is still dropped below, so a declaration does not survive a nested
        // pair.
        if (opened == closed && (s.pending != kLangUndefined || s.stage != 0)) Commit(cell, s);
        s = LineState{};
        break;
      case kTokenSeparator: break;
      // Any other token ends the pending type, so a parameter after it is not typed by the earlier
      // command.
      default: s.pending = kLangUndefined; break;
    }
  }
  TbHUnlock(line);
}

}  // namespace

void ScanMethodCode(ProcInfoCell& cell, bool save) {
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  TbHandle code = LoadMethodCode(cell.MethodNumber(), &lineCount, header);
  if (!code) return;
  // The count can come back negative; its magnitude is the number of lines, while the signed value
  // goes on to the disposal.
  const int16_t lines = lineCount < 0 ? int16_t(-lineCount) : lineCount;
  for (int16_t n = 1; n <= lines; ++n) ScanLine(cell, CodeLineAt(code, n));
  DisposeHandleArray(&code, &lineCount);
  // Saved even when nothing was declared: the stored description is then a single zero byte, and a
  // later build finds it and does not scan the code again.
  if (save) SaveArguments(cell);
}

bool SaveArguments(ProcInfoCell& cell) {
  const std::vector<uint8_t> bytes = cell.SerializeArguments();
  if (TbHandle stored = GetPseudoResource(kArgumentDescriptionType, cell.MethodNumber(), true)) {
    TbSetHandleSize(stored, int32_t(bytes.size()));
    // The size is checked before the copy, since a failed resize would leave too little room for
    // the bytes.
    if (TbGetHandleSize(stored) != int32_t(bytes.size())) return false;
    std::memcpy(*stored, bytes.data(), bytes.size());
    return ChangedPseudoResource(stored);
  }
  return WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), kArgumentDescriptionType, cell.MethodNumber(), 0);
}
