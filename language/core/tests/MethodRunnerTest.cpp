/*
 * Runs small methods through the method runner and checks the variables they leave, the error they
 * end with and what they write to the test log. Most tests add methods by number and name, call
 * Run on one and compare the values, which come back as text. Tests about aborts, tracing or
 * taking turns start a process with Spawn and use Pass to drive the scheduler until a condition
 * holds, changing flags or code between passes. Where a test replaces hooks or structure
 * properties, it puts others back before it ends.
 */
#include "language/core/tests/LanguageFixture.h"

#include "language/core/ApplicationServices.h"
#include "language/core/BinaryOperators.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/PluginServices.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/StructureCache.h"
#include "toolbox/streams/PseudoResChanges.h"

namespace {

using MethodRunner = LanguageFixture;

TEST_F(MethodRunner, AssignmentsAndArithmeticRunLeftToRight) {
  AddMethod(1, "Compute", {
      "a:=1+2*3",
      "b:=1+(2*3)",
      "c:=-5+2",
      "d:=--5",
      "e:=2 3",
      "f:=7/2",
      "g:=\"ab\"+\"cd\"",
      "h:=7\\0",
      "i:=7%0",
  });
  Outcome o = Run("Compute", {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "9") << "no precedence: (1+2)*3";
  EXPECT_EQ(o.values["b"], "7");
  EXPECT_EQ(o.values["c"], "-3") << "a leading minus negates the first operand";
  EXPECT_EQ(o.values["d"], "5") << "two minus signs cancel";
  EXPECT_EQ(o.values["e"], "6") << "two operands without an operator are multiplied";
  EXPECT_EQ(o.values["f"], "3.5");
  EXPECT_EQ(o.values["g"], "abcd");
  EXPECT_EQ(o.values["h"], "0") << "integer division by zero answers 0";
  EXPECT_EQ(o.values["i"], "0") << "modulo by zero answers 0";
}

// The Repeat tests its condition after the body, so $n goes 2, 4, 6, 8 and stops at 8. In the last
// loop $j is a long at 1 and its step of 0.5 adds 0. It would stay at 1 for good, so the If sets
// it to 100 once half reaches 51, which is past the end of 3.
TEST_F(MethodRunner, WhileRepeatAndForLoops) {
  AddMethod(1, "Loops", {
      "$i:=0",
      "While ($i<10)",
      "$i:=$i+1",
      "End while",
      "w:=$i",
      "$n:=0",
      "Repeat",
      "$n:=$n+2",
      "Until ($n>=7)",
      "r:=$n",
      "s:=0",
      "For ($k;1;5)",
      "s:=s+$k",
      "End for",
      "down:=\"\"",
      "For ($k;3;1;-1)",
      "down:=down+\"x\"",
      "End for",
      "half:=0",
      "For ($j;1;3;0.5)",
      "half:=half+1",
      "#7",
      "If (half>50)",
      "$j:=100",
      "End if",
      "End for",
  });
  Outcome o = Run("Loops", {"w", "r", "s", "down", "half"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["w"], "10");
  EXPECT_EQ(o.values["r"], "8");
  EXPECT_EQ(o.values["s"], "15");
  EXPECT_EQ(o.values["down"], "xxx") << "step -1 counts down to the end";
  EXPECT_EQ(o.values["half"], "51") << "a long loop variable adds the step truncated: 0, so only the If ends it";
}

// Loops that are never entered, While ($k<0) and While (1=0), stand inside loops that are running,
// so passing over one must not disturb the state of the loop around it. Main adds the line after
// the call, which shows that the caller goes on once the nested loops are done.
TEST_F(MethodRunner, NestedLoopsKeepTheirEntriesApart) {
  AddMethod(1, "Nested", {
      "$n:=0",
      "$i:=0",
      "While ($i<3)",
      "$j:=0",
      "While ($j<$i)",
      "$j:=$j+1",
      "$n:=$n+1",
      "End while",
      "$k:=0",
      "Repeat",
      "$k:=$k+1",
      "While ($k<0)",
      "End while",
      "Until ($k>=2)",
      "For ($f;1;2)",
      "While (1=0)",
      "End while",
      "$n:=$n+10",
      "End for",
      "$i:=$i+1",
      "End while",
      "n:=$n",
      "i:=$i",
  });
  AddMethod(2, "Main", {"M:Nested", "after:=1"});
  Outcome o = Run("Main", {"n", "i", "after"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["n"], "63") << "0+1+2 inner turns and 20 for each outer turn";
  EXPECT_EQ(o.values["i"], "3");
  EXPECT_EQ(o.values["after"], "1");
}

// Each control line skips to the same line on every turn: the skips are found once and kept with
// the lines, nested blocks and all, and every branch is taken on some turn.
TEST_F(MethodRunner, ControlLinesSkipAlikeOnEveryTurn) {
  AddMethod(1, "Branches", {
      "$small:=0",
      "$odd:=0",
      "$big:=0",
      "$w:=0",
      "For ($i;1;12)",
      "If ($i<4)",
      "$small:=$small+1",
      "If ($i=2)",
      "$w:=$w+100",
      "Else",
      "$w:=$w+1",
      "End if",
      "Else",
      "If (($i%2)=1)",
      "$odd:=$odd+1",
      "Else",
      "While ($w<$i)",
      "$w:=$w+1",
      "End while",
      "End if",
      "$big:=$big+1",
      "End if",
      "End for",
      "small:=$small",
      "odd:=$odd",
      "big:=$big",
      "w:=$w",
  });
  // $w is 1 after the first turn, 101 after the second and 102 after the third. The inner While
  // compares it with at most 12, so its body is passed over on every even turn from 4 on.
  Outcome o = Run("Branches", {"small", "odd", "big", "w"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["small"], "3");
  EXPECT_EQ(o.values["odd"], "4") << "5, 7, 9 and 11";
  EXPECT_EQ(o.values["big"], "9");
  EXPECT_EQ(o.values["w"], "102") << "100 at 2, 1 at 1 and 3; never below the even turns after";
}

// The If is a way out: should the counter not advance, $n passes 100 and $w is set beyond the end,
// so the test fails with a wrong count instead of hanging.
TEST_F(MethodRunner, AForLoopOverA64BitVariableEnds) {
  AddMethod(1, "Wide", {
      "$n:=0",
      "For ($w;1i8;5i8)",
      "$n:=$n+1",
      "If ($n>100)",
      "$w:=1000i8",
      "End if",
      "End for",
      "n:=$n",
  });
  Outcome o = Run("Wide", {"n"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["n"], "5") << "the 64-bit step is added; the stub that added nothing looped forever";
}

// With only the variable given, the loop starts from the value already in it and steps by 1. The
// turn that would begin at 1 is not run.
TEST_F(MethodRunner, ForWithoutBoundsRunsWhileTheValueIsAtMostZero) {
  AddMethod(1, "Bare", {
      "$v:=-2",
      "t:=0",
      "For ($v)",
      "t:=t+1",
      "End for",
  });
  Outcome o = Run("Bare", {"t"});
  EXPECT_EQ(o.values["t"], "3") << "-2, -1 and 0 are at most 0.000001";
}

// The second branch for $x=3 is also true and must still be passed over, and the If nested in the
// branch taken must not end the Case early. The last If has a number for its condition: its body
// is skipped and no error is raised.
TEST_F(MethodRunner, IfElseAndCaseOf) {
  AddMethod(1, "Choose", {
      "$x:=3",
      "If ($x>2)",
      "a:=\"big\"",
      "Else",
      "a:=\"small\"",
      "End if",
      "If ($x>5)",
      "b:=\"big\"",
      "Else",
      "b:=\"small\"",
      "End if",
      "Case of",
      ": ($x=1)",
      "c:=\"one\"",
      ": ($x=3)",
      "c:=\"three\"",
      "If ($x=3)",
      "d:=\"nested\"",
      "End if",
      ": ($x=3)",
      "c:=\"again\"",
      "Else",
      "c:=\"other\"",
      "End case",
      "Case of",
      ": ($x=9)",
      "e:=\"nine\"",
      "Else",
      "e:=\"else\"",
      "End case",
      "If (5)",
      "f:=\"not a Boolean counts as false\"",
      "End if",
  });
  Outcome o = Run("Choose", {"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "big");
  EXPECT_EQ(o.values["b"], "small");
  EXPECT_EQ(o.values["c"], "three") << "the first true branch runs, the others are passed over";
  EXPECT_EQ(o.values["d"], "nested");
  EXPECT_EQ(o.values["e"], "else");
  EXPECT_EQ(o.values["f"], "undefined");
}

TEST_F(MethodRunner, AStrictStructureRefusesAConditionThatIsNoBoolean) {
  std::vector<uint8_t> properties(80, 0);
  // This byte is the one difference from the zeroed block put back at the end, and it turns a
  // non-Boolean condition from false into an error.
  properties[3] = 1;
  Replace(kStructurePropertiesType, 0, properties);
  ReloadStructureProperties();
  AddMethod(1, "Strict", {"If (5)", "f:=1", "End if", "g:=2"});
  Outcome o = Run("Strict", {"f", "g"});
  EXPECT_EQ(o.error, kErrorConditionNotBoolean);
  EXPECT_EQ(o.values["g"], "undefined") << "the error stops the method";
  // Zeros are put back and read again, so the strict rule does not outlast this test.
  Replace(kStructurePropertiesType, 0, std::vector<uint8_t>(80, 0));
  ReloadStructureProperties();
}

TEST_F(MethodRunner, EndWhileWithoutWhileEndsTheMethodWithoutError) {
  AddMethod(1, "Stray", {"a:=1", "End while", "a:=2"});
  Outcome o = Run("Stray", {"a"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "1");
}

TEST_F(MethodRunner, AMethodWithoutLinesDoesNothing) {
  // A count of 0 has no sign to tell structured code from linked code; a call must simply come
  // back to its caller.
  AddCode(1, MethodResource({}, 0));
  AddMethod(2, "Caller", {"a:=1", "M:Empty", "a:=2"});
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  AddMethod(1, "Empty", {});
  Outcome o = Run("Caller", {"a"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "2");
}

// Arguments may be calls themselves: M:Add(1;1) gives 2, and Twice makes 4 of it. ${1} and ${2}
// pick the parameters by computed number, 10+20.
TEST_F(MethodRunner, ProjectMethodsTakeParametersAndGiveResults) {
  AddMethod(1, "Add", {"$0:=$1+$2"});
  AddMethod(2, "Twice", {"$0:=M:Add($1;$1)"});
  AddMethod(3, "Count", {"$0:=${1}+${2}", "$3:=99"});
  AddMethod(4, "Nothing", {"$x:=1"});
  // The call with the missing argument stands last, because its error ends Main and the results
  // before it must already be set.
  AddMethod(5, "Main", {
      "a:=M:Add(2;3)",
      "b:=M:Twice(M:Add(1;1))",
      "c:=M:Count(10;20)",
      "d:=M:Nothing",
      "e:=M:Add(1)",
  });
  Outcome o = Run("Main", {"a", "b", "c", "d", "e"});
  EXPECT_EQ(o.error, kOperatorNoRule) << "adding an undefined $2 has no rule";
  EXPECT_EQ(o.values["a"], "5");
  EXPECT_EQ(o.values["b"], "4");
  EXPECT_EQ(o.values["c"], "30") << "computed parameter numbers; $3 beyond the count is not assigned";
  EXPECT_EQ(o.values["d"], "undefined") << "a method that never sets $0 answers nothing";
}

// Both methods use the name $v, and Inner also reads $outer, a local of the method that called it.
TEST_F(MethodRunner, LocalsBelongToTheirCall) {
  AddMethod(1, "Inner", {"$v:=\"inner\"", "seen:=$outer"});
  AddMethod(2, "Outer", {"$outer:=\"outer\"", "$v:=\"mine\"", "M:Inner", "kept:=$v"});
  Outcome o = Run("Outer", {"seen", "kept"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["seen"], "undefined") << "a call sees only its own locals";
  EXPECT_EQ(o.values["kept"], "mine");
}

// The product is formed after the inner call returns, so every level must still hold its own $1:
// 10 down to 1 multiply to 3628800.
TEST_F(MethodRunner, RecursionGoesDeepAndComesBack) {
  AddMethod(1, "Fact", {"If ($1<=1)", "$0:=1", "Else", "$0:=$1*M:Fact($1-1)", "End if"});
  AddMethod(2, "Main", {"f:=M:Fact(10)"});
  Outcome o = Run("Main", {"f"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["f"], "3628800");
}

// Calls of numbers whose value is two calls joined by an operator, the commonest recursion: each
// level's frame is made where the call is read, and too deep a recursion still stops at the check.
TEST_F(MethodRunner, RecursionThroughTwoCallsOfNumbersComesBackOrStopsAtTheStackCheck) {
  // The argument 1.5 is below 2 and comes straight back, which shows that a real passes through
  // the call unchanged and is not cut to a whole number.
  AddMethod(1, "Fib", {"If ($1<2)", "$0:=$1", "Else", "$0:=M:Fib($1-1)+M:Fib($1-2)", "End if"});
  AddMethod(2, "Main", {"f:=M:Fib(20)", "g:=M:Fib(1.5)"});
  Outcome o = Run("Main", {"f", "g"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["f"], "6765");
  EXPECT_EQ(o.values["g"], "1.5");
  // Deep has no ending condition, so its left operand alone recurses until the stack check
  // answers.
  AddMethod(3, "Deep", {"$0:=M:Deep($1+1)+M:Deep($1+2)"});
  AddMethod(4, "Down", {"f:=M:Deep(1)", "g:=1"});
  o = Run("Down", {"f", "g"});
  EXPECT_EQ(o.error, kErrorStackFull);
  EXPECT_EQ(o.values["g"], "undefined");
}

// A callee called inside an expression runs its first lines before its frame is whole: an error
// of a later line stops the method chain as the same call alone on a line stops it.
TEST_F(MethodRunner, AnErrorInACalleeOfAnExpressionStopsAsInACallAlone) {
  // Half(-1) adds a text to a number, which is an error. In the expression the left call has
  // already given 2 by then, so an undefined f shows that no partial sum is assigned.
  AddMethod(1, "Half", {"If ($1<0)", "$0:=$1+\"a\"", "Else", "$0:=$1/2", "End if"});
  AddMethod(2, "InExpression", {"f:=M:Half(4)+M:Half(-1)", "g:=1"});
  AddMethod(3, "Alone", {"a:=M:Half(4)", "f:=M:Half(-1)", "g:=1"});
  AddMethod(4, "Quiet", {"f:=M:Half(4)+M:Half(6)", "g:=1"});
  const Outcome inExpression = Run("InExpression", {"f", "g"});
  const Outcome alone = Run("Alone", {"a", "f", "g"});
  EXPECT_NE(alone.error, 0);
  EXPECT_EQ(inExpression.error, alone.error);
  EXPECT_EQ(alone.values.at("a"), "2");
  for (const Outcome* o : {&inExpression, &alone}) {
    EXPECT_EQ(o->values.at("f"), "undefined");
    EXPECT_EQ(o->values.at("g"), "undefined");
  }
  // The same shape without an error, 4/2 + 6/2, shows that the expression itself works.
  const Outcome quiet = Run("Quiet", {"f", "g"});
  EXPECT_EQ(quiet.error, 0);
  EXPECT_EQ(quiet.values.at("f"), "5");
  EXPECT_EQ(quiet.values.at("g"), "1");
}

// Without a condition to end it, the recursion has to be stopped by the runner; g shows that the
// caller stops too.
TEST_F(MethodRunner, UnboundedRecursionStopsAtTheStackCheck) {
  AddMethod(1, "Deep", {"$0:=M:Deep+1"});
  AddMethod(2, "Main", {"f:=M:Deep", "g:=1"});
  Outcome o = Run("Main", {"f", "g"});
  EXPECT_EQ(o.error, kErrorStackFull);
  EXPECT_EQ(o.values["g"], "undefined");
}

TEST_F(MethodRunner, AnUnknownMethodIsError44) {
  AddMethod(1, "Main", {"a:=1", "M:Missing", "a:=2"});
  Outcome o = Run("Main", {"a"});
  EXPECT_EQ(o.error, kErrorUnknownMethod);
  EXPECT_EQ(o.values["a"], "1");
}

// As used here, command 155 names the error method, an empty name removes it, and command 3 raises
// the error given. Errors 12 and 13 are handled and Main goes on; 14 comes after the removal and
// ends it.
TEST_F(MethodRunner, TheErrorMethodRunsAndTheMethodGoesOn) {
  AddMethod(1, "Catch", {"caught:=caught+1", "code:=ERROR"});
  AddMethod(2, "Main", {
      "caught:=0",
      "#155(\"Catch\")",
      "#3(12)",
      "after:=\"went on\"",
      "#3(13)",
      "#155(\"\")",
      "#3(14)",
      "last:=\"not reached\"",
  });
  Outcome o = Run("Main", {"caught", "code", "after", "last", "ERROR"});
  EXPECT_EQ(o.values["caught"], "2") << "once per error";
  EXPECT_EQ(o.values["code"], "13") << "ERROR holds the code of the latest error";
  EXPECT_EQ(o.values["after"], "went on");
  EXPECT_EQ(o.values["last"], "undefined") << "with no error method the error stops the method";
  EXPECT_EQ(o.error, 14);
}

// Error 77 is raised while the error method is already running. It ends that method before its
// next line, replaces 12 as the pending error and then stops Main.
TEST_F(MethodRunner, AnErrorInsideTheErrorMethodDoesNotCallItAgain) {
  AddMethod(1, "Catch", {"caught:=caught+1", "#3(77)", "inside:=1"});
  AddMethod(2, "Main", {"caught:=0", "#155(\"Catch\")", "#3(12)", "after:=1"});
  Outcome o = Run("Main", {"caught", "inside", "after"});
  EXPECT_EQ(o.values["caught"], "1");
  EXPECT_EQ(o.values["inside"], "undefined");
  EXPECT_EQ(o.values["after"], "undefined") << "the error the error method left stops the method";
  EXPECT_EQ(o.error, 77);
}

// The error method is installed, yet command 11 must pass it by: caught stays undefined.
TEST_F(MethodRunner, TheAbortCommandIsNotCaughtByTheErrorMethod) {
  AddMethod(1, "Catch", {"caught:=1"});
  AddMethod(2, "Main", {"#155(\"Catch\")", "#11", "after:=1"});
  Outcome o = Run("Main", {"caught", "after"});
  EXPECT_EQ(o.error, kErrorAbortedByCommand);
  EXPECT_EQ(o.values["caught"], "undefined");
  EXPECT_EQ(o.values["after"], "undefined");
}

TEST_F(MethodRunner, AStackFullErrorStillLetsTheErrorMethodRun) {
  AddMethod(1, "Catch", {"#10(ERROR)"});
  AddMethod(2, "Deep", {"$0:=M:Deep+1"});
  AddMethod(3, "Main", {"#155(\"Catch\")", "f:=M:Deep", "after:=1"});
  Outcome o = Run("Main", {"after"});
  ASSERT_FALSE(TestLog().empty());
  // Only the first entry is compared, because the calls that go on without a result may raise
  // errors of their own and log them as well.
  EXPECT_EQ(TestLog().front(), std::to_string(kErrorStackFull)) << "the error method ran with the reserve";
  EXPECT_EQ(o.values["after"], "1") << "each call went on after its error";
}

TEST_F(MethodRunner, AnotherProcessAsksAProcessToAbort) {
  AddMethod(1, "Forever", {"n:=0", "While (1=1)", "n:=n+1", "<>seen:=n", "#7", "End while"});
  int16_t error = 0;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    // A Pascal string: the length byte, then the name. The literal is split because a hex escape
    // runs on through hex digits, and the F of Forever would be taken into it.
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x07" "Forever"), &started);
    error = PendingRuntimeError();
  });
  // Command 7 yields on every turn, so the counter moves by at most one between checks and the
  // exact value 20 is not stepped over.
  ASSERT_TRUE(Pass([] { return Read("<>seen") == "20"; }, 10000));
  SetInterruptFlag(LanguageTaskOfProcess(n), InterruptFlag::kAbortAsked, 1);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  EXPECT_EQ(error, kErrorAbortAsked) << "seen after the line as -1000, kept as it is";
}

// The control lines keep the loop going on their own; the single assignment before it tells the
// test that the method has started.
TEST_F(MethodRunner, AnAbortIsSeenInALoopOfControlLinesOnly) {
  // No statement runs in this loop, so only the runner's check after every line sees the abort.
  AddMethod(1, "Empty", {"<>started:=1", "While (1=1)", "If (1=2)", "End if", "End while"});
  int16_t error = 0;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05" "Empty"), &started);
    error = PendingRuntimeError();
  });
  ASSERT_TRUE(Pass([] { return Read("<>started") == "1"; }, 10000));
  SetInterruptFlag(LanguageTaskOfProcess(n), InterruptFlag::kAbortAsked, 1);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 1000));
  EXPECT_EQ(error, kErrorAbortAsked);
}

TEST_F(MethodRunner, AProcessBeingStoppedRunsNoFurtherLine) {
  AddMethod(1, "Forever", {"<>count:=0", "While (1=1)", "<>count:=<>count+1", "#7", "End while"});
  int16_t error = 0;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x07" "Forever"), &started);
    error = PendingRuntimeError();
  });
  ASSERT_TRUE(Pass([] { return Read("<>count") == "3"; }, 10000));
  // This is the process's own stop request, not the abort flag of the language task, so the runner
  // leaves without raising an error.
  static_cast<TaskUserBasic*>(ProcessTableEntry(n)->context.task)->fAbortRequested = 1;
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  // The process was waiting in command 7 when the stop was set. One more turn would have made the
  // counter 4.
  EXPECT_EQ(Read("<>count"), "3") << "the runner left before the next line";
  EXPECT_EQ(error, 0);
}

// A loop of plain lines only (control lines and number pairs assigned in place), which the runner
// takes without looking again at what no such line can change: a stop asked while it yields is
// still seen before the next line.
TEST_F(MethodRunner, AProcessStoppedInALoopOfPlainLinesRunsNoFurtherLine) {
  AddMethod(1, "Plain", {"n:=0", "m:=0", "While (1=1)", "n:=n+1", "If (n>m)", "m:=n+0", "End if", "End while"});
  // Starts at -1, so that a process that never reached the assignment is told apart from one that
  // ended with 0.
  int16_t error = -1;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05" "Plain"), &started);
    error = PendingRuntimeError();
  });
  ASSERT_TRUE(Pass([] { return Read("n") != "" && Read("n") != "0"; }, 10000));
  static_cast<TaskUserBasic*>(ProcessTableEntry(n)->context.task)->fAbortRequested = 1;
  // Read between passes, while the process is not running, so n cannot move between the stop
  // request and this copy.
  const std::string seen = Read("n");
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  EXPECT_EQ(Read("n"), seen) << "the runner left before the next line";
  // The slice may end before a line the evaluator takes, which then answers that the process stops.
  EXPECT_TRUE(error == 0 || error == kErrorProcessStopping) << error;
}

// Trace mode turned on from outside while a method without breakpoints loops: the debugger sees
// the next line, though the runner looks at the flags only every few lines otherwise.
std::vector<int16_t>& ShownLines() {
  static std::vector<int16_t> shown;
  return shown;
}

TEST_F(MethodRunner, TraceModeSetFromAnotherProcessShowsTheNextLine) {
  // The loop yields inside a statement (#7), where the flag is set: nothing but the trip tells the runner.
  AddMethod(1, "Loop", {"<>started:=1", "$n:=0", "While (1=1)", "$n:=$n+1", "<>n:=$n", "#7", "End while"});
  ShownLines().clear();
  // Starts from the services already installed and replaces two members, so the others keep
  // working while the debugger is allowed.
  ApplicationServices application = Installed<ApplicationServices>();
  application.mayUseDebugger = [] { return true; };
  application.debuggerDisabled = [] { return false; };
  InstallHook<ApplicationServices>(application);
  MethodDebuggerServices debugger = Installed<MethodDebuggerServices>();
  debugger.showAtLine = [](int16_t line, bool, bool, MethodCall*) {
    ShownLines().push_back(line);
    LanguageTask* task = CurrentLanguageTask();
    // Turning trace mode off and asking for an abort makes the first line shown also the last,
    // which is why exactly one entry is expected.
    SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
    SetInterruptFlag(task, InterruptFlag::kAbortAsked, 1);
  };
  InstallHook<MethodDebuggerServices>(debugger);
  int16_t error = 0;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "Loop"), &started);
    error = PendingRuntimeError();
  });
  ASSERT_TRUE(Pass([] { return Read("<>started") == "1"; }, 10000));
  // Taken while the process waits, just before trace mode is set, as the base for counting how far
  // the loop still ran.
  std::string before = Read("<>n");
  SetInterruptFlag(LanguageTaskOfProcess(n), InterruptFlag::kTraceMode, 1);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  // Default services are put back before the checks, so a failing assertion below cannot leave the
  // test's hooks installed.
  InstallHook<MethodDebuggerServices>(MethodDebuggerServices{});
  InstallHook<ApplicationServices>(ApplicationServices{});
  ASSERT_EQ(ShownLines().size(), 1u);
  EXPECT_GE(ShownLines()[0], 3);
  EXPECT_EQ(error, kErrorAbortAsked) << "the abort the debugger asked is seen after the line it showed";
  EXPECT_LE(std::stoi(Read("<>n")) - std::stoi(before), 1) << "no more than the line running when trace came";
}

