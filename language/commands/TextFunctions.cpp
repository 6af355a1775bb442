// The text functions over texts of up to 32,000 characters in the Macintosh set. Searches follow the
// language's wildcard and diacritic rules; positions are 1-based and limited to the text, so that
// no function reads or writes outside it.
#include "language/commands/TextFunctions.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/TextParameters.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTextCompare.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbText.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TextCompare.h"

namespace {

enum : int16_t {
  kCmdSubstring = 12,
  kCmdUppercase = 13,
  kCmdLowercase = 14,
  kCmdPosition = 15,
  kCmdLength = 16,
  kCmdCharacter = 90,
  kCmdCharacterCode = 91,
  kCmdInsertText = 231,
  kCmdDeleteText = 232,
  kCmdReplaceText = 233,
  kCmdOverwriteText = 234,
  kCmdTransformText = 360,
};

constexpr int32_t kNoCount = -32000;
constexpr int32_t kInsertLimit = 31999;
constexpr int32_t kDefaultReplacements = 32000;

// The Macintosh-set capitals with their small letters, beside 'A' to 'Z'.
constexpr uint8_t kLowerPairs[][2] = {
    {0x80, 0x8A}, {0x81, 0x8C}, {0x82, 0x8D}, {0x83, 0x8E}, {0x84, 0x96}, {0x85, 0x9A}, {0x86, 0x9F},
    {0xAE, 0xBE}, {0xAF, 0xBF}, {0xCB, 0x88}, {0xCD, 0x9B}, {0xCE, 0xCF},
};

int32_t Find(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  return FindText(reinterpret_cast<const uint8_t*>(pattern.data()), reinterpret_cast<const uint8_t*>(text.data()),
                  int32_t(pattern.size()), int32_t(text.size()));
}

int32_t Clamp(int32_t x, int32_t low, int32_t high) { return x < low ? low : x > high ? high : x; }

void CmdLength(CommandCall& call) { SetResultLong(call, int32_t(TextParamView(call, 1).size())); }

void CmdCharacterCode(CommandCall& call) {
  const std::string_view s = TextParamView(call, 1);
  SetResultLong(call, s.empty() ? 0 : uint8_t(s[0]));
}

void CmdCharacter(CommandCall& call) {
  unsigned char text[2] = {1, uint8_t(GetParamLong(call, 1) & 0xFF)};
  SetResultText(call, text);
}

void CmdPosition(CommandCall& call) { SetResultLong(call, Find(TextParamView(call, 1), TextParamView(call, 2))); }

// The part is copied straight from the text where it lies into the result's new handle.
void CmdSubstring(CommandCall& call) {
  const std::string_view s = TextParamView(call, 1);
  int32_t start = GetParamLong(call, 2);
  int32_t count = kNoCount;
  GetOptionalParamLong(call, 3, &count);
  if (start < 1) start = 1;
  if (start > int32_t(s.size())) {
    SetResultBytes(call, {});
    return;
  }
  const int32_t rest = int32_t(s.size()) - (start - 1);
  if (count == kNoCount || count > rest) count = rest;
  SetResultBytes(call, count <= 0 ? std::string_view() : s.substr(size_t(start - 1), size_t(count)));
}

void CmdInsertText(CommandCall& call) {
  std::string s = TextParam(call, 1), insert = TextParam(call, 2);
  const int32_t at = Clamp(GetParamLong(call, 3) - 1, 0, int32_t(s.size()));
  if (int32_t(s.size() + insert.size()) > kInsertLimit) {
    SetResultBytes(call, s);
    return;
  }
  s.insert(size_t(at), insert);
  SetResultBytes(call, s);
}

void CmdDeleteText(CommandCall& call) {
  std::string s = TextParam(call, 1);
  const int32_t at = Clamp(GetParamLong(call, 2) - 1, 0, int32_t(s.size()));
  const int32_t count = Clamp(GetParamLong(call, 3), 0, int32_t(s.size()) - at);
  if (at < int32_t(s.size()) && count > 0) s.erase(size_t(at), size_t(count));
  SetResultBytes(call, s);
}

void CmdReplaceText(CommandCall& call) {
  const std::string s = TextParam(call, 1), old = TextParam(call, 2), replacement = TextParam(call, 3);
  int32_t count = kDefaultReplacements;
  if (GetOptionalParamLong(call, 4, &count) && count < 0) count = 0;
  if (old.empty() || old.size() > s.size()) {
    SetResultBytes(call, s);
    return;
  }
  std::string out;
  size_t from = 0;
  for (int32_t made = 0; made < count && from < s.size();) {
    const int32_t found = Find(old, s.substr(from));
    if (found == 0) break;
    const size_t at = from + size_t(found) - 1;
    if (out.size() + (at - from) + replacement.size() > size_t(kLongTextLimit)) break;
    out.append(s, from, at - from);
    out += replacement;
    from = at + old.size() < s.size() ? at + old.size() : s.size();
    ++made;
  }
  out.append(s, from, std::string::npos);
  if (out.size() > size_t(kLongTextLimit)) out.resize(size_t(kLongTextLimit));
  SetResultBytes(call, out);
}

void CmdOverwriteText(CommandCall& call) {
  std::string s = TextParam(call, 1);
  const std::string replacement = TextParam(call, 2);
  const int32_t at = GetParamLong(call, 3);
  if (at >= 1)
    for (size_t i = 0; i < replacement.size() && size_t(at - 1) + i < s.size(); ++i) s[size_t(at - 1) + i] = replacement[i];
  SetResultBytes(call, s);
}

uint8_t LowerOf(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return uint8_t(c + ('a' - 'A'));
  for (const auto& pair : kLowerPairs)
    if (pair[0] == c) return pair[1];
  return c;
}

void CmdChangeCase(CommandCall& call) {
  std::string s = TextParam(call, 1);
  for (char& c : s) c = char(call.command == kCmdUppercase ? UpperChar(uint8_t(c)) : LowerOf(uint8_t(c)));
  SetResultBytes(call, s);
}

void CmdTransformText(CommandCall& call) {
  const std::string s = TextParam(call, 1);
  const int32_t flags = GetParamLong(call, 2), script = GetParamLong(call, 3);
  TbHandle source = NewMemHandle(int32_t(s.size()));
  TbHandle target = NewMemHandle(0);
  std::string out;
  if (source && target) {
    if (!s.empty()) std::memcpy(*source, s.data(), s.size());
    if (TbTransliterateText(source, target, int16_t(flags | (script & 0xFF)), -1) == 0)
      out.assign(*target, size_t(TbGetHandleSize(target)));
  }
  DisposeMemHandle(source);
  DisposeMemHandle(target);
  SetResultBytes(call, out);
}

}  // namespace

