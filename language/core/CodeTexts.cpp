// CodeTexts: the text of a token and of a line is the method editor's writer's, so that the tools
// show code exactly as the editor does; the categories and styles are the language's own, by token
// kind, so that they need no editor.
#include "language/core/CodeTexts.h"

#include <algorithm>
#include <cstring>

#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokenReader.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/AnsiMacConversion.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Turns tokenised lines into text and text into tokenised lines through the installed
// TokeniserServices, while a token's style and category come from its kind and, for a field, from
// whether the structure has it. TokenText handles one token; MacLineText writes a whole line,
// which CodeToText then converts. In the other direction TokenizeLines cuts the text and passes
// each piece to TokenizeText, which sets the current task's default table for the call and puts it
// back afterwards.
constexpr char kCarriageReturn = '\r';

struct KindLook {
  int16_t category;
  int16_t style;
};

int16_t Word(const uint8_t* token, int32_t at) {
  int16_t w;
  std::memcpy(&w, token + at, 2);
  return w;
}

// The token holds the field at byte 2 and the table at byte 4. Table 0 stands for the default
// table: with default table 3, field 5 exists if table 3 has at least five fields.
bool FieldExists(int16_t defaultTable, const uint8_t* token) {
  const int16_t field = Word(token, 2);
  int16_t table = Word(token, 4);
  if (table == 0) table = defaultTable;
  if (table < 1 || table > DescriptorTableCount()) return false;
  TbHandle descriptor = TableDescriptor(table);
  return descriptor && field >= 1 && field <= DescriptorFieldCount(descriptor);
}

KindLook LookOf(uint8_t kind) {
  switch (kind) {
    case kTokenCommand: return {kTokenCategoryCommand, 1};
    case kTokenProcessVariable: return {kTokenCategoryProcessVariable, 0};
    case kTokenMethod: return {kTokenCategoryMethod, 2};
    case kTokenParameter: return {kTokenCategoryParameter, 0};
    case kTokenPluginRoutine: return {kTokenCategoryPlugin, 3};
    case kTokenComment: return {kTokenCategoryComment, 0};
    case kTokenLocalVariable: return {kTokenCategoryLocal, 0};
    case kTokenUntokenised: return {kTokenCategoryUntokenised, 0};
    case kTokenInterprocessVariable: return {kTokenCategoryInterprocess, 0};
    case kTokenNamedConstant: return {kTokenCategorySecondTable, 4};
    default:
      if ((kind >= kTokenWhile && kind <= kTokenEndCase) || (kind >= kTokenFor && kind <= kTokenUntil))
        return {kTokenCategoryKeyword, 1};
      return {kTokenCategoryPlain, 0};
  }
}

// A line's text as the writer gives it (Macintosh characters), null without a writer.
TbHandle MacLineText(TbHandle code, int16_t table) {
  if (!code || !*code || TbGetHandleSize(code) < kCodeLineHeaderSize) return nullptr;
  return Installed<TokeniserServices>().lineText(code, table);
}

// A missing text becomes an empty handle, so *text is null only when that allocation fails too;
// the length is then 0.
void Answer(TbHandle made, TbHandle* text, int32_t* length) {
  *text = made ? made : NewMemHandle(0);
  *length = *text ? TbGetHandleSize(*text) : 0;
}

}  // namespace

void TokenText(int16_t defaultTable, const uint8_t* token, unsigned char* text, int16_t maximum, int16_t* style,
               int16_t* category) {
  text[0] = 0;
  KindLook look = LookOf(token[0]);
  if (token[0] == kTokenField) {
    // A field that does not exist keeps the empty text and never reaches the writer.
    if (!FieldExists(defaultTable, token)) {
      *style = 0;
      *category = kTokenCategoryBadField;
      return;
    }
    look = {kTokenCategoryField, 0};
  }
  *style = look.style;
  *category = look.category;
  const auto write = Installed<TokeniserServices>().tokenText;
  if (!write || !write(defaultTable, token, text)) text[0] = 0;
  text[0] = uint8_t(std::min<int>(text[0], std::clamp<int16_t>(maximum, 0, 255)));
}

int16_t TokenizeText(int16_t table, const char* text, int32_t length, TbHandle* code) {
  *code = nullptr;
  LanguageTask* task = CurrentLanguageTask();
  const int16_t savedTable = task ? task->defaultTable : 0;
  if (task) task->defaultTable = table;
  TbHandle source = NewMemHandle(std::max(length, 0));
  int16_t error = -108;
  if (source) {
    if (length > 0) std::memcpy(*source, text, size_t(length));
    error = Installed<TokeniserServices>().tokenise(nullptr, code, source, std::max(length, 0), 0);
    TbDisposeHandle(source);
  }
  // Put back whether or not the tokenising worked, so that the task goes on with its own table.
  if (task) task->defaultTable = savedTable;
  if (error != 0) *code = nullptr;
  return error;
}

std::vector<TbHandle> TokenizeLines(int16_t table, const char* text, int32_t length) {
  std::vector<TbHandle> lines;
  int32_t start = 0;
  // Running to i == length closes the last piece, which has no return after it. For the three
  // characters a, return, b the cuts fall at 1 and 3, giving two lines.
  for (int32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != kCarriageReturn) continue;
    TbHandle line = nullptr;
    // The error is dropped but the null line is still added, so a line's place in the list matches
    // its place in the text.
    TokenizeText(table, text + start, i - start, &line);
    lines.push_back(line);
    start = i + 1;
  }
  return lines;
}

void CodeToMacText(TbHandle code, int16_t table, TbHandle* text, int32_t* length) {
  Answer(MacLineText(code, table), text, length);
}

void CodeToText(TbHandle code, int16_t table, TbHandle* text, int32_t* length) {
  TbHandle mac = MacLineText(code, table);
  if (mac && TbGetHandleSize(mac) > 0) {
    const int32_t size = TbGetHandleSize(mac);
    TbHandle converted = NewMemHandle(size);
    if (converted) {
      const uint8_t* from = reinterpret_cast<const uint8_t*>(*mac);
      uint8_t* to = reinterpret_cast<uint8_t*>(*converted);
      MacToAnsi(&from, &to, to + size, size);
      // The handle was made as large as the source, which also bounds the conversion, and is now
      // cut back to the bytes written.
      TbSetHandleSize(converted, int32_t(to - reinterpret_cast<uint8_t*>(*converted)));
    }
    TbDisposeHandle(mac);
    mac = converted;
  }
  Answer(mac, text, length);
}

bool LineCallsCommand(TbHandle line, int16_t command, bool* noCommand) {
  *noCommand = true;
  if (!line || !*line) return false;
  bool calls = false;
  int16_t position = 0;
  // ReadToken moves position on, and the end-of-line token is the only way out of the loop, so the
  // line must contain one.
  for (;;) {
    const uint8_t* token;
    ReadToken(line, &token, &position);
    if (token[0] == kTokenEndOfLine) break;
    if (token[0] != kTokenCommand) continue;
    *noCommand = false;
    if (Word(token, 2) == command) calls = true;
  }
  return calls;
}