// Both methods log a letter and then yield. The order "ababab" comes about only if the scheduler
// changes process after every letter.
TEST_F(MethodRunner, ProcessesTakeTurnsLineByLine) {
  AddMethod(1, "A", {"For ($i;1;3)", "#10(\"a\")", "#7", "End for"});
  AddMethod(2, "B", {"For ($i;1;3)", "#10(\"b\")", "#7", "End for"});
  int16_t a = Spawn([](LanguageTask*) {
    bool s;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x01" "A"), &s);
  });
  int16_t b = Spawn([](LanguageTask*) {
    bool s;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x01" "B"), &s);
  });
  ASSERT_TRUE(Pass([a, b] { return !ProcessIsAlive(a) && !ProcessIsAlive(b); }));
  std::string order;
  for (const std::string& s : TestLog()) order += s;
  EXPECT_EQ(order, "ababab");
}

TEST_F(MethodRunner, ABreakpointMarkerOfMinusThreeStopsOnceAndTurnsTraceModeOn) {
  // Built line by line because AssembleMethod gives its lines a marker of 0. The count of -2 makes
  // it structured code of two lines.
  std::vector<std::vector<uint8_t>> lines = {AssembleLine("a:=1", kOneTimeStopMarker), AssembleLine("a:=2")};
  AddCode(1, MethodResource(lines, -2));
  RunInProcess([&](LanguageTask* task) {
    int16_t count = 0;
    int32_t header[2];
    TbHandle code = LoadMethodCode(1, &count, header);
    RunProjectMethodCode(code, count, -1, nullptr, 1);
    EXPECT_EQ(task->traceMode, 1);
    // The marker is cleared in the very handle that was run, so the head is read again from there.
    EXPECT_EQ(LineHeader(CodeLineAt(code, 1)).markerOrNext, 0) << "the one-time stop is consumed";
    DisposeHandleArray(&code, &count);
  });
}

