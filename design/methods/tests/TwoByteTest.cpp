// The byte-text tokeniser on a system whose script has two-byte characters (Shift-JIS bytes): the
// symbols of a list 104 loaded for that system stand for their roles, and the bytes of a two-byte
// character never act as punctuation.
#include <gtest/gtest.h>

#include "design/methods/MethodTexts.h"
#include "design/methods/TwoByteSymbols.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "platform/porting/TbScript.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/IntlTestSupport.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/IntlServices.h"

namespace {

// The full-width forms of "+", "(", ")" and of the operator ">>" (item 42) in Shift-JIS.
const std::string kPlus = "\x81\x7B", kOpen = "\x81\x69", kClose = "\x81\x6A", kShift = "\x81\x84\x81\x84";
// The full-width "≦", standing for the operator "<=" (item 28).
const std::string kLessOrEqual = "\x81\x85";
// A character whose second byte is the code of the backslash.
const std::string kTable = "\x95\x5C";

}  // namespace

class TwoByteTexts : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    fJapanese.SetUp(0x0411);
    ASSERT_EQ(fJapanese.GetScriptCode(), kTbScriptJapanese);
    std::vector<std::string> items;
    for (int16_t item = 1; item <= 39; ++item) {
      unsigned char text[256];
      LanguageSymbol(item, text);
      items.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
    }
    items[15] = kPlus;
    items[6] = kOpen;
    items[7] = kClose;
    for (const char* more : {"^|", "~", "", "<<", "?+", "?-", "??"}) items.emplace_back(more);
    items[41] = kShift;
    items[27] = kLessOrEqual;
    // The program's list is read before the file that replaces it is current.
    fSymbols = CreateOpenResFile(fFolder / "symbols.rsrc");
    ASSERT_NE(fSymbols, -1);
    TbAddResource(MakeStringList(items), kTbTypeStringList, kSymbolsList, nullptr);
  }
  void TearDown() override {
    TwoByteOff();
    TbCloseResFile(fSymbols);
    TokeniserFixture::TearDown();
  }
  void TwoByteOn() {
    fSaved = gCurrentIntlMgr;
    gCurrentIntlMgr = &fJapanese;
    DoubleByteSystem = 1;
  }
  void TwoByteOff() {
    if (DoubleByteSystem) gCurrentIntlMgr = fSaved;
    ResetSystemState();
  }

  static std::vector<uint8_t> BytesTokenised(const std::string& mac) {
    TbHandle line = NewLineStream();
    TokeniseBytes(0, line, reinterpret_cast<const uint8_t*>(mac.data()), int32_t(mac.size()), true);
    std::vector<uint8_t> out = Tokens(line);
    TbDisposeHandle(line);
    return out;
  }

  VIntlMgr fJapanese;
  VIntlMgr* fSaved = nullptr;
  int16_t fSymbols = -1;
};

TEST_F(TwoByteTexts, FullWidthSymbolsReadAsTheirRoles) {
  const struct {
    std::string twoByte;
    const char* same;  // the same line in one-byte symbols
  } cases[] = {
      {"vA" + kPlus + "1", "vA+1"},
      {"vA:=Length" + kOpen + "\"x\"" + kClose, "vA:=Length(\"x\")"},
      {"vA" + kShift + "2", "vA>>2"},                   // two characters, one symbol
      {"vA:=(1+2)*3;vB<=4", "vA:=(1+2)*3;vB<=4"},      // the one-byte symbols stay
      {"vA:=?+1", "vA:=?+1"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> expected = BytesTokenised(c.same);
    TwoByteOn();
    EXPECT_EQ(BytesTokenised(c.twoByte), expected) << c.same;
    TwoByteOff();
  }
}

TEST_F(TwoByteTexts, TheBytesOfATwoByteCharacterNeverActAsPunctuation) {
  std::vector<std::vector<unsigned char>> names;  // the length-prefixed texts, kept for the records
  const auto name = [&names](const std::string& bytes) {
    std::vector<unsigned char> text(1, uint8_t(bytes.size()));
    text.insert(text.end(), bytes.begin(), bytes.end());
    names.push_back(std::move(text));
    return names.back().data();
  };
  const auto tokens = [](std::initializer_list<TokenRecord> records) {
    TbHandle line = NewLineStream();
    for (const TokenRecord& r : records) AppendRecord(line, r);
    std::vector<uint8_t> out = Tokens(line);
    TbDisposeHandle(line);
    return out;
  };
  const struct {
    std::string text;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"v" + kTable + ":=1", tokens({NamedToken(kTokenProcessVariable, name("v" + kTable)), SimpleToken(kTokenAssign),
                                     RealConstant(1)})},
      {kTable + "+1", tokens({NamedToken(kTokenProcessVariable, name(kTable)), OperatorToken(0), RealConstant(1)})},
      // Texts and comments keep what was written, full-width symbols too.
      {"\"" + kOpen + kTable + "\"", tokens({TextConstant(name(kOpen + kTable))})},
      {"`" + kOpen + kTable, tokens({TextToken(kTokenComment, name(kOpen + kTable))})},
      {"$" + kTable, tokens({NamedToken(kTokenLocalVariable, name(kTable))})},
      // A second byte of the code of the non-breaking space ends no name; a name keeps no half character.
      {"v\x82\xCA:=1", tokens({NamedToken(kTokenProcessVariable, name("v\x82\xCA")), SimpleToken(kTokenAssign),
                                 RealConstant(1)})},
      {std::string(79, 'w') + kTable, tokens({TextToken(kTokenUntokenised, name(std::string(79, 'w')))})},
  };
  TwoByteOn();
  for (const auto& c : cases) EXPECT_EQ(BytesTokenised(c.text), c.expected) << c.text;
  TwoByteOff();
  EXPECT_NE(BytesTokenised("v" + kTable + ":=1"), cases[0].expected) << "one byte at a time the second byte is a backslash";
}

