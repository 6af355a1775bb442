// Methods tokenised from their text run as the same methods written in the tests' assembler form:
// every variable they leave has the same value.
#include <gtest/gtest.h>

#include "design/methods/tests/TokeniserFixture.h"

// Writes small methods from source text through the editor's tokeniser, runs them by name and
// checks the variables they leave. TokenisedMethod parses its lines at once and rewrites the
// method list; LoadMethodNameList then makes the names known, so a method has to be loaded before
// a caller's text is tokenised. The tests cover control flow against an assembled twin, calls
// between methods, fields of a record, and interprocess variables that outlive one run.
class TokenisedMethods : public TokeniserFixture {};

TEST_F(TokenisedMethods, AMethodTokenisedFromTextGivesTheAssembledMethodsResults) {
  const std::vector<std::string> text = {
      "vSum:=0",
      "For ($i;1;10)",
      "  vSum:=vSum+($i*2)",
      "End for",
      "If (vSum>100)",
      "  vWord:=\"big\"",
      "Else",
      "  vWord:=\"small\"",
      "End if",
      "vLen:=LENGTH(vWord+\"!\")",
      "Case of",
      "  : (vLen=4)",
      "    vKind:=1",
      "  : (vLen=6)",
      "    vKind:=2",
      "Else",
      "  vKind:=3",
      "End case",
      "vBits:=(5 ?+ 1) ^| 3",
      "$n:=0",
      "While ($n<3)",
      "  $n:=$n+1",
      "End while",
      "vCount:=$n*10 % 7",
      "Repeat",
      "  vCount:=vCount+1",
      "Until (vCount>=9)",
      "vText:=UPPERCASE(SUBSTRING(\"abcdef\";2;3))  `a comment",
      "vTest:=(vSum=110) & (vWord#\"\") | (vLen<0)",
  };
  // The same statements without indentation, with command names set between percent signs for
  // Commands and the comment led in by "//".
  const std::vector<std::string> assembled = {
      "vSum:=0",
      "For ($i;1;10)",
      "vSum:=vSum+($i*2)",
      "End for",
      "If (vSum>100)",
      "vWord:=\"big\"",
      "Else",
      "vWord:=\"small\"",
      "End if",
      Commands("vLen:=%LENGTH%(vWord+\"!\")"),
      "Case of",
      ": (vLen=4)",
      "vKind:=1",
      ": (vLen=6)",
      "vKind:=2",
      "Else",
      "vKind:=3",
      "End case",
      "vBits:=(5?+1)^|3",
      "$n:=0",
      "While ($n<3)",
      "$n:=$n+1",
      "End while",
      "vCount:=$n*10%7",
      "Repeat",
      "vCount:=vCount+1",
      "Until (vCount>=9)",
      Commands("vText:=%UPPERCASE%(%SUBSTRING%(\"abcdef\";2;3)) //a comment"),
      "vTest:=(vSum=110)&(vWord#\"\")|(vLen<0)",
  };
  const std::vector<std::string> variables = {"vSum", "vWord", "vLen", "vKind", "vBits", "vCount", "vText", "vTest"};
  TokenisedMethod(1, "FromText", text);
  AddMethod(2, "Assembled", assembled);
  LoadMethodNameList();
  Outcome fromText = Run("FromText", variables);
  Outcome fromAssembler = Run("Assembled", variables);
  EXPECT_EQ(fromText.error, 0);
  EXPECT_EQ(fromAssembler.error, 0);
  // Equal results alone would also pass if both methods went wrong alike, so fixed values follow.
  // vSum is 2*(1+...+10) = 110, which is over 100 and makes vWord "big"; "big!" has 4 characters,
  // so the first case sets vKind to 1.
  EXPECT_EQ(fromText.values, fromAssembler.values);
  EXPECT_EQ(fromText.values["vSum"], "110");
  EXPECT_EQ(fromText.values["vWord"], "big");
  EXPECT_EQ(fromText.values["vKind"], "1");
  EXPECT_EQ(fromText.values["vText"], "BCD");
}

TEST_F(TokenisedMethods, AProjectMethodIsCalledByItsNameWithParameters) {
  TokenisedMethod(1, "Twice", {"$0:=$1*2"});
  // Twice must be a known name before the next line tokenises the call to it.
  LoadMethodNameList();
  TokenisedMethod(2, "Caller", {"vR:=Twice(21)+Twice(Twice(1))"});
  LoadMethodNameList();
  Outcome o = Run("Caller", {"vR"});
  EXPECT_EQ(o.error, 0);
  // Twice(21) is 42 and Twice(Twice(1)) is 4.
  EXPECT_EQ(o.values["vR"], "46");
  // Both ways of finding a method must accept the lower-case spelling and write the name back as
  // it was defined.
  for (bool byIndex : {true, false}) {
    CParser parser(byIndex);
    parser.Parse(nullptr, Uni("twice(1)"), false, nullptr);
    EXPECT_EQ(parser.GetToken(0)->Record().Kind(), 11) << "methods found through the index: " << byIndex;
    EXPECT_EQ(TextOf(parser.Stream(), nullptr), "Twice (1)");
  }
}

TEST_F(TokenisedMethods, AFieldOfARecordIsReadAndWrittenThroughTheDefaultTable) {
  // No default table is passed when these lines are parsed, so each field carries its table's name
  // in brackets.
  TokenisedMethod(1, "Fields", {"NEW CURRENT RECORD([People])", "[People]Name:=\"Ann\"", "[People]Age:=41",
                                "STORE CURRENT RECORD([People])", "vName:=[People]Name", "vAge:=[People]Age+1"});
  Outcome o = Run("Fields", {"vName", "vAge"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vName"], "Ann");
  EXPECT_EQ(o.values["vAge"], "42");
}

// A name typed with "<>" before it is the interprocess variable of that name, which every process
// shares, as it is with the interprocess mark itself; a text run by a method reads it the same way.
TEST_F(TokenisedMethods, TheOlderInterprocessMarkNamesTheVariableEveryProcessShares) {
  // The inner text is tokenised only when the method runs: it doubles 5 to 10, and vSeen becomes
  // 11.
  TokenisedMethod(1, "Shared", {"<>vShared:=5", "EXECUTE TEXT(\"<>vShared:=<>vShared*2\")", "vSeen:=<>vShared+1"});
  TokenisedMethod(2, "Other", {"vOther:=\u25CAvShared", "vProcess:=vShared"});
  const Outcome first = Run("Shared", {"vSeen"});
  EXPECT_EQ(first.error, 0);
  EXPECT_EQ(first.values.at("vSeen"), "11");
  // Has to run after "Shared", whose final 10 it reads.
  const Outcome other = Run("Other", {"vOther", "vProcess"});
  EXPECT_EQ(other.error, 0);
  EXPECT_EQ(other.values.at("vOther"), "10") << "another process reads the interprocess variable";
  EXPECT_EQ(other.values.at("vProcess"), "undefined") << "the process variable of that name is another";
}