TEST_F(MethodRunner, TheLinkedFormFollowsTheLinesItsHeadsName) {
  // Overwrites parts of an assembled head: the next line in the first two bytes, the line to take
  // when true at byte 4, and the condition flag at byte 6. Bytes 2 and 3 keep the token length
  // that AssembleLine wrote.
  auto line = [](const std::string& text, int16_t next, int16_t trueNext, bool condition) {
    std::vector<uint8_t> l = AssembleLine(text);
    std::memcpy(l.data(), &next, 2);
    std::memcpy(l.data() + 4, &trueNext, 2);
    l[6] = condition ? kConditionLine : 0;
    return l;
  };
  AddCode(1, MethodResource({line("i:=0", 2, 0, false), line("(i<4)", 4, 3, true), line("i:=i+1", 2, 0, false),
                             line("done:=i", 0, 0, false)},
                            4));
  std::vector<uint8_t> entry;
  AddMethod(2, "Caller", {"x:=1"});
  RunInProcess([&](LanguageTask*) {
    int16_t count = 0;
    int32_t header[2];
    TbHandle code = LoadMethodCode(1, &count, header);
    EXPECT_EQ(count, 4);
    RunProjectMethodCode(code, count, -1, nullptr, 1);
    EXPECT_EQ(Read("done"), "4");
    DisposeHandleArray(&code, &count);
  });
}

}  // namespace