// The editor's tokeniser: the full-width forms convert to two bytes in the system's character set,
// so they are the list's two-byte symbols; one of them stands for an operator of two characters.
class TwoByteEditor : public TwoByteTexts {
 protected:
  // A Japanese system's managers with the characters of these tests: ASCII, ＋ （ ） ≦ and 表.
  void JapaneseManagers(FreshIntlManagers& managers) {
    TableFileSpec spec;
    spec.tableSet = 1;
    spec.charSize = 2;
    spec.leadBytes = {0x81, 0x95};
    for (uint32_t b = 0x20; b < 0x7F; ++b) spec.macToUni[b] = char16_t(b);
    spec.macToUni[0x817B] = u'\uFF0B';
    spec.macToUni[0x8169] = u'\uFF08';
    spec.macToUni[0x816A] = u'\uFF09';
    spec.macToUni[0x8185] = u'\u2266';
    spec.macToUni[0x955C] = u'\u8868';
    spec.winToUni = spec.macToUni;
    WriteTableFile(managers.LanguageSupport() / "japanese.uni", spec);
    managers.Start();
    ASSERT_EQ(gCurrentIntlMgr->GetScriptCode(), kTbScriptJapanese);
    TbUseResFile(fSymbols);
  }
};

TEST_F(TwoByteEditor, FullWidthSymbolsReadAsTheirRolesAndTheTextKeepsThem) {
  FreshIntlManagers managers(0x0411);
  JapaneseManagers(managers);
  DoubleByteSystem = 1;
  const struct {
    const char* twoByte;
    const char* same;
  } cases[] = {
      {"vA:=vB\uFF0B1", "vA:=vB+1"},
      {"vA:=Length\uFF08\"x\"\uFF09", "vA:=Length(\"x\")"},
      {"vA:=vB\u22661", "vA:=vB<=1"},
      {"vA:=vB<=1", "vA:=vB<=1"},
  };
  for (const auto& c : cases) {
    CParser parser;
    parser.Parse(People(), Uni(c.twoByte), false, nullptr);
    DoubleByteSystem = 0;
    const Parsed expected = Parse(c.same, People());
    DoubleByteSystem = 1;
    EXPECT_EQ(Tokens(parser.Stream()), expected.tokens) << c.same;
    EXPECT_EQ(Shown(PlainText(parser.StyledText())), c.twoByte) << "the styled text keeps what was typed";
  }
  DoubleByteSystem = 0;
}

TEST_F(TwoByteEditor, ALineIsWrittenBackWithPlainSpacesAndTwoByteCharactersWhole) {
  FreshIntlManagers managers(0x0411);
  JapaneseManagers(managers);
  DoubleByteSystem = 1;
  const struct {
    std::string text;
    std::u16string written;
  } cases[] = {
      {"vA:=vB&vC", u"vA:=vB & vC"},
      {"vT:=\"" + kTable + "\"", u"vT:=\"\u8868\""},  // the second byte is no backslash to escape
      {"v" + kTable + ":=1", u"v\u8868:=1"},
  };
  for (const auto& c : cases) {
    TbHandle line = NewLineStream();
    TokeniseBytes(0, line, reinterpret_cast<const uint8_t*>(c.text.data()), int32_t(c.text.size()), true);
    CTokens2Text writer(line, nullptr);
    VSharedUniString styled;
    writer.GetText(styled);
    EXPECT_EQ(PlainText(styled), c.written) << c.text;
    CParser parser;
    parser.Parse(nullptr, VSharedUniString(c.written.data(), int32_t(c.written.size())), false, nullptr);
    EXPECT_EQ(Tokens(parser.Stream()), Tokens(line)) << "the editor reads the text back to the same tokens";
    TbDisposeHandle(line);
  }
  DoubleByteSystem = 0;
}
