// The syntax hint: the command whose parameters hold the caret, its syntax line read from the
// companion resource file the build compiles into the extensions folder, and the line messages.
#include <gtest/gtest.h>

#include "design/methods/CommandSyntax.h"
#include "design/methods/LineCheck.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/PreferenceStartUp.h"

class SyntaxHint : public TokeniserFixture {
 protected:
  // The program's list 2 names the companion file, as the server's resources do.
  void SetUp() override {
    TokeniserFixture::SetUp();
    fNames = CreateOpenResFile(fFolder / "names.rsrc");
    ASSERT_NE(fNames, -1);
    TbAddResource(MakeStringList({"Q9 Server", "Q9 Server"}), kTbTypeStringList, 2, nullptr);
    ASSERT_NE(OpenAuxiliaryResourceFile(), -1) << "the companion file beside the test program";
    TbUseResFile(fNames);
  }
  void TearDown() override {
    if (AuxiliaryResFile != -1) TbCloseResFile(AuxiliaryResFile);
    AuxiliaryResFile = -1;
    TbCloseResFile(fNames);
    TokeniserFixture::TearDown();
  }

  static std::string Syntax(int16_t command) {
    VSharedUniString text;
    GetCommandSyntax(command, text);
    return Shown(PlainText(text));
  }
  static std::string SyntaxOf(const char* name) {
    unsigned char word[256];
    word[0] = uint8_t(std::strlen(name));
    std::memcpy(word + 1, name, word[0]);
    return Syntax(FindCommand(word));
  }

  int16_t fNames = -1;
};

TEST_F(SyntaxHint, ACommandsSyntaxLineComesFromTheCompanionFile) {
  EXPECT_EQ(SyntaxOf("Length"), "LENGTH (text)");
  EXPECT_EQ(SyntaxOf("Query"), "QUERY {({table}; {formula})}");
  EXPECT_EQ(SyntaxOf("Substring"), "SUBSTRING (text; number; {number})");
  EXPECT_EQ(Syntax(5), "") << "a number without a command";
  EXPECT_EQ(Syntax(0), "");
  EXPECT_EQ(Syntax(-3), "");
}

TEST_F(SyntaxHint, TheCaretsCommandIsTheInnermostCallOpenThere) {
  const struct {
    const char* text;
    int32_t caret;  // in the source
    const char* syntax;
  } cases[] = {
      {"vA:=Substring(Length(\"abc\");1)", 22, "LENGTH (text)"},  // inside the inner parentheses
      {"vA:=Substring(Length(\"abc\");1)", 27, "SUBSTRING (text; number; {number})"},  // after the inner ")"
      {"vA:=Substring(Length(\"abc\");1)", 29, "SUBSTRING (text; number; {number})"},
      {"vA:=Substring(Length(\"abc\");1)", 30, ""},  // after the last ")"
      {"vA:=Substring(Length(\"abc\");1)", 2, ""},   // before any command
      {"vA:=Substring(Length(\"abc\");1)", 0, ""},
      {"Length(\"x\")+Length", 8, "LENGTH (text)"},
      {"Length(vT):=1", 13, ""},  // the assignment ends every call
      // A call without parentheses ends with the parenthesis of the call around it.
      {"Substring(\"ab\";Length)+vX", 25, ""},
      {"Substring(\"ab\";Length)+vX", 21, "LENGTH (text)"},
  };
  for (const auto& c : cases) {
    CParser parser;
    parser.Parse(People(), Uni(c.text), false, nullptr);
    VSharedUniString styled;
    int32_t caret = c.caret;
    parser.GetResultText(styled, &caret, false);
    VSharedUniString text;
    bool hasSyntax = false;
    EXPECT_EQ(CheckLine(parser, text, caret, &hasSyntax, true), std::string(c.syntax).size() > 0) << c.text;
    EXPECT_TRUE(hasSyntax);
    EXPECT_EQ(Shown(PlainText(text)), c.syntax) << c.text << " at " << c.caret;
  }
}

TEST_F(SyntaxHint, WithoutTheSyntaxTheLinesMessageIsAnswered) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"vA:=(1+2", "A parenthesis is not closed."},
      {"vA:=[Nope]x", "This line holds an unknown word."},
      {"vA:=1;If (1)", "A control keyword must begin its line."},
      {"vA:=Length(\"x\")", ""},
  };
  for (const auto& c : cases) {
    CParser parser;
    parser.Parse(People(), Uni(c.text), false, nullptr);
    VSharedUniString text;
    bool hasSyntax = true;
    EXPECT_EQ(CheckLine(parser, text, 3, &hasSyntax, false), std::string(c.message).size() > 0) << c.text;
    EXPECT_FALSE(hasSyntax);
    EXPECT_EQ(Shown(PlainText(text)), c.message) << c.text;
  }
}