namespace {

// A plug-in of one routine taking and answering a real (kind 3): the argument, what the routine
// writes back into it and the result are all 8-byte doubles.
PluginRoutineEntry gTwice{};
double gSeenArgument = 0;
int16_t OneRoutine() { return 1; }
// The one routine has index 1; any other index answers null.
const PluginRoutineEntry* TwiceEntry(int16_t index) { return index == 1 ? &gTwice : nullptr; }
PluginRoutines OnePlugin(int16_t) { return PluginRoutines{1, 0, 1, 1}; }
int16_t OneCount() { return 1; }
int16_t ModuleZero(int16_t) { return 0; }
// Takes the argument out before writing to its block, since the same 8 bytes carry the value in
// and back. The value written back, 7.5, differs from both the argument 1.25 and the result 2.5,
// so mixing up the blocks would show.
void CallTwice(int16_t, void** blocks, int16_t, void* result) {
  double x;
  std::memcpy(&x, blocks[0], 8);
  gSeenArgument = x;
  double twice = 2 * x, back = 7.5;
  std::memcpy(result, &twice, 8);
  std::memcpy(blocks[0], &back, 8);
}
bool NeverHidden(int16_t) { return false; }

TEST_F(MethodRunner, APluginRealIsOneDoubleBothWays) {
  // Six bytes: the length 5 and the five letters, without the terminating zero.
  std::memcpy(gTwice.name, "\x05Twice", 6);
  gTwice.plugin = 1;
  gTwice.routine = 1;
  gTwice.paramCount = 1;
  gTwice.resultKind = 3;
  gTwice.paramKinds[0] = 3;
  InstallHook<PluginServices>(PluginServices{
      .routineCount = OneRoutine,
      .routineAt = TwiceEntry,
      .pluginCount = OneCount,
      .pluginAt = OnePlugin,
      .moduleCount = OneCount,
      .moduleId = ModuleZero,
      .callPluginEntry = CallTwice,
      .hidesMethodCode = NeverHidden,
  });
  AddMethod(1, "Main", {"<>x:=1.25", "<>r:=P:Twice(<>x)"});
  Outcome o = Run("Main", {"<>x", "<>r"});
  // Replaced by services that report no plug-ins and still have a function for every member set
  // above, so later tests no longer reach gTwice.
  InstallHook<PluginServices>(PluginServices{
      .routineCount = [] { return int16_t(0); },
      .routineAt = [](int16_t) { return (const PluginRoutineEntry*)nullptr; },
      .pluginCount = [] { return int16_t(0); },
      .pluginAt = [](int16_t) { return PluginRoutines{}; },
      .moduleCount = [] { return int16_t(0); },
      .moduleId = [](int16_t) { return int16_t(-1); },
      .callPluginEntry = [](int16_t, void**, int16_t, void*) {},
      .hidesMethodCode = [](int16_t) { return false; },
  });
  EXPECT_EQ(o.error, 0);
  // 1.25, 2.5 and 7.5 are exact in binary, so a difference would come from the passing of the
  // value and not from rounding.
  EXPECT_DOUBLE_EQ(gSeenArgument, 1.25);
  EXPECT_EQ(o.values["<>r"], "2.5");
  EXPECT_EQ(o.values["<>x"], "7.5") << "written back as the double it was given";
}

}  // namespace

