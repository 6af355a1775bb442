// The development tools' texts of code over the method editor's writer: each token's text with its
// display category and style, text tokenised line by line and written back in either character set,
// and whether a line calls a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/methods/MethodTexts.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/CodeTexts.h"

namespace {

// Tokenises Macintosh text into code handles, then checks what the writers and the line query make
// of them. Tokenised supplies the code and Text writes it back in either character set, disposing
// of the text handle it receives. The code handles belong to the tests, which dispose of them
// after use. Tokenised only records a failure and carries on, so a test must assert that the
// handle is not null before reading it.
class CodeTexts : public TokeniserFixture {
 protected:
  static TbHandle Tokenised(const std::string& mac, int16_t table = 0) {
    TbHandle code = nullptr;
    EXPECT_EQ(TokenizeText(table, mac.data(), int32_t(mac.size()), &code), 0) << mac;
    return code;
  }
  // The length starts at -1, so a writer that leaves it unset yields an empty string here instead
  // of a read of unknown size.
  static std::string Text(TbHandle code, bool mac) {
    TbHandle text = nullptr;
    int32_t length = -1;
    if (mac) CodeToMacText(code, kPeople, &text, &length);
    else CodeToText(code, kPeople, &text, &length);
    EXPECT_NE(text, nullptr);
    std::string out = text && length > 0 ? std::string(*text, size_t(length)) : std::string();
    if (text) TbDisposeHandle(text);
    return out;
  }
};

TEST_F(CodeTexts, EachTokenHasItsTextCategoryAndStyle) {
  TbHandle code = Tokenised("[People]Age+Length(vName)+$1", kPeople);
  ASSERT_NE(code, nullptr);
  struct Seen {
    std::string text;
    int16_t category, style;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  int32_t position = 0;
  // ReadRecord moves position on to the next record. The end-of-line token alone stops the loop
  // and is not recorded, so code without one would be read past its end.
  for (TokenRecord r = ReadRecord(code, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(code, &position)) {
    unsigned char text[256];
    // Neither -1 matches an expected value, so an output that TokenText leaves unset shows up as a
    // mismatch.
    int16_t style = -1, category = -1;
    TokenText(kPeople, r.bytes, text, 255, &style, &category);
    seen.push_back({std::string(reinterpret_cast<char*>(text + 1), text[0]), category, style});
  }
  unsigned char length[256];
  // The expected spelling of command 16 is looked up, as it is the writer's own name for the
  // command that must come back.
  CommandName(16, length);
  const std::vector<Seen> expected = {
      {"[People]Age", kTokenCategoryField, 0},
      {"+", kTokenCategoryPlain, 0},
      {std::string(reinterpret_cast<char*>(length + 1), length[0]), kTokenCategoryCommand, 1},
      {"(", kTokenCategoryPlain, 0},
      {"vName", kTokenCategoryProcessVariable, 0},
      {")", kTokenCategoryPlain, 0},
      {"+", kTokenCategoryPlain, 0},
      {"$1", kTokenCategoryParameter, 0},
  };
  EXPECT_EQ(seen.size(), expected.size());
  // The size check above does not stop the test, so the loop is held to the shorter list to keep
  // both indexes in range.
  for (size_t i = 0; i < std::min(seen.size(), expected.size()); ++i) {
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
    EXPECT_EQ(seen[i].category, expected[i].category) << expected[i].text;
    EXPECT_EQ(seen[i].style, expected[i].style) << expected[i].text;
  }
  // The token is built by hand, so the writer meets a field number that did not come from parsing
  // a name.
  TokenRecord missing = FieldToken(kPeople, 99, 0, nullptr);
  unsigned char text[256];
  int16_t style = -1, category = -1;
  TokenText(kPeople, missing.bytes, text, 255, &style, &category);
  EXPECT_EQ(category, kTokenCategoryBadField) << "a field the table does not have";
  EXPECT_EQ(text[0], 0);
  TbDisposeHandle(code);
}

TEST_F(CodeTexts, TextIsCutIntoLinesAndWrittenBackInEitherCharacterSet) {
  EXPECT_EQ(TokenizeLines(0, "", 0).size(), 1u) << "an empty text is one empty line";
  const std::string source = "vA:=1\rvB:=\"caf\x8E\"";  // "é" in the Macintosh set
  std::vector<TbHandle> lines = TokenizeLines(kPeople, source.data(), int32_t(source.size()));
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_NE(lines[0], nullptr);
  ASSERT_NE(lines[1], nullptr);
  EXPECT_EQ(Text(lines[0], true), "vA:=1");
  EXPECT_EQ(Text(lines[1], true), "vB:=\"caf\x8E\"");
  // The same code is written twice: byte 0x8E comes back unchanged in the Macintosh set and as
  // 0xE9 in the system's, so the conversion belongs to the writer and not to the stored code.
  EXPECT_EQ(Text(lines[1], false), "vB:=\"caf\xE9\"") << "in the system's character set";
  for (TbHandle l : lines) TbDisposeHandle(l);
  EXPECT_EQ(Text(nullptr, true), "") << "no code, an empty text";
}

TEST_F(CodeTexts, ALineCallsACommandOrNone) {
  // The two answers are separate. The first line calls command 16, so asking for 13 gives calls
  // false and none false as well; only a line with no command at all sets none.
  const struct {
    const char* text;
    int16_t command;
    bool calls, none;
  } cases[] = {
      {"vA:=Length(\"ab\")", 16, true, false},
      {"vA:=Length(\"ab\")", 13, false, false},
      {"vA:=1+2", 16, false, true},
  };
  for (const auto& c : cases) {
    TbHandle code = Tokenised(c.text);
    ASSERT_NE(code, nullptr) << c.text;
    bool none = false;
    EXPECT_EQ(LineCallsCommand(code, c.command, &none), c.calls) << c.text;
    EXPECT_EQ(none, c.none) << c.text;
    TbDisposeHandle(code);
  }
}

}  // namespace
