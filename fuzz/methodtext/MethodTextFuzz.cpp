// MethodTextFuzz: lines of method text from outside through both tokenisers and back. The first byte
// chooses the tokeniser: the runtime's, over the rest as Macintosh bytes (with bit 2 on a system of
// two-byte characters, Shift-JIS), or the editor's, over the rest as UTF-16 units (two bytes each,
// low byte first), whose line check and syntax hint run too; with bit 3 the rest is pasted text
// (UTF-8 bytes, any line ends), read line by line as the editor takes it. Each line's stream is validated, written
// back as text and tokenised again; a stream that fails its validation is a fault.
#include <cstdlib>
#include <string>
#include <vector>

#include "design/methods/ByteTokeniser.h"
#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineCheck.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTextLines.h"
#include "design/methods/MethodsHooks.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "language/core/LanguageCoreHooks.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/IntlServices.h"

namespace {

constexpr size_t kLongestLine = 40000;

FuzzSeed Seed(const char* name, char mode, const std::string& text) {
  std::vector<uint8_t> bytes{uint8_t(mode)};
  for (char c : text) {
    bytes.push_back(uint8_t(c));
    if (mode == 'e') bytes.push_back(0);
  }
  return {name, bytes};
}

void Check(TbHandle stream) {
  if (ValidateLine(nullptr, stream) != kLineValid) std::abort();
}

void BytesRoundTrip(const uint8_t* text, size_t size) {
  TbHandle stream = NewLineStream();
  if (!stream) return;
  TokeniseBytes(0, stream, text, int32_t(size), true);
  Check(stream);
  CTokens2Text writer(stream, nullptr);
  VSharedUniString styled;
  writer.GetText(styled);
  const std::string written = PlainMacText(styled);
  TokeniseBytes(0, stream, reinterpret_cast<const uint8_t*>(written.data()), int32_t(written.size()), true);
  Check(stream);
  TbDisposeHandle(stream);
}

void EditorRoundTrip(const uint8_t* data, size_t size) {
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  CParser parser;
  parser.Parse(nullptr, VSharedUniString(units.data(), int32_t(units.size())), false, nullptr);
  Check(parser.Stream());
  VSharedUniString normal;
  parser.GetResultText(normal, nullptr, true);
  int32_t caret = int32_t(units.size() / 2);
  VSharedUniString styled;
  parser.GetResultText(styled, &caret, false);
  for (const bool syntax : {true, false}) {
    VSharedUniString check;
    bool hasSyntax = false;
    CheckLine(parser, check, caret, &hasSyntax, syntax);
  }
  const std::u16string plain = PlainText(normal);
  CParser again;
  again.Parse(nullptr, VSharedUniString(plain.data(), int32_t(plain.size())), false, nullptr);
  Check(again.Stream());
}

}  // namespace

void FuzzStartUp() {
  StartSystemForFuzzing([] {
    InstallLanguageCoreHooks();
    InstallMethodsHooks();
  });
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {Seed("assignment", 'b', "vA:=vB+1*(2-$1)"),
          Seed("texts", 'e', "vT:=\"a\\\"b\\n\"+\"c\"  `note"),
          Seed("marks", 'b', "vD:=!12/03/2024!+\xA0" "12:30:05\xA0" "+\xD4k17;2\xD4"),
          Seed("operators", 'e', "vX:=(vA ^| 3) << 2 >> 1 ?+ 4 ?? 5 & vB | vC"),
          Seed("fields", 'b', "[T]F'G:=[T]+${1}->vP"),
          Seed("two-byte", 'f', "v\x95\x5C:=\"\x81\x69\"+1 `\x95\x5C"),
          Seed("pasted", 'h', "vA:=1\r\nvB:=\x01\x05\x01\xC3\xA9\rvC:=\xFF\xC0\xAF\n\n`\xE2\x80")};
}

// The runtime's tokeniser as a Japanese system runs it.
void TwoByteRoundTrip(const uint8_t* text, size_t size) {
  static VIntlMgr* const japanese = [] {
    auto* m = new VIntlMgr;
    m->SetUp(0x0411);
    return m;
  }();
  VIntlMgr* const saved = gCurrentIntlMgr;
  gCurrentIntlMgr = japanese;
  DoubleByteSystem = 1;
  BytesRoundTrip(text, size);
  DoubleByteSystem = 0;
  gCurrentIntlMgr = saved;
}

// Every line read is a valid stream or none, and a line read writes back to text that reads again.
void PastedText(const uint8_t* data, size_t size) {
  std::vector<MethodTextLine> lines = ReadMethodTextLines(data, size, nullptr);
  for (const MethodTextLine& line : lines) {
    if (!line.stream) continue;
    Check(line.stream);
    CTokens2Text writer(line.stream, nullptr);
    VSharedUniString styled;
    writer.GetText(styled);
    const std::u16string plain = PlainText(styled);
    CParser again;
    again.Parse(nullptr, VSharedUniString(plain.data(), int32_t(plain.size())), false, nullptr);
    Check(again.Stream());
  }
  DisposeMethodTextLines(lines);
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kLongestLine) return;
  if (data[0] & 8) PastedText(data + 1, size - 1);
  else if (data[0] & 1) EditorRoundTrip(data + 1, size - 1);
  else if (data[0] & 4) TwoByteRoundTrip(data + 1, size - 1);
  else BytesRoundTrip(data + 1, size - 1);
}