namespace {

TEST_F(MethodRunner, ARenamedMethodIsFoundByItsNewName) {
  // The list keeps its handle and size (a name of the same length): the indexes are sorted again
  // because the list changed.
  AddMethod(1, "Alpha", {"<>seen:=1"});
  AddMethod(2, "Main", {"M:Alpha"});
  EXPECT_EQ(Run("Main", {"<>seen"}).values["<>seen"], "1");
  AddMethod(1, "Omega", {"<>seen:=2"});
  AddMethod(2, "Main", {"M:Omega"});
  Outcome o = Run("Main", {"<>seen"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["<>seen"], "2");
  // Renamed in place in the same handle, as a design editor changes the list.
  TbHandle list = Get1PseudoResource(TbFourCC("TPQ9"), 0);
  ASSERT_NE(list, nullptr);
  // Writes after the length byte of the first entry, the method numbered 1. Five letters replace
  // five, so the length stays right and the entries behind it do not move.
  std::memcpy(*list + 1, "Aaaaa", 5);  // now before Main in the order of names
  ASSERT_TRUE(ChangedPseudoResource(list));
  // Changes Main's code alone, leaving the list as it was edited above. Method 1 still has the
  // code it got as Omega, hence the 2.
  AddCode(2, AssembleMethod({"M:Aaaaa"}));
  o = Run("Main", {"<>seen"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["<>seen"], "2");
}

}  // namespace

// The sums are 1+2+3+4, then 0.5+1.5+2.5, then 1.5+1+0.5+0. In the fourth case the counter is set
// to 8.5: turns are run at 1, 2 and 9.5, which makes 3, where a counter cut to 8 would give 4. In
// the fifth a text counter neither ends the loop nor raises an error, until 5 puts it past the
// end.
TEST_F(MethodRunner, ForCountersOfEveryKindStepAsTheirKindAdds) {
  struct Case {
    std::vector<std::string> lines;
    std::string sum;
  };
  const std::vector<Case> cases = {
      {{"s:=0", "For ($i;1;4)", "s:=s+$i", "End for"}, "10"},
      {{"s:=0", "For ($r;0.5;3)", "s:=s+$r", "End for"}, "4.5"},
      {{"s:=0", "For ($r;1.5;0;-0.5)", "s:=s+$r", "End for"}, "3"},
      {{"s:=0", "For ($i;1;10)", "s:=s+1", "If ($i=2)", "$i:=8.5", "End if", "End for"}, "3"},
      {{"s:=0", "For ($i;1;3)", "s:=s+1", "$i:=\"x\"", "If (s=3)", "$i:=5", "End if", "End for"}, "3"},
  };
  for (const Case& c : cases) {
    AddMethod(1, "Loop", c.lines);
    Outcome o = Run("Loop", {"s"});
    EXPECT_EQ(o.error, 0) << c.lines[1];
    EXPECT_EQ(o.values["s"], c.sum) << c.lines[1];
  }
}

// $n is read again for the second call after the first has come back. If the levels shared one $n,
// the inner calls would have changed it by then.
TEST_F(MethodRunner, RecursiveCallsSharingTheirLinesKeepTheirOwnLocals) {
  AddMethod(1, "Fib", {"$n:=$1", "If ($n<2)", "$0:=$n", "Else", "$0:=M:Fib($n-1)+M:Fib($n-2)", "End if"});
  AddMethod(2, "Main", {"f:=M:Fib(15)", "g:=M:Fib(10)"});
  Outcome o = Run("Main", {"f", "g"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["f"], "610");
  EXPECT_EQ(o.values["g"], "55");
}

TEST_F(MethodRunner, AMethodChangedWhileItRunsGivesItsNewLinesToItsNextCalls) {
  AddMethod(1, "Rec", {"<>seen:=$1", "#7", "If ($1<4)", "$0:=M:Rec($1+1)*10+1", "Else", "$0:=1", "End if"});
  AddMethod(2, "Main", {"r:=M:Rec(1)"});
  std::string result;
  int16_t n = Spawn([&](LanguageTask*) {
    unsigned char name[32];
    CStringToPString("Main", name);
    bool started = false;
    RunMethodByName(name, &started);
    result = Read("r");
  });
  // The first call is now waiting in command 7 on its old lines and has not yet made its inner
  // call.
  ASSERT_TRUE(Pass([] { return Read("<>seen") == "1"; }, 10000));
  AddMethod(1, "Rec", {"$0:=5"});
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  // The inner call gives 5 from the new code, and the old line makes 5*10+1 of it. Had the old
  // code run all the way down, the result would be 1111.
  EXPECT_EQ(result, "51") << "the running call goes on with its lines, the call it makes runs the new ones";
  Outcome o = Run("Main", {"r"});
  EXPECT_EQ(o.values["r"], "5");
}

// Two billion turns cannot finish within the passes allowed, and no line of the loop calls a
// command that yields, so the abort has to be noticed by the runner's own checks.
TEST_F(MethodRunner, AnAbortStopsATightLoopOfArithmetic) {
  AddMethod(1, "Tight", {"<>started:=1", "$s:=0", "For ($i;1;2000000000)", "$s:=$s+$i*0.5", "End for"});
  int16_t error = 0;
  int16_t n = Spawn([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05" "Tight"), &started);
    error = PendingRuntimeError();
  });
  ASSERT_TRUE(Pass([] { return Read("<>started") == "1"; }, 10000));
  SetInterruptFlag(LanguageTaskOfProcess(n), InterruptFlag::kAbortAsked, 1);
  ASSERT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 10000));
  EXPECT_EQ(error, kErrorAbortAsked);
}

namespace {

// A call whose code is cached skips the resource look-up while nothing changed; each way the code
// can change between two calls must still give the next call the new lines.
TEST_F(MethodRunner, ACachedMethodRunsItsNewCodeHoweverItsResourceChanged) {
  struct Case {
    const char* how;
    std::function<void(const std::vector<uint8_t>&)> change;
  };
  // Overwrites the stored code without replacing its handle. The sizes must agree, which they do
  // here because the two versions differ in one digit of a long.
  auto inPlace = [](const std::vector<uint8_t>& code, bool announce) {
    TbHandle h = Get1PseudoResource(TbFourCC("CCQ9"), 1);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(TbGetHandleSize(h), int32_t(code.size())) << "the new code has the old one's size";
    std::memcpy(*h, code.data(), code.size());
    if (announce) ASSERT_TRUE(ChangedPseudoResource(h));
  };
  const std::vector<Case> cases = {
      {"replaced", [this](const std::vector<uint8_t>& code) { AddCode(1, code); }},
      {"rewritten and announced", [&](const std::vector<uint8_t>& code) { inPlace(code, true); }},
      {"rewritten unannounced", [&](const std::vector<uint8_t>& code) { inPlace(code, false); }},
  };
  // Code written straight to the file is loaded by the cache alone, which then trusts the stamp;
  // code added as a handle stays with its adder, so its bytes are compared.
  for (const bool written : {false, true}) {
    // Covers the three ways of changing the code for both origins, six rounds in all; how names
    // the round in a failure message.
    for (const Case& c : cases) {
      const std::string how = std::string(c.how) + (written ? ", first written to the file" : "");
      AddMethod(1, "Step", {"<>seen:=1"});
      if (written) {
        const std::vector<uint8_t> code = AssembleMethod({"<>seen:=1"});
        ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), 1, 0));
      }
      // Two calls in one run: the second finds the method already cached, so old code in either
      // call would show.
      AddMethod(2, "Main", {"M:Step", "M:Step"});
      EXPECT_EQ(Run("Main", {"<>seen"}).values["<>seen"], "1") << how;
      EXPECT_EQ(Run("Main", {"<>seen"}).values["<>seen"], "1") << how << ", run from the cache";
      EXPECT_EQ(WasPseudoResourceHandedOut(GetPseudoResourceForCache(TbFourCC("CCQ9"), 1, false)), !written) << how;
      c.change(AssembleMethod({"<>seen:=2"}));
      Outcome o = Run("Main", {"<>seen"});
      EXPECT_EQ(o.error, 0) << how;
      EXPECT_EQ(o.values["<>seen"], "2") << how;
    }
  }
  // Removed: the next call finds no code to run.
  AddMethod(3, "Reset", {"<>seen:=0"});
  // Sets the variable to 0 first, so that finding 0 after the removal proves that neither call to
  // Step ran its lines.
  ASSERT_EQ(Run("Reset", {"<>seen"}).values["<>seen"], "0");
  TbHandle h = Get1PseudoResource(TbFourCC("CCQ9"), 1);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(RemovePseudoResource(h));
  // Once removed, the handle is no longer reachable through the resources, so the test disposes of
  // it itself.
  TbDisposeHandle(h);
  EXPECT_EQ(Run("Main", {"<>seen"}).values["<>seen"], "0") << "a method without code is not run from the cache";
}

}  // namespace

