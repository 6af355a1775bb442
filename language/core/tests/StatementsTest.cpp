// Statements, expressions and command calls, run as methods in a language process.
#include "language/core/tests/LanguageFixture.h"

#include "language/core/BinaryOperators.h"

namespace {

using Statements = LanguageFixture;

// Each line probes one kind of parameter: fixed values, a repeating one, an optional one left out
// or given, alternatives by type, a variable the command writes to, code the command runs, and the
// number of a parameter.
TEST_F(Statements, CommandsTakeTheirParametersByTheirSyntax) {
  AddMethod(1, "Main", {
      "a:=#1(2;3)",
      "b:=#4(1;\"x\";3;4)",
      "d:=#5(7)",
      "e:=#5(7;\"abc\")",
      "f:=#8(5)",
      "g:=#8(\"t\")",
      "#2(h;\"set by a command\")",
      "#6(1+2*3)",
      "j:=#12($1)",
      "k:=#12(${2})",
      "l:=#12(x)",
  });
  Outcome o = Run("Main", {"a", "b", "d", "e", "f", "g", "h", "j", "k", "l"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "5");
  EXPECT_EQ(o.values["b"], "4") << "a repeating parameter takes any number";
  EXPECT_EQ(o.values["d"], "100") << "an optional trailing parameter left out";
  EXPECT_EQ(o.values["e"], "203");
  EXPECT_EQ(o.values["f"], "1");
  EXPECT_EQ(o.values["g"], "2") << "the alternative";
  EXPECT_EQ(o.values["h"], "set by a command");
  // Operators of equal rank apply from left to right, so 1+2*3 is (1+2)*3 = 9, not 7. The two
  // entries show that the command evaluates its code twice.
  EXPECT_EQ(TestLog(), (std::vector<std::string>{"9", "9"})) << "the command evaluates its code parameter";
  // Command 12 tells how its argument was named: $1 gives 1, the computed ${2} gives -2, and the
  // plain variable x gives 0.
  EXPECT_EQ(o.values["j"], "1");
  EXPECT_EQ(o.values["k"], "-2") << "a computed parameter number arrives negated";
  EXPECT_EQ(o.values["l"], "0");
}

// The command evaluates its code itself: the rest of the line after it is not run again as a
// statement, whether the code begins with a value or with a variable that could be a target.
TEST_F(Statements, ACodeParameterRunsOnlyWhereTheCommandRunsIt) {
  // Bump counts its own runs in <>calls, so the number of evaluations can be read afterwards. An
  // extra run of the line's remainder would make it 3.
  AddMethod(2, "Bump", {"<>calls:=<>calls+1", "$0:=<>calls"});
  AddMethod(1, "Main", {"<>calls:=0", "#6(M:Bump)", "after:=<>calls", "x:=5", "#6(x+1)", "done:=1"});
  Outcome o = Run("Main", {"after", "done"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["after"], "2") << "two evaluations by the command, none by the line";
  EXPECT_EQ(o.values["done"], "1") << "a code beginning with a variable is no assignment target";
}

// A star may follow values left out before it: the value read for a number node that it is not
// stands for no value, and the star node reads it again.
TEST_F(Statements, AStarTakesItsPlaceAfterOptionalValuesLeftOut) {
  AddMethod(1, "Main", {"a:=#16(7;*)", "b:=#16(*)", "c:=#16(7)", "d:=#16", "e:=#16(7;1=1;*)"});
  Outcome o = Run("Main", {"a", "b", "c", "d", "e"});
  EXPECT_EQ(o.error, 0);
  // The results follow ten times the first value plus 1 for a star: 7 with a star is 71, 7 alone
  // is 70, a star alone is 1 and no parameters give 0. The middle value 1=1 does not change the
  // 71.
  EXPECT_EQ(o.values["a"], "71");
  EXPECT_EQ(o.values["b"], "1") << "the star alone";
  EXPECT_EQ(o.values["c"], "70");
  EXPECT_EQ(o.values["d"], "0");
  EXPECT_EQ(o.values["e"], "71");
}

// Each bad call is followed by a second line, and after must stay undefined: the error stops the
// method at the line that raised it.
TEST_F(Statements, SyntaxErrorsOfCommandCalls) {
  struct Case {
    const char* line;
    int16_t error;
  };
  const Case kCases[] = {
      {"a:=#1", kErrorNoParenthesis}, {"a:=#1(1)", kErrorSyntax}, {"a:=#1(\"x\";2)", kErrorSyntax},
      {"a:=#13(1)", kErrorNotAvailable}, {"#2(3;4)", kErrorSyntax},
      {"a:=#990(1)", kErrorNotAvailable},  // no syntax for it: the command cannot pass for done
  };
  // The counter gives each case its own method number and name, M1, M2 and so on, so no case
  // replaces the method of another.
  int16_t n = 1;
  for (const Case& c : kCases) {
    AddMethod(n, "M" + std::to_string(n), {c.line, "after:=1"});
    Outcome o = Run("M" + std::to_string(n), {"after"});
    EXPECT_EQ(o.error, c.error) << c.line;
    EXPECT_EQ(o.values["after"], "undefined") << c.line;
    ++n;
  }
}

// Characters are counted from 1: in abc, index 2 is the b that becomes X and index 3 reads c. A
// pointer may be taken to a variable that has no value yet, and assigning through it gives the
// variable its value, as with v and $local.
TEST_F(Statements, AssignmentTargets) {
  AddMethod(1, "Main", {
      "t:=\"abc\"",
      "t[[2]]:=\"X\"",
      "t[[9]]:=\"Y\"",
      "c:=t[[3]]",
      "out:=t[[9]]",
      "$p:=->v",
      "$p->:=42",
      "v2:=$p->+1",
      "$q:=->$local",
      "$q->:=\"through a pointer\"",
      "lv:=$local",
  });
  Outcome o = Run("Main", {"t", "c", "out", "v", "v2", "lv"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["t"], "aXc") << "an index outside the text changes nothing";
  EXPECT_EQ(o.values["c"], "c");
  EXPECT_EQ(o.values["out"], "") << "an index outside the text reads an empty text";
  EXPECT_EQ(o.values["v"], "42");
  EXPECT_EQ(o.values["v2"], "43");
  EXPECT_EQ(o.values["lv"], "through a pointer");
}

// $mine belongs to Main's call, while the assignment runs inside Fill's. The pointer has to lead
// back to Main's locals, or Fill would write to a variable of its own and r would stay empty.
TEST_F(Statements, PointersToLocalsReachTheCallThatMadeThem) {
  AddMethod(1, "Fill", {"$1->:=\"filled\""});
  AddMethod(2, "Main", {"$mine:=\"empty\"", "M:Fill(->$mine)", "r:=$mine"});
  Outcome o = Run("Main", {"r"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["r"], "filled");
}

// The text index makes total and 3 into the name total3, which holds 7. A number index on the same
// variable is an error instead, and the method stops before after is set.
TEST_F(Statements, AnIndexOnAVariableThatIsNoArrayNamesAnotherVariable) {
  AddMethod(1, "Main", {"total3:=7", "total:=1", "b:=total{\"3\"}", "a:=total{3}", "after:=1"});
  Outcome o = Run("Main", {"a", "b", "after"});
  EXPECT_EQ(o.error, kErrorNotAnArray);
  EXPECT_EQ(o.values["b"], "7") << "a text index is appended to the name";
  EXPECT_EQ(o.values["after"], "undefined");
  RunInProcess([&](LanguageTask* task) {
    // With this flag set, the number index builds the name as a text index does, so a reads 7 and
    // no error is pending.
    task->suppressNonArrayError = 1;
    bool started = false;
    // The name is a Pascal string: the length byte 4, then the characters.
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04Main"), &started);
    EXPECT_EQ(PendingRuntimeError(), 0);
    EXPECT_EQ(Read("a"), "7") << "the variable total3 is read";
  });
}

// Reading x gives a value that nothing uses, which is an error rather than an empty statement, and
// the next line is not run.
TEST_F(Statements, ALineThatIsOnlyAVariableIsNoStatement) {
  AddMethod(1, "Main", {"x", "after:=1"});
  Outcome o = Run("Main", {"after"});
  EXPECT_EQ(o.error, kErrorNotStatement);
  EXPECT_EQ(o.values["after"], "undefined");
}

TEST_F(Statements, AnAssignmentInsideAnExpressionIsError49) {
  AddMethod(1, "Main", {"a:=1+(b:=2)"});
  EXPECT_EQ(Run("Main").error, kErrorAssignInExpression);
}

TEST_F(Statements, AnOperatorWhereAnOperandIsExpectedIsError50) {
  AddMethod(1, "Main", {"a:=/3"});
  EXPECT_EQ(Run("Main").error, kErrorOperatorExpected);
}

// The error is raised when execution reaches the bad line, not when the method starts: the first
// line has already set a to 1, and the third never sets it to 2.
TEST_F(Statements, UntokenisableTextIsError48) {
  AddMethod(1, "Main", {"a:=1", "~what was never tokenised", "a:=2"});
  Outcome o = Run("Main", {"a"});
  EXPECT_EQ(o.error, kErrorUntokenised);
  EXPECT_EQ(o.values["a"], "1");
}

// Edit doubles its first parameter, 5 to 10, and returns 10 + 1 = 11. Two values were passed, so
// the assignment to $3 has no parameter to reach and raises no error.
TEST_F(Statements, ParametersAndTheResult) {
  AddMethod(1, "Edit", {"$1:=$1*2", "$3:=1", "$0:=$1+$2"});
  AddMethod(2, "Main", {"r:=M:Edit(5;1)"});
  Outcome o = Run("Main", {"r"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["r"], "11") << "$1 is the call's own copy; $3 beyond the count does nothing";
}

// The joined text is target, and NAMEOF turns it into the variable of that name: 5 + 1 = 6.
TEST_F(Statements, ComputedNamesAndNamedConstants) {
  AddMethod(1, "Main", {"target:=5", "n:=\"tar\"+\"get\"", "r:=NAMEOF(n)+1"});
  Outcome o = Run("Main", {"r"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["r"], "6");
}

// Adding 1 to a date moves it one day on, here across the year's end. A time added to a time is
// counted in seconds, 3600 + 30 = 3630, and the i8 suffix keeps a product too large for 32 bits.
TEST_F(Statements, DatesTimesAndSixtyFourBits) {
  AddMethod(1, "Main", {"d:=!31/12/2023!+1", "t:=?01:00:00?+?00:00:30?", "w:=4000000000i8*2i8"});
  Outcome o = Run("Main", {"d", "t", "w"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["d"], "1/1/2024");
  EXPECT_EQ(o.values["t"], "3630");
  EXPECT_EQ(o.values["w"], "8000000000i8");
}

}  // namespace