// Every text function reads its texts and makes its result apart.
constexpr int16_t kTextReadingCommands[] = {kCmdLength,      kCmdCharacterCode, kCmdPosition,     kCmdSubstring,
                                            kCmdInsertText,  kCmdDeleteText,    kCmdReplaceText,  kCmdOverwriteText,
                                            kCmdUppercase,   kCmdLowercase,     kCmdTransformText};

void RegisterTextFunctions() {
  for (int16_t command : kTextReadingCommands) RegisterTextReadingCommand(command);
  RegisterCommandRoutine(kCmdLength, CmdLength);
  RegisterCommandRoutine(kCmdCharacterCode, CmdCharacterCode);
  RegisterCommandRoutine(kCmdCharacter, CmdCharacter);
  RegisterCommandRoutine(kCmdPosition, CmdPosition);
  RegisterCommandRoutine(kCmdSubstring, CmdSubstring);
  RegisterCommandRoutine(kCmdInsertText, CmdInsertText);
  RegisterCommandRoutine(kCmdDeleteText, CmdDeleteText);
  RegisterCommandRoutine(kCmdReplaceText, CmdReplaceText);
  RegisterCommandRoutine(kCmdOverwriteText, CmdOverwriteText);
  RegisterCommandRoutine(kCmdUppercase, CmdChangeCase);
  RegisterCommandRoutine(kCmdLowercase, CmdChangeCase);
  RegisterCommandRoutine(kCmdTransformText, CmdTransformText);
}