namespace {

// Calls that leave their table of locals empty hand it to later calls: those start empty, and a
// deep recursion of such calls gets a table and a parameter block at every level.
TEST_F(MethodRunner, CallsReusingEmptyTablesOfLocalsStartWithNoLocals) {
  // $w is made only when $1 is 1, so Maybe(0;0) leaves its table of locals empty and Maybe(1;5)
  // does not. Main alternates the two, so a value left in a table that is used again would turn up
  // in a later result.
  AddMethod(1, "Maybe", {"If ($1=1)", "$w:=$2", "$0:=$w", "Else", "$0:=-1", "End if"});
  // Uses parameters but no named locals. The sum of 1 to 100 is 5050, and the second Deep(100)
  // runs after the first has given its tables back.
  AddMethod(2, "Deep", {"If ($1>0)", "$0:=M:Deep($1-1)+$1", "Else", "$0:=0", "End if"});
  AddMethod(3, "Main", {"a:=M:Maybe(0;0)", "b:=M:Maybe(1;5)", "c:=M:Maybe(0;0)", "d:=M:Maybe(1;6)",
                        "e:=M:Deep(100)", "f:=M:Deep(100)", "g:=M:Maybe(1;7)"});
  Outcome o = Run("Main", {"a", "b", "c", "d", "e", "f", "g"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "-1");
  EXPECT_EQ(o.values["b"], "5");
  EXPECT_EQ(o.values["c"], "-1");
  EXPECT_EQ(o.values["d"], "6");
  EXPECT_EQ(o.values["e"], "5050");
  EXPECT_EQ(o.values["f"], "5050");
  EXPECT_EQ(o.values["g"], "7");
}

}  // namespace

namespace {

// Methods whose numbers share their low bits take turns in one slot of the recently called.
TEST_F(MethodRunner, MethodsSharingARecentSlotEachRunTheirOwnCode) {
  // 1, 65 and 129 lie 64 apart, so their low six bits are the same.
  AddMethod(1, "First", {"<>trail:=<>trail+\"a\""});
  AddMethod(65, "Second", {"<>trail:=<>trail+\"b\""});
  AddMethod(129, "Third", {"<>trail:=<>trail+\"c\""});
  // The calls alternate so that a method keeps returning to a slot another one has just taken; the
  // trail of letters shows whose code ran at every step.
  AddMethod(2, "Main", {"<>trail:=\"\"", "M:First", "M:Second", "M:First", "M:Third", "M:Second"});
  EXPECT_EQ(Run("Main", {"<>trail"}).values["<>trail"], "abacb");
  // Replacing the code of method 65 must show in both of its calls, while First and Third keep
  // their letters.
  AddMethod(65, "Second", {"<>trail:=<>trail+\"B\""});
  EXPECT_EQ(Run("Main", {"<>trail"}).values["<>trail"], "aBacB");
}

}  // namespace
