// CompiledMethodsTest: the compiler library bound from the extensions folder compiles a structure's
// methods, the loader links the native code, and every probe gives the same outcome compiled as
// interpreted; a structure with mistakes gets its errors at their lines, in the list and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "language/callback/CompiledCodeLoader.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/CompilerBinding.h"
#include "language/core/CompiledRuntime.h"
#include "language/core/ApplicationServices.h"
#include "language/core/DesignServices.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/PluginServices.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/MemoryShortage.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// One program and the text its "result" must hold. Its methods get the numbers 1, 2 and so on in
// their listed order, so the first one, which is run, is also method 1 in the lookups of compiled
// methods.
struct Probe {
  const char* what;
  std::vector<std::pair<std::string, std::vector<std::string>>> methods;  // the first is run
  const char* expected;  // the process variable "result" as text afterwards
};

const Probe kProbes[] = {
    {"operands combine left to right", {{"Main", {"result:=3+4*2"}}}, "14"},
    {"a real quotient", {{"Main", {"result:=7.5/2"}}}, "3.75"},
    {"long integers divide to a real", {{"Main", {"result:=7/2"}}}, "3.5"},
    {"integer division and modulo", {{"Main", {"$a:=17", "$b:=5", "result:=($a\\$b)*100+($a%$b)"}}}, "302"},
    {"a negated operand", {{"Main", {"$x:=-7", "result:=$x%2"}}}, "-1"},
    {"reals equal within the comparison level", {{"Main", {"result:=(1.0000001=1.0)"}}}, "true"},
    {"reals apart by more than the level", {{"Main", {"result:=(1.00001>1.0)"}}}, "true"},
    {"long integers wrap", {{"Main", {"$a:=2147483647", "result:=$a+1"}}}, "-2147483648"},
    {"a mixed sum is a real", {{"Main", {"$a:=5", "result:=$a+0.5"}}}, "5.5"},
    {"Booleans combine", {{"Main", {"result:=(1<2)&(3>2)|(1=2)"}}}, "true"},
    {"a While loop",
     {{"Main", {"$i:=0", "$s:=0", "While ($i<10)", "$i:=$i+1", "$s:=$s+$i", "End while", "result:=$s"}}},
     "55"},
    {"a For loop stepping down",
     {{"Main", {"$s:=0", "For ($i;10;1;-2)", "$s:=$s+$i", "End for", "result:=$s*100+$i"}}},
     "3000"},
    {"a For loop over reals", {{"Main", {"$s:=0", "For ($i;0.5;3)", "$s:=$s+$i", "End for", "result:=$s"}}}, "4.5"},
    {"a For loop that never runs", {{"Main", {"$s:=7", "For ($i;5;1)", "$s:=0", "End for", "result:=$s"}}}, "7"},
    {"Repeat until",
     {{"Main", {"$n:=1", "Repeat", "$n:=$n*3", "Until ($n>100)", "result:=$n"}}},
     "243"},
    {"If and Else nested",
     {{"Main", {"$x:=15", "If ($x>10)", "If ($x>20)", "result:=1", "Else", "result:=2", "End if", "Else", "result:=3",
                "End if"}}},
     "2"},
    {"Case of takes the first true branch",
     {{"Main", {"$x:=3", "Case of", ":($x=1)", "result:=\"one\"", ":($x>2)", "result:=\"big\"", ":($x=3)",
                "result:=\"three\"", "Else", "result:=\"other\"", "End case"}}},
     "big"},
    {"Case of falls to Else",
     {{"Main", {"$x:=9", "Case of", ":($x=1)", "result:=\"one\"", "Else", "result:=\"other\"", "End case"}}},
     "other"},
    {"texts concatenate",
     {{"Main", {"$a:=\"ab\"", "$b:=\"cd\"", "$t:=$a+$b", "$t:=$t+\"e\"", "result:=$t"}}},
     "abcde"},
    {"a text grows at either end and by itself",
     {{"Main", {"$t:=\"ab\"", "$a:=\"c\"", "$t:=$t+$a", "$t:=\"z\"+$t", "$t:=$t+$t", "$u:=$t+$t", "result:=$u"}}},
     "zabczabczabczabc"},
    {"texts compare in the language's order", {{"Main", {"$a:=\"abc\"", "result:=($a=\"ABC\")"}}}, "true"},
    {"a recursive method",
     {{"Main", {"result:=M:Fib(15)"}}, {"Fib", {"If ($1<2)", "$0:=$1", "Else", "$0:=M:Fib($1-1)+M:Fib($1-2)", "End if"}}},
     "610"},
    {"a method of texts",
     {{"Main", {"result:=M:Twice(\"ab\")+M:Twice(\"c\")"}}, {"Twice", {"$0:=$1+$1"}}},
     "ababcc"},
    {"parameters are copies",
     {{"Main", {"$x:=1", "M:Change($x)", "result:=$x"}}, {"Change", {"$1:=$1+100"}}},
     "1"},
    {"a real array filled and read",
     {{"Main", {"#219($a;5)", "For ($i;1;5)", "$a{$i}:=$i*1.5", "End for", "result:=$a{4}+$a{0}"}}},
     "6"},
    {"a long integer array",
     {{"Main", {"#221($a;3)", "$a{1}:=7", "$a{2}:=$a{1}*6", "result:=$a{2}"}}},
     "42"},
    {"process variables between methods",
     {{"Main", {"counter:=0", "For ($i;1;4)", "M:Bump", "End for", "result:=counter"}}, {"Bump", {"counter:=counter+2"}}},
     "8"},
    {"an interprocess variable", {{"Main", {"<>shared:=20", "result:=<>shared*2"}}}, "40"},
    {"a method the interpreter keeps, called from compiled code",
     {{"Main", {"result:=M:Size(\"hello\")+1"}}, {"Size", {"$t:=$1", "$0:=#16($t)"}}},
     "6"},
    {"a comparison level set by a command holds for the lines after it",
     {{"Main", {"$x:=1.0005", "#623(0.001)", "$same:=($x=1.0)", "#623(0.000001)", "$apart:=($x=1.0)", "$n:=0",
                "If ($same)", "$n:=$n+1", "End if", "If ($apart)", "$n:=$n+10", "End if", "result:=$n"}}},
     "1"},
    {"a line of commands run inside compiled code",
     {{"Main", {"$x:=2", "result:=#16(\"abcd\")", "result:=result*$x"}}},
     "8"},
    {"declared variables keep their types",
     {{"Main", {"#283($n)", "#285($r)", "#284($t)", "$n:=7.6", "$r:=$n/2", "$t:=$t+\"x\"", "If ($t=\"x\")",
                "result:=$n*10+$r", "End if"}}},
     "73.5"},
    {"a declaration converts what the variable held",
     {{"Main", {"$n:=2.5", "#283($n)", "result:=$n"}}},
     "2"},
    {"a method's parameters declared by another method",
     {{"Main", {"result:=M:Half(7)"}}, {"Half", {"#285($1)", "#285($0)", "$0:=$1/2"}}, {"Types", {"#285(M:Half;$1)"}}},
     "3.5"},
    {"commands over locals run with the locals lent to them",
     {{"Main", {"$t:=\"hello\"", "$n:=#16($t)", "$u:=#13($t)", "result:=$u+\" \"+$t", "If ($n=5)", "result:=result+\"!\"", "End if"}}},
     "HELLO hello!"},
    {"a declared local keeps its type through a command",
     {{"Main", {"#283($n)", "$t:=\"abc\"", "$n:=#16($t)", "result:=$n/2"}}},
     "1.5"},
    {"a result of no parameter", {{"Main", {"result:=M:Seven*2"}}, {"Seven", {"$0:=7"}}}, "14"},
    {"a real given to a long integer parameter",
     {{"Main", {"result:=M:Ten(2.5)"}}, {"Ten", {"#283($1)", "$0:=$1*10"}}}, "20"},
    {"a long integer given to a real parameter",
     {{"Main", {"result:=M:Half(7)"}}, {"Half", {"#285($1)", "$0:=$1/2"}}}, "3.5"},
    {"a text parameter declared and given a text",
     {{"Main", {"result:=M:Shout(\"ab\")"}}, {"Shout", {"#284($1)", "$0:=$1+\"!\""}}}, "ab!"},
    {"conditions that call commands keep their methods interpreted, their blocks whole",
     {{"Main", {"result:=M:IfOf(\"abc\")+M:UntilOf+M:CaseOf(\"abc\")"}},
      {"IfOf", {"If (#16($1)=3)", "$0:=\"if \"", "Else", "$0:=\"else \"", "End if"}},
      {"UntilOf", {"$i:=0", "Repeat", "$i:=$i+1", "Until (#16(\"ab\")<$i)", "$0:=#10($i)"}},
      {"CaseOf", {"Case of", ":(#16($1)=2)", "$0:=\" two\"", ":(#16($1)=3)", "$0:=\" three\"", "End case"}}},
     "if 3 three"},
    {"a real stored in a result declared long integer stays a real, as interpreted",
     {{"Main", {"result:=M:Third(10)"}}, {"Third", {"#283($0)", "$0:=$1/3"}}}, "3.333333333333333481"},
};

// Fixture that takes a structure through its whole course: methods are added, compiled by a task,
// loaded and run. The compiler and the loaded code outlive a single run, so a test that compares
// interpreted and compiled runs of several programs releases both between them.
class CompiledMethods : public LanguageFixture {
 protected:
  void SetUp() override {
    // With alerts not allowed, their text goes to the error output, where several tests below
    // capture and search it.
    SetAlertsAllowed(false);
    InitPseudoResources();
    InstallLanguageCoreHooks();
    InstallCommandsHooks();
    shipped_syntax::Prepare();
    LanguageFixture::SetUp();
  }
  void TearDown() override {
    // The loaded code and the compiler go before the base fixture takes its state down. Both calls
    // are made however far the test got, also when it compiled or loaded nothing.
    ReleaseCompiledCode();
    DeleteCompiler();
    LanguageFixture::TearDown();
  }

  void Write(const Probe& p) {
    int16_t number = 1;
    for (const auto& [name, lines] : p.methods) AddMethod(number++, name, lines);
  }

  // A request of the mode run by the compile task to its end.
  bool RunCompile(int32_t mode) {
    // Gives the compiler that already exists or sets up a new one. Tests that make a choice on the
    // compiler first rely on getting the same object here.
    ACompiler* compiler = SetUpCompiler();
    if (!compiler || !compiler->IsBound()) return false;
    // Only the full-compile mode compiles; another mode value ends in a syntax check.
    // CompileDatabase is given false, so it tells the design process nothing, while the syntax
    // check does post its result.
    const bool started = mode == kCompilerModeFullCompile ? compiler->CompileDatabase(false) : compiler->CheckSyntax();
    if (!started) return false;
    // The work is done by a task, so the scheduler has to run until the compiler is idle;
    // lastSuccess belongs to this request only after that. The number bounds the wait, so that a
    // compiler that never finishes does not hang the test.
    Pass([&] { return compiler->IsCompilerIdle(); }, 1000000);
    return compiler->lastSuccess;
  }
};

TEST_F(CompiledMethods, EveryProbeGivesTheSameOutcomeCompiledAndInterpreted) {
  for (const Probe& p : kProbes) {
    Write(p);
    // No code is loaded yet, so this run is the interpreter's. The same call further down goes
    // through the compiled entry.
    const Outcome interpreted = Run(p.methods.front().first, {"result"});
    ASSERT_TRUE(RunCompile(kCompilerModeFullCompile)) << p.what;
    ASSERT_EQ(LoadCompiledCode(), 0) << p.what << ": " << CompiledCodeLoadError();
    ASSERT_TRUE(CompiledCodeLoaded()) << p.what;
    int16_t declared = 0;
    // Without this check a first method left to the interpreter would simply give the same result
    // twice and pass. Only method 1 is asked, since some probes call methods that stay interpreted
    // on purpose.
    EXPECT_NE(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr) << p.what << ": run interpreted";
    const Outcome compiled = Run(p.methods.front().first, {"result"});
    EXPECT_EQ(interpreted.error, 0) << p.what;
    EXPECT_EQ(compiled.error, interpreted.error) << p.what;
    // The expected text is checked for each run by itself; comparing the two runs only with each
    // other would accept the same wrong value from both.
    EXPECT_EQ(interpreted.values.at("result"), p.expected) << p.what << " interpreted";
    EXPECT_EQ(compiled.values.at("result"), p.expected) << p.what << " compiled";
    // The next probe uses the numbers from 1 again, so the linked code, the compiler with its
    // lists and the stored methods are cleared here. Code left loaded could otherwise answer for
    // the next probe's interpreted run.
    ReleaseCompiledCode();
    DeleteCompiler();
    for (int16_t n = 1; n <= int16_t(p.methods.size()); ++n) RemovePseudoResourceById(TbFourCC("CCQ9"), n, true);
    fMethodList.clear();
  }
}

TEST_F(CompiledMethods, NativeMethodsAreListedAndTheOthersKeptForTheInterpreter) {
  AddMethod(1, "Main", {"result:=M:Size(\"abc\")"});
  // The date literal is what the native code does not serve. As Size is given a parameter, the
  // whole method stays with the interpreter, and the one warning expected below points at this
  // line, the second of the method.
  AddMethod(2, "Size", {"$t:=$1", "$0:=#16($t)+#23(!1/2/2020!)-1"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  EXPECT_EQ(CompiledMethodCount(), 1);
  ACompiler* compiler = GetCompiler();
  // The list is refreshed before its tree is read, as in the other tests that look at lines. The
  // tree has a node for each method concerned, whose children carry the line numbers, counted from
  // 1.
  compiler->errors.ShowFiltered();
  ASSERT_EQ(compiler->errors.Warnings(), 1);
  EXPECT_EQ(compiler->errors.Tree().at(0).children.at(0)->line, 2);
  EXPECT_EQ(CurrentStructureCodeKind(), 2);
  EXPECT_FALSE(StructureRunsCompiled()) << "both kinds of code: interpreted until the start choice says compiled";
  // Nothing is compiled or loaded between these checks, so the start choice alone changes the
  // answer.
  SetStartChoice(true);
  EXPECT_TRUE(StructureRunsCompiled());
  SetStartChoice(false);
  EXPECT_FALSE(StructureRunsCompiled());
}

TEST_F(CompiledMethods, AnErrorRunsTheSameCourseCompiled) {
  // The array has elements up to 3, so the third line fails at $a{5}. The 1 from the second line
  // must remain in both runs; a 2 would show that the method went on after the error.
  AddMethod(1, "Main", {"#219($a;3)", "result:=1", "$a{5}:=2", "result:=2"});
  const Outcome interpreted = Run("Main", {"result"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  const Outcome compiled = Run("Main", {"result"});
  EXPECT_NE(interpreted.error, 0);
  EXPECT_EQ(compiled.error, interpreted.error);
  EXPECT_EQ(compiled.values.at("result"), "1");
  EXPECT_EQ(interpreted.values.at("result"), "1");
}

// Commands called from the native code, each parameter passed as its syntax takes it: values tried
// against their kinds (alternatives in order), variables by reference (locals lent to the command,
// process variables by name), procedures and functions, commands inside commands and conditions.
// Each command is called in a method that gives it a parameter: a line the native code did not serve
// would keep that method for the interpreter, which the test refuses.
const Probe kCommandProbes[] = {
    {"values of text and number kinds, with and without the optional one",
     {{"Main", {"result:=M:Parts(\"hello world\")"}},
      {"Parts", {"$0:=#12($1;7)+\"|\"+#12($1;1;5)+\"|\"+#10(#15(\"o\";$1))+\"|\"+#10(#16($1))"}}},
     "world|hello|5|11"},
    {"a value tried against alternatives in their order",
     {{"Main", {"result:=M:Number(\"12\")"}}, {"Number", {"$0:=#11($1)+#11(1=1)"}}}, "13"},
    {"a number parameter given a real and a long integer",
     {{"Main", {"result:=M:Rounded(2.567)"}}, {"Rounded", {"$0:=#94($1;2)*100+#99(-4)"}}}, "261"},
    {"commands inside commands",
     {{"Main", {"result:=M:Cased(\"abcdef\")"}}, {"Cased", {"$0:=#13(#12($1;2;3))+#14(\"XY\")"}}}, "BCDxy"},
    {"locals given by reference come back as the command leaves them",
     {{"Main", {"result:=M:Cleared(5)"}},
      {"Cleared", {"$n:=$1", "#89($n)", "$k:=#295($n)", "$p:=0", "#365($p;$v)", "$0:=#10($k)+\"|\"+#10($p)"}}},
     "5|3"},
    {"a local array made and grown by reference",
     {{"Main", {"result:=M:Grown(3)"}},
      {"Grown", {"#222($a;$1)", "#227($a;1;2)", "#226($a;$b)", "$0:=#274($a)*10+#274($b)"}}},
     "55"},
    {"a process array by reference", {{"Main", {"result:=M:Named(2)"}}, {"Named", {"#222(names;$1)", "$0:=#274(names)"}}}, "2"},
    {"a process array sorted by reference between interpreted lines",
     {{"Main", {"M:Sorted(3)", "result:=names{1}+names{2}+names{3}"}},
      {"Sorted", {"#222(names;$1)", "names{1}:=\"b\"", "names{2}:=\"c\"", "names{3}:=\"a\"", "#229(names)"}}},
     "abc"},
    {"a method's parameters given to commands and a command in a condition",
     {{"Main", {"result:=M:Mark(\"abc\")+M:Mark(\"ab\")"}},
      {"Mark", {"If (#16($1)=3)", "$0:=#13($1)+\"!\"", "Else", "$0:=#12($1;2)", "End if"}}},
     "ABC!b"},
    {"a command in a loop",
     {{"Main", {"result:=M:Squares(4)"}}, {"Squares", {"$t:=\"\"", "For ($i;1;$1)", "$t:=$t+#10($i*$i)", "End for", "$0:=$t"}}},
     "14916"},
};

TEST_F(CompiledMethods, CommandsCalledFromNativeCodeGiveWhatTheInterpreterGives) {
  // For the probe with a command in a loop, the squares 1, 4, 9 and 16 are turned into text and
  // joined, which gives "14916".
  for (const Probe& p : kCommandProbes) {
    Write(p);
    const Outcome interpreted = Run(p.methods.front().first, {"result"});
    ASSERT_TRUE(RunCompile(kCompilerModeFullCompile)) << p.what;
    ASSERT_EQ(LoadCompiledCode(), 0) << p.what << ": " << CompiledCodeLoadError();
    int16_t declared = 0;
    // Each method is asked here, not just the first: the command under test sits in the called
    // method, and Main could be native while that one is interpreted.
    for (int16_t n = 1; n <= int16_t(p.methods.size()); ++n)
      EXPECT_NE(Installed<CompiledCodeServices>().findCompiledMethod(n, &declared), nullptr) << p.what << ": method " << n;
    // A method with a native entry may still hand single lines to the interpreter. Such a line is
    // listed as a warning, so only a count of zero shows that the native code serves the whole
    // probe.
    EXPECT_EQ(GetCompiler()->errors.Warnings(), 0) << p.what << ": a line kept for the interpreter";
    const Outcome compiled = Run(p.methods.front().first, {"result"});
    EXPECT_EQ(interpreted.error, 0) << p.what;
    EXPECT_EQ(compiled.error, interpreted.error) << p.what;
    EXPECT_EQ(interpreted.values.at("result"), p.expected) << p.what << " interpreted";
    EXPECT_EQ(compiled.values.at("result"), p.expected) << p.what << " compiled";
    ReleaseCompiledCode();
    DeleteCompiler();
    for (int16_t n = 1; n <= int16_t(p.methods.size()); ++n) RemovePseudoResourceById(TbFourCC("CCQ9"), n, true);
    fMethodList.clear();
  }
}

// A parameter of a kind the command does not take, an optional last one too, is the interpreter's syntax
// error at the same point of the method; a command the native code does not serve still runs, as an
// interpreted line.
TEST_F(CompiledMethods, ACommandsParameterOfTheWrongKindStopsTheMethodAsInterpreted) {
  const struct {
    std::vector<std::string> lines;
    bool fails;
    // False claims nothing: the number of warnings is then not looked at, in either direction.
    bool native = false;  // every line served by the native code
  } kCases[] = {
      {{"result:=1", "result:=#16(5)", "result:=3"}, true},
      {{"result:=1", "$n:=2", "result:=#12(\"abc\";\"x\")", "result:=3"}, true},
      {{"result:=1", "result:=#12(\"abcdef\";2;\"x\")", "result:=3"}, true, true},
      {{"result:=1", "$t:=\"abcdef\"", "result:=#12($t;2;$t)", "result:=3"}, true, true},
      {{"result:=1", "$t:=\"abcdef\"", "$n:=3", "result:=#12($t;2;$n)"}, false, true},
      {{"result:=1", "result:=#233(\"a-b\";\"-\";\"+\";\"1\")", "result:=3"}, true, true},
      {{"result:=1", "#89(5)", "result:=3"}, true},
      {{"result:=1", "#222(names;2)", "names{1}:=\"a\"", "names{2}:=\"b\"", "#229(names;>)", "result:=names{1}"}, false},
  };
  for (const auto& c : kCases) {
    AddMethod(1, "Main", c.lines);
    const Outcome interpreted = Run("Main", {"result"});
    ASSERT_TRUE(RunCompile(kCompilerModeFullCompile)) << c.lines[1];
    ASSERT_EQ(LoadCompiledCode(), 0);
    if (c.native) {
      EXPECT_EQ(GetCompiler()->errors.Warnings(), 0) << c.lines[2] << ": a line kept for the interpreter";
    }
    const Outcome compiled = Run("Main", {"result"});
    // This fixes what the interpreter does. The comparison of the two errors below would also hold
    // if both runs wrongly went through.
    EXPECT_EQ(interpreted.error != 0, c.fails) << c.lines[1];
    EXPECT_EQ(compiled.error, interpreted.error) << c.lines[1];
    // Compared with the interpreter's value and not with a fixed text, since it depends on the
    // line that stopped the method. In the cases that end in "result:=3", a run that went past the
    // error would show 3.
    EXPECT_EQ(compiled.values.at("result"), interpreted.values.at("result")) << c.lines[1];
    ReleaseCompiledCode();
    DeleteCompiler();
    RemovePseudoResourceById(TbFourCC("CCQ9"), 1, true);
    fMethodList.clear();
  }
}

TEST_F(CompiledMethods, ADeclaredVariableGivenByReferenceKeepsItsMethodForTheInterpreter) {
  AddMethod(1, "Main", {"#283($n;$p)", "$n:=5", "#89($n)", "$k:=#295($n)", "#365($p;$v)", "result:=#10($k)+\"|\"+#10($p)"});
  const Outcome interpreted = Run("Main", {"result"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  int16_t declared = 0;
  EXPECT_EQ(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr);
  ACompiler* compiler = GetCompiler();
  compiler->errors.ShowFiltered();
  ASSERT_EQ(compiler->errors.Warnings(), 1);
  EXPECT_EQ(compiler->errors.Tree().at(0).children.at(0)->line, 3);
  // Main has no native entry, so this run is interpreted as well, now with the compile and the
  // load behind it. It shows that neither disturbs a method that was left out.
  const Outcome compiled = Run("Main", {"result"});
  EXPECT_EQ(interpreted.values.at("result"), "5|3") << "a declared long integer cleared is undefined";
  EXPECT_EQ(compiled.error, interpreted.error);
  EXPECT_EQ(compiled.values.at("result"), interpreted.values.at("result"));
}

TEST_F(CompiledMethods, AParameterOfAnotherKindIsRefusedOrRunsTheSameCourse) {
  const struct {
    std::vector<std::string> caller;
    // Whether the compiler accepts the call. A text or a Boolean for the declared long integer is
    // refused while compiling; a missing parameter is not, so that case compiles and its course is
    // compared when it runs.
    bool compiles;
  } kCases[] = {
      {{"result:=1", "result:=M:Ten(\"abc\")", "result:=3"}, false},
      {{"result:=1", "result:=M:Ten(1<2)", "result:=3"}, false},
      {{"result:=1", "result:=M:Ten", "result:=3"}, true},
      {{"result:=1", "result:=M:Ten(4)", "result:=result+3"}, true},
  };
  for (const auto& c : kCases) {
    AddMethod(1, "Main", c.caller);
    AddMethod(2, "Ten", {"#283($1)", "$0:=$1*10"});
    const Outcome interpreted = Run("Main", {"result"});
    EXPECT_EQ(RunCompile(kCompilerModeFullCompile), c.compiles) << c.caller[1];
    if (c.compiles) {
      ASSERT_EQ(LoadCompiledCode(), 0);
      // For the last case Ten gives 4*10, and the next line adds 3, so both runs should end at 43;
      // for the missing parameter, the interpreter's own outcome is the measure.
      const Outcome compiled = Run("Main", {"result"});
      EXPECT_EQ(compiled.error, interpreted.error) << c.caller[1];
      EXPECT_EQ(compiled.values.at("result"), interpreted.values.at("result")) << c.caller[1];
    } else {
      // RunCompile also answers false when the library is not bound or the request does not start.
      // A listed error shows that the compiler itself refused the program.
      EXPECT_GT(GetCompiler()->errors.Errors(), 0) << c.caller[1];
    }
    ReleaseCompiledCode();
    DeleteCompiler();
    for (int16_t n = 1; n <= 2; ++n) RemovePseudoResourceById(TbFourCC("CCQ9"), n, true);
    fMethodList.clear();
  }
}

// A faulty method and the line, counted from 1, at which its single error must be listed.
struct Mistake {
  const char* what;
  std::vector<std::string> lines;
  int32_t line;
};

const Mistake kMistakes[] = {
    {"an If never closed", {"$x:=1", "If ($x=1)", "$x:=2"}, 2},
    {"a stray End while", {"$x:=1", "$x:=2", "End while"}, 3},
    {"a variable of two types", {"$x:=1", "$y:=2", "$x:=\"text\""}, 3},
    {"text that is not code", {"$x:=1", "~what is this"}, 2},
    {"an unknown method", {"$x:=M:Nowhere(1)"}, 1},
    {"an element of a variable that is no array", {"$x:=1", "$x{1}:=2"}, 2},
    {"a text into a declared long integer", {"#283($n)", "$y:=1", "$n:=\"a\""}, 3},
    {"a variable declared with two types", {"#283($n)", "#284($n)"}, 2},
};

TEST_F(CompiledMethods, MistakesAreReportedAtTheirLines) {
  for (const Mistake& m : kMistakes) {
    // Each round writes method 1 again, which replaces the former lines. The methods are only
    // checked here and no code is loaded, so there is none to release.
    AddMethod(1, "Faulty", m.lines);
    EXPECT_FALSE(RunCompile(kCompilerModeSyntaxCheck)) << m.what;
    ACompiler* compiler = GetCompiler();
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(compiler->lastResultMessage, kCompilerMessageCheckFailed) << m.what;
    compiler->errors.ShowFiltered();
    // Exactly one error is demanded, so a mistake that sets off further errors fails here, before
    // the tree is looked at.
    ASSERT_EQ(compiler->errors.Errors(), 1) << m.what;
    const auto& tree = compiler->errors.Tree();
    ASSERT_EQ(tree.size(), 1u) << m.what;
    EXPECT_EQ(tree[0].name, "Faulty") << m.what;
    EXPECT_EQ(tree[0].children.at(0)->line, m.line) << m.what << ": " << tree[0].children.at(0)->message;
    // The next mistake starts with a new compiler, so its count cannot include errors of this one.
    DeleteCompiler();
  }
}

TEST_F(CompiledMethods, AFailedCompileLeavesNoCodeAndTheErrorFileListsTheErrors) {
  AddMethod(1, "Good", {"result:=1"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  // Shows that the first compile did store native code, so that its absence further down is the
  // work of the failed one. The failure must remove the code of Good too, although that method has
  // not changed.
  EXPECT_NE(Get1PseudoResource(TbFourCC("MX64"), 1), nullptr);
  DeleteCompiler();
  AddMethod(2, "Bad <one>", {"$x:=1", "$x:=\"a&b\""});
  ACompiler* compiler = SetUpCompiler();
  // The choice is a field of the compiler, so it has to be set before the request starts; the file
  // is written in the course of that request.
  compiler->writeErrorFile = 1;
  ASSERT_TRUE(compiler->CompileDatabase(false));
  Pass([&] { return compiler->IsCompilerIdle(); }, 1000000);
  EXPECT_FALSE(compiler->lastSuccess);
  EXPECT_EQ(Get1PseudoResource(TbFourCC("MX64"), 1), nullptr);
  EXPECT_EQ(CurrentStructureCodeKind(), 3);
  // Opened as binary so that the carriage returns in the line ends reach the comparisons below on
  // platforms that translate them in text mode.
  std::ifstream in(fFolder / "structure.q9b.xml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << doc;
  // XML asks for an escape of the opening angle bracket in an attribute value but not of the
  // closing one, so only the first of the two is expected escaped in the method's name.
  EXPECT_NE(doc.find("\t<Method name=\"Bad &lt;one>\">\r\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\t\t<Error line=\"2\">"), std::string::npos) << doc;
  EXPECT_NE(doc.find("</ErrorList>\r\n"), std::string::npos) << doc;
}

TEST_F(CompiledMethods, TheChangeCounterStartsAtZeroAndAFullCompileResetsIt) {
  EXPECT_FALSE(IsChangedSinceCompile());
  // A single mark does not yet count as a change; the second one does. The full compile further
  // down must bring the answer back to false.
  compiled_state::MarkStructureChanged();
  EXPECT_FALSE(IsChangedSinceCompile());
  compiled_state::MarkStructureChanged();
  EXPECT_TRUE(IsChangedSinceCompile());
  AddMethod(1, "Main", {"result:=1"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  EXPECT_FALSE(IsChangedSinceCompile());
  EXPECT_NE(Get1PseudoResource(TbFourCC("Q9Q9"), 3), nullptr);
  // Removing the compiled code must also take away the record that the full compile stored beside
  // it, which the lookup above has just found.
  RemoveCompiledCode();
  EXPECT_EQ(Get1PseudoResource(TbFourCC("Q9Q9"), 3), nullptr);
  EXPECT_EQ(Get1PseudoResource(TbFourCC("MX64"), 0), nullptr);
}

// The tokens of each line of a stored method.
std::vector<std::vector<uint8_t>> LineTokens(TbHandle code) {
  std::vector<std::vector<uint8_t>> lines;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*code);
  // The count at offset 8 is stored negative: -4 stands for four lines, so the loop runs to
  // -count. A count of zero or more gives no lines at all. The numbers are copied out with memcpy
  // because they need not be aligned.
  int16_t count;
  std::memcpy(&count, bytes + 8, 2);
  // The first line's record comes right after the ten bytes of the header, the count included.
  size_t at = 10;
  for (int16_t n = 0; n < -count; ++n) {
    int16_t length, tokens;
    // A record starts with its length, which leaves out the two bytes of the length itself. With a
    // record at 10, a length of 30 and 9 bytes of tokens, the tokens are the bytes 28 to 36 and
    // the next record starts at 42. Stepping by the length and not by the tokens passes over
    // whatever follows them in the record.
    std::memcpy(&length, bytes + at, 2);
    std::memcpy(&tokens, bytes + at + 4, 2);
    lines.emplace_back(bytes + at + 2 + 16, bytes + at + 2 + 16 + tokens);
    at += 2 + size_t(length);
  }
  return lines;
}

TEST_F(CompiledMethods, TheParametersTypesAreWrittenIntoTheCompilerMethodOnce) {
  AddMethod(1, "Main", {"result:=M:Half(7)"});
  AddMethod(2, "Half", {"$0:=$1/2"});
  // The second round finds the declarations already written and must not add them again. Each
  // round has a compiler of its own, so it can know of the first only from the structure.
  for (int round = 0; round < 2; ++round) {
    ACompiler* compiler = SetUpCompiler();
    ASSERT_TRUE(compiler->GenerateDeclarations());
    Pass([&] { return compiler->IsCompilerIdle(); }, 1000000);
    EXPECT_TRUE(compiler->lastSuccess);
    EXPECT_EQ(compiler->lastResultMessage, kCompilerMessageDeclarationsDone);
    DeleteCompiler();
  }
  // The compiler has added a method by itself, so the list of names is loaded again before it is
  // searched. Positions in the list count from 1.
  LoadMethodNameList();
  unsigned char name[32];
  CStringToPString("Compiler_Methods", name);
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, true);
  ASSERT_GT(position, 0);
  TbHandle code = Get1PseudoResource(TbFourCC("CCQ9"), ProjectMethodAt(position).number);
  ASSERT_NE(code, nullptr);
  // $0 becomes a real because $1/2 divides to a real, and $1 a long integer because Main gives it
  // 7. Each declaration names the method before its parameter, and the lines are compared as
  // tokens, so both sides must come out of the same tokenizing.
  const std::vector<std::vector<uint8_t>> expected = {
      {}, AssembleTokens("//Half"), AssembleTokens("#285(M:Half;$0)"), AssembleTokens("#283(M:Half;$1)")};
  EXPECT_EQ(LineTokens(code), expected) << "the declarations are written once, under the method's name";
  fMethodList.erase(3);
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile)) << "the declarations agree with the types found";
}

TEST_F(CompiledMethods, AnEndlessCompiledLoopEndsWhenItsProcessIsAskedToAbort) {
  // The condition is always true and the body calls nothing, so the loop can end only if the
  // native code itself looks out for the abort request.
  AddMethod(1, "Main", {"result:=1", "$i:=0", "While (1=1)", "$i:=$i+1", "End while", "result:=2"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  int16_t declared = 0;
  ASSERT_NE(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr);
  // Static, so that the process's code can write to it without a capture; it is cleared because a
  // static keeps its value when the test is repeated.
  static std::string after;
  after.clear();
  const int16_t n = Spawn([](LanguageTask*) {
    bool started = false;
    // A string led by its length: the byte 4, then the four letters. A hex escape takes in as many
    // hex digits as follow it, so a name starting with a letter from A to F would need the literal
    // split after the length.
    unsigned char name[] = "\x04Main";
    RunMethodByName(name, &started);
    // Read inside the process once the method has returned: "result" is a process variable, and
    // the process has ended by the time the test looks at it.
    after = Read("result");
  });
  ASSERT_GT(n, 0);
  // These passes let the process start and enter its loop. An abort asked for at once might end it
  // before any compiled code ran, which would prove nothing about the loop.
  for (int i = 0; i < 50; ++i) RunSchedulerPass(false);
  ASSERT_TRUE(ProcessIsAlive(n)) << "the loop runs";
  GetProcessRecord(n)->fAbortRequested = 1;
  EXPECT_TRUE(Pass([n] { return !ProcessIsAlive(n); }, 200000)) << "the compiled loop ended";
  EXPECT_EQ(after, "1") << "the lines after the loop did not run";
}

TEST_F(CompiledMethods, ALongCompiledLoopLetsOtherProcessesRun) {
  AddMethod(1, "Main", {"$s:=0", "For ($i;1;3000000)", "$s:=$s+1", "End for", "result:=$s"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  int32_t otherTurns = 0;
  int16_t other = Spawn([&](LanguageTask*) {
    for (int i = 0; i < 1000; ++i) {
      ++otherTurns;
      YieldToScheduler();
    }
  });
  const Outcome compiled = Run("Main", {"result"});
  EXPECT_EQ(compiled.values.at("result"), "3000000");
  EXPECT_GT(otherTurns, 0);
  // The other process counts in a local variable of this test, held by reference, so it has to be
  // over before the function returns. It ends by itself after its 1000 turns.
  Pass([&] { return !ProcessIsAlive(other); });
}

// A method's address entry is the stub until its first call loads it; unloading puts the entries of
// the methods that no call holds back to the stub and, once none is loaded, releases the linked
// object; the next call links the stored code again and gives the same results.
TEST_F(CompiledMethods, UnloadedMethodsGiveTheSameResultsWhenLoadedAgain) {
  // Fib(15) is 610 and Square(7) is 49, so each run below must give 659.
  AddMethod(1, "Main", {"result:=M:Fib(15)+M:Square(7)"});
  AddMethod(2, "Fib", {"If ($1<2)", "$0:=$1", "Else", "$0:=M:Fib($1-1)+M:Fib($1-2)", "End if"});
  AddMethod(3, "Square", {"$0:=$1*$1"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  ASSERT_EQ(CompiledMethodCount(), 3);
  // Returns a copy of the stored bytes, or an empty string when there is no such resource. As a
  // copy, it keeps the state before the runs for the comparison after them.
  auto stored = [] {
    TbHandle h = Get1PseudoResource(kNativeCodeType, kNativeObjectId);
    return h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string();
  };
  const std::string object = stored();
  ASSERT_FALSE(object.empty());
  // Loading links the object but fills no method's entry; the first call made through the program
  // does that. Main gets its entry this way below, while Fib is called straight from Main's native
  // code and keeps its stub although it has run.
  EXPECT_FALSE(CompiledSegmentLoaded(1)) << "nothing is loaded before its first call";
  EXPECT_TRUE(CompiledObjectLinked());
  EXPECT_EQ(Run("Main", {"result"}).values.at("result"), "659");
  EXPECT_TRUE(CompiledSegmentLoaded(1));
  EXPECT_FALSE(CompiledSegmentLoaded(2)) << "a method called natively keeps its stub";
  EXPECT_EQ(CompiledUseCount(1), 0) << "the call's hold ended with it";

  EXPECT_EQ(UnloadCompiledSegments(2), 0) << "the first method stays loaded: the object stays";
  EXPECT_TRUE(CompiledSegmentLoaded(1));
  EXPECT_GT(UnloadCompiledSegments(kUnloadEverySegment), 0);
  EXPECT_FALSE(CompiledSegmentLoaded(1));
  EXPECT_FALSE(CompiledObjectLinked());
  EXPECT_EQ(Run("Main", {"result"}).values.at("result"), "659") << "linked again from the stored code";
  EXPECT_TRUE(CompiledObjectLinked());
  EXPECT_EQ(stored(), object) << "linking and unloading never change the stored code";

  // A method that a call holds is never unloaded, nor the object under it.
  Installed<CompiledCodeServices>().holdCompiledMethod(1, 1);
  EXPECT_EQ(UnloadCompiledSegments(kUnloadEverySegment), 0);
  EXPECT_TRUE(CompiledSegmentLoaded(1));
  EXPECT_TRUE(CompiledObjectLinked());
  // Takes back the hold set above. The two calls must balance: with a hold left on Main, the
  // shortage below could not release the object.
  Installed<CompiledCodeServices>().holdCompiledMethod(1, -1);

  // A memory shortage unloads them through the same step.
  TbHandle reserve = MemoryReserveBlock;
  // The reserve block is put aside for the length of the call and restored after it, and the ready
  // flag is on only around the call, so the shortage does not reach beyond this step.
  MemoryReserveBlock = nullptr;
  SetMemoryShortageReady(true);
  FreeMemoryForShortage(1 << 30);
  SetMemoryShortageReady(false);
  MemoryReserveBlock = reserve;
  EXPECT_FALSE(CompiledObjectLinked()) << "the shortage released the linked code";
  EXPECT_EQ(Run("Main", {"result"}).values.at("result"), "659");
}

// The gate fits the given parameters to the kinds the method declares: a value that fits none is
// error 8 of compiled code, shown with the method's name, and the method does not run.
TEST_F(CompiledMethods, AParameterThatDoesNotFitItsDeclaredKindIsErrorEightWithTheMethodsName) {
  AddMethod(1, "Ten", {"#283($1)", "result:=1", "$0:=$1*10"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  const struct {
    LangValue given;
    int16_t error;
    // The number left as the result, cut to a whole one, or an empty text when the method must not
    // have run.
    const char* result;
  } kCases[] = {
      {[] { LangValue v; v.tag = kLangLong; v.longValue = 4; return v; }(), 0, "40"},
      {[] { LangValue v; v.tag = kLangReal; v.real = 2.5; return v; }(), 0, "20"},
      {[] { LangValue v; v.tag = kLangBoolean; v.boolean = 1; return v; }(), int16_t(-(20000 + kCompiledErrorCallKinds)), ""},
  };
  for (const auto& c : kCases) {
    std::string result, shown;
    int16_t error = 0;
    // The message that goes with the refused parameter is written to the error output, so it is
    // captured around the whole process.
    testing::internal::CaptureStderr();
    RunInProcess([&](LanguageTask*) {
      // The first slot takes the result and the second the first parameter, so a call with one
      // parameter needs room for two values.
      TbHandle block = NewMemHandle(int32_t(sizeof(LangValue)) * 2);
      LangValue* slots = reinterpret_cast<LangValue*>(*block);
      // The slot gets a fresh value before the call, so that a number found in it afterwards can
      // only come from the method.
      slots[0] = LangValue();
      slots[1] = c.given;
      // True is expected for the refused Boolean as well: the call counts as handled by compiled
      // code, and the refusal shows in the pending error alone.
      EXPECT_TRUE(RunCompiledMethodIfAny(nullptr, 1, 1, block));
      error = PendingRuntimeError();
      // The error is kept for the check below and then cleared, so that it does not stay pending
      // for what the process does next.
      PendingRuntimeError() = 0;
      const LangValue r = reinterpret_cast<LangValue*>(*block)[0];
      // A tag other than long integer or real leaves the text empty, which is how the refused call
      // is told apart. For the real 2.5 the gate cuts the parameter to 2, so the method gives 20
      // and not 25.
      if (r.tag == kLangLong) result = std::to_string(r.longValue);
      else if (r.tag == kLangReal) result = std::to_string(int32_t(r.real));
      DisposeMemHandle(block);
    });
    shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, c.error) << c.result;
    EXPECT_EQ(result, c.result);
    if (c.error) {
      EXPECT_NE(shown.find("Ten: A parameter of a kind the method does not take."), std::string::npos) << shown;
    }
  }
}

// An error of compiled code is placed in the runtime-error dialog by the method whose native code
// raised it, also when another compiled method called it natively, and offers no trace; an address
// outside compiled code names no method.
std::string gShownLine;
// Like the text above, this is a global because the dialog's replacement is a lambda without
// captures. It starts as true, so a false can only have come from that lambda.
bool gShownTrace = true;
TEST_F(CompiledMethods, ACompiledErrorNamesTheMethodWhoseCodeRaisedIt) {
  AddMethod(1, "Main", {"result:=1", "result:=M:Down(3)", "result:=2"});
  // Down(3) calls itself with 2, 1 and 0, and at 0 it writes element 5 of an array of 3. The error
  // thus rises several native calls below Main, and the dialog must still name Down and not the
  // method that the program started.
  AddMethod(2, "Down", {"If ($1>0)", "$0:=M:Down($1-1)", "Else", "#219($a;3)", "$a{5}:=2", "$0:=1", "End if"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  const LanguageDialogServices saved = Installed<LanguageDialogServices>();
  LanguageDialogServices shown = saved;
  // Takes the dialog's place: it notes where the error is said to be and whether a trace is
  // offered, then answers as a closed dialog. The line is led by its length; when there is none,
  // "(none)" is noted, so a missing place differs from an empty one.
  shown.runRuntimeErrorDialog = [](const unsigned char*, const unsigned char* line, bool mayTrace, bool) -> int16_t {
    gShownLine = line ? std::string(reinterpret_cast<const char*>(line + 1), line[0]) : "(none)";
    gShownTrace = mayTrace;
    return kErrorDialogClosed;
  };
  InstallHook<LanguageDialogServices>(shown);
  gShownLine.clear();
  int16_t error = 0;
  RunInProcess([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    bool started = false;
    unsigned char name[] = "\x04Main";
    RunMethodByName(name, &started);
    error = PendingRuntimeError();
  });
  // The former dialog is back before the checks, so an ASSERT that fails and leaves the function
  // cannot leave this one installed for later tests.
  InstallHook<LanguageDialogServices>(saved);
  EXPECT_NE(error, 0);
  // The place is told in two lines parted by a carriage return, the method first and "at line"
  // after it. Only the first is compared whole; of the second, just its beginning is looked for.
  EXPECT_EQ(gShownLine.substr(0, gShownLine.find('\r')), "In the compiled method Down");
  EXPECT_NE(gShownLine.find("\rat line "), std::string::npos) << gShownLine;
  EXPECT_FALSE(CompiledSegmentLoaded(2)) << "the method that raised it was called natively, not by the program";
  EXPECT_FALSE(gShownTrace) << "compiled code is not traced";

  int16_t declared = 0;
  CompiledMethodEntry entry = LoadCodeSegment(1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), entry);
  // One byte past the entry is inside the method but not its start, so the lookup can succeed only
  // if it goes by the range of the method's code.
  const void* inside = reinterpret_cast<const uint8_t*>(reinterpret_cast<const void*>(entry)) + 1;
  EXPECT_EQ(CompiledProcedureAt(inside), 1);
  unsigned char name[256];
  EXPECT_EQ(CompiledProcedureNameAt(inside, name), kNameInMethodList);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Main");
  // A function of this program serves as an address outside compiled code. The search by name must
  // then answer with an empty name as well, and not leave "Main" from the call before in the
  // buffer.
  EXPECT_EQ(CompiledProcedureAt(reinterpret_cast<const void*>(&CompiledProcedureAt)), -1);
  EXPECT_EQ(CompiledProcedureNameAt(reinterpret_cast<const void*>(&CompiledProcedureAt), name), kNameNotFound);
  EXPECT_EQ(name[0], 0);
}

// A line the native code hands to the interpreter leaves no line behind it: an error of the native
// code after it is placed in the compiled method, as one before it is, and offers no trace.
TEST_F(CompiledMethods, AnErrorAfterALineRunInterpretedIsPlacedInTheCompiledMethod) {
  // The date line goes to the interpreter while the method as a whole stays native, which the
  // check of its entry below makes sure of. The error comes two lines later, at the text given
  // where a number belongs, so a position left over from the date line would show in the dialog.
  AddMethod(1, "Main", {"$d:=!31/12/2023!", "result:=1", "result:=#12(\"abcdef\";2;\"x\")", "result:=3"});
  ASSERT_TRUE(RunCompile(kCompilerModeFullCompile));
  ASSERT_EQ(LoadCompiledCode(), 0);
  int16_t declared = 0;
  ASSERT_NE(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr);
  const LanguageDialogServices saved = Installed<LanguageDialogServices>();
  LanguageDialogServices shown = saved;
  shown.runRuntimeErrorDialog = [](const unsigned char*, const unsigned char* line, bool mayTrace, bool) -> int16_t {
    gShownLine = line ? std::string(reinterpret_cast<const char*>(line + 1), line[0]) : "(none)";
    gShownTrace = mayTrace;
    return kErrorDialogClosed;
  };
  InstallHook<LanguageDialogServices>(shown);
  gShownLine.clear();
  // The flag is shared with the test before, which leaves it false. It is set again so that the
  // false expected below must come from this test's dialog.
  gShownTrace = true;
  int16_t error = 0;
  std::string result;
  RunInProcess([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    bool started = false;
    unsigned char name[] = "\x04Main";
    RunMethodByName(name, &started);
    error = PendingRuntimeError();
    PendingRuntimeError() = 0;
  });
  InstallHook<LanguageDialogServices>(saved);
  EXPECT_NE(error, 0);
  EXPECT_EQ(gShownLine.substr(0, gShownLine.find('\r')), "In the compiled method Main") << gShownLine;
  EXPECT_NE(gShownLine.find("\rat line "), std::string::npos) << gShownLine;
  EXPECT_FALSE(gShownTrace);
}

// Another machine's compiled code is kept in the structure and never run: beside compiled variables
// it loads nothing, and every method runs interpreted.
TEST_F(CompiledMethods, AnotherMachinesCodeIsKeptAndTheMethodsRunInterpreted) {
  AddMethod(1, "Main", {"result:=6*7"});
  // These bytes are only stored and compared. They must come back the same, which the last lines
  // of the test check by length and by content.
  const std::vector<uint8_t> foreign = {0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08, 0xFE, 0xFD};
  Replace(TbFourCC("MX86"), 0, foreign);
  Replace(TbFourCC("MX86"), 1, foreign);
  Replace(TbFourCC("VART"), 0, {0, 0, 0, 0});
  // Finding only another machine's code is not an error, so the answer is 0 as after a successful
  // load; the next line is what tells the two apart.
  EXPECT_EQ(LoadCompiledCode(), 0);
  EXPECT_FALSE(CompiledCodeLoaded());
  int16_t declared = 0;
  EXPECT_EQ(Installed<CompiledCodeServices>().findCompiledMethod(1, &declared), nullptr);
  EXPECT_EQ(Run("Main", {"result"}).values.at("result"), "42");
  TbHandle kept = Get1PseudoResource(TbFourCC("MX86"), 1);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(TbGetHandleSize(kept), int32_t(foreign.size()));
  EXPECT_EQ(std::memcmp(*kept, foreign.data(), foreign.size()), 0) << "its bytes as stored";
}

// The compiler's process messages a process was posted, in order; the others are taken off too.
std::vector<uint16_t> CompilerMessages(int16_t n) {
  std::vector<uint16_t> values;
  // Events are taken off the queue as they are read, so each call gives only what was posted since
  // the one before. The test below relies on this when it looks at the messages of one request
  // after another.
  while (VQ9Event* e = GetProcessEvent(n, kTbEveryEvent, true)) {
    if (e->GetKind() == kEventProcessMessage && uint32_t(e->GetRecord().message) == kCompilerProcessMessage)
      values.push_back(e->GetRecord().modifiers);
    // Each event taken is released here whatever its kind, and only after its record has been
    // read.
    e->Release();
  }
  return values;
}

// A global, since the hook that answers with it is a lambda without captures.
int16_t gDesignProcess = 0;

// With a design process the compiler asks it once to open the compiler window when the first error
// comes, and tells it the result of a request started with notify; a request without notify tells
// nothing and leaves the window's report as it was.
TEST_F(CompiledMethods, TheDesignProcessIsToldOfTheFirstErrorAndOfTheResult) {
  // Keeps the process that plays the design process alive. It does nothing but yield, so the
  // messages posted to it stay in its queue until the test takes them off.
  bool stop = false;
  gDesignProcess = Spawn([&](LanguageTask*) {
    while (!stop) YieldToScheduler();
  });
  ASSERT_GT(gDesignProcess, 0);
  const DesignServices saved = Installed<DesignServices>();
  DesignServices design = saved;
  design.designProcess = [] { return gDesignProcess; };
  InstallHook<DesignServices>(design);
  AddMethod(1, "Faulty", {"$x:=1", "$x:=\"text\""});
  AddMethod(2, "Other", {"$x:=1", "~what is this"});
  EXPECT_FALSE(RunCompile(kCompilerModeSyntaxCheck));
  ACompiler* compiler = GetCompiler();
  ASSERT_NE(compiler, nullptr);
  EXPECT_EQ(compiler->errors.Errors(), 2);
  // Two methods have an error each, but only one message asks for the window. The result's message
  // comes after it.
  EXPECT_EQ(CompilerMessages(gDesignProcess), (std::vector<uint16_t>{kCompilerOpenWindowValue, 42}));
  EXPECT_TRUE(compiler->resultPosted);
  EXPECT_EQ(compiler->reportedMessage, kCompilerMessageCheckFailed);
  const int32_t reports = compiler->reportCount;

  AddMethod(1, "Faulty", {"result:=1"});
  AddMethod(2, "Other", {"result:=2"});
  EXPECT_TRUE(RunCompile(kCompilerModeFullCompile));
  EXPECT_EQ(CompilerMessages(gDesignProcess), std::vector<uint16_t>{}) << "started without notify";
  EXPECT_EQ(compiler->reportCount, reports);
  // The last message is still noted on the compiler; without notify only the posting and the
  // report are left out.
  EXPECT_EQ(compiler->lastResultMessage, kCompilerMessageFullDone);
  EXPECT_FALSE(compiler->resultPosted);

  EXPECT_TRUE(RunCompile(kCompilerModeSyntaxCheck));
  EXPECT_EQ(CompilerMessages(gDesignProcess), std::vector<uint16_t>{43}) << "no error: no window asked for";
  EXPECT_EQ(compiler->reportCount, reports + 1);
  InstallHook<DesignServices>(saved);
  // The process reads a local flag of this test, so it must be told to stop and be gone before the
  // function returns.
  stop = true;
  Pass([] { return !ProcessIsAlive(gDesignProcess); });
}

// Each request starts from the stored settings and forces its own keys over them.
TEST_F(CompiledMethods, EachRequestForcesItsKeysOverTheStoredSettings) {
  ACompiler* compiler = SetUpCompiler();
  ASSERT_TRUE(compiler && compiler->IsBound());
  ICompilerOptions* stored = compiler->DefaultOptions();
  // 7 serves as a mark: a key that still reads 7 after a request is built has kept its stored
  // value. Key 2 is stored as 0 instead, so the 1 expected for it in the full compile must have
  // been forced.
  for (int32_t key = 1; key <= 15; ++key) stored->Set(key, 7);
  stored->Set(2, 0);
  int32_t size = 0;
  // The first call has no buffer and only gives the size; the second fills the buffer made to that
  // size.
  stored->Save(nullptr, &size);
  std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
  stored->Save(bytes.data(), &size);
  stored->Release();
  Replace(kCompilerSettingsType, kCompilerSettingsId, bytes);
  struct Case {
    ICompilerOptions* (ACompiler::*build)();
    int32_t mode;
    // Sixteen places, so that a key is its own index; place 0 is not used.
    int32_t keys[16];  // keys 1 to 15 after the request is built
  };
  const Case kCases[] = {
      {&ACompiler::BuildCompileRequest, kCompilerModeFullCompile, {0, 2, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
      {&ACompiler::BuildSyntaxCheckRequest, kCompilerModeSyntaxCheck, {0, 0, 0, 7, 7, 0, 7, 7, 0, 0, 7, 7, 7, 7, 7, 0}},
      {&ACompiler::BuildDeclarationRequest, kCompilerModeDeclarations, {0, 0, 0, 7, 0, 1, 0, 1, 0, 0, 7, 7, 7, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    // The request is built but not started, so no compile runs here. The options and the mode can
    // already be read at this point.
    ICompilerOptions* o = (compiler->*c.build)();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(compiler->mode, c.mode);
    for (int32_t key = 1; key <= 15; ++key) EXPECT_EQ(o->Get(key), c.keys[key]) << "mode " << c.mode << " key " << key;
    o->Release();
  }
}

// These are globals because the hooks that use them are lambdas without captures. 0 means none, as
// the methods here are numbered from 1.
int16_t gOpenMethod = 0;
int16_t gListedMethod = 0;
int16_t gProtectedMethod = 0;

// A new compiler method is listed under the current user and shown by the design environment; once
// an editor shows it, or while a component protects it, the declarations are not written: the alert
// tells why and the method keeps its lines.
TEST_F(CompiledMethods, ACompilerMethodOpenInAnEditorKeepsItsLines) {
  const DesignServices savedDesign = Installed<DesignServices>();
  DesignServices design = savedDesign;
  design.projectMethodAdded = [](int16_t number) { gListedMethod = number; };
  InstallHook<DesignServices>(design);
  const MethodEditorServices savedEditor = Installed<MethodEditorServices>();
  MethodEditorServices editor = savedEditor;
  editor.isObjectOpenInEditor = [](int16_t number) { return number == gOpenMethod; };
  InstallHook<MethodEditorServices>(editor);
  gOpenMethod = gListedMethod = 0;

  AddMethod(1, "Main", {"result:=M:Half(7)"});
  AddMethod(2, "Half", {"$0:=$1/2"});
  // One full declaration request, used four times below. An ASSERT leaves only the function it
  // stands in, here the lambda, and needs that function to return nothing.
  auto declare = [this] {
    ACompiler* compiler = SetUpCompiler();
    ASSERT_TRUE(compiler->GenerateDeclarations());
    Pass([&] { return compiler->IsCompilerIdle(); }, 1000000);
    DeleteCompiler();
  };
  declare();
  LoadMethodNameList();
  unsigned char name[32];
  CStringToPString("Compiler_Methods", name);
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, true);
  ASSERT_GT(position, 0);
  const int16_t number = ProjectMethodAt(position).number;
  EXPECT_EQ(gListedMethod, number);
  int16_t owner = 0;
  // Positions count from 1 but the entries lie from the start of the list, hence position - 1. The
  // owner is copied out with memcpy, as the entry need not be aligned.
  std::memcpy(&owner, *ProjectMethodList() + (position - 1) * kMethodEntrySize + 38, 2);
  EXPECT_EQ(owner, Installed<ApplicationServices>().currentUserId());
  TbHandle code = Get1PseudoResource(TbFourCC("CCQ9"), number);
  ASSERT_NE(code, nullptr);
  const std::vector<std::vector<uint8_t>> before = LineTokens(code);
  // The fixture's own list keeps the new method from now on.
  const uint8_t* listed = reinterpret_cast<const uint8_t*>(*ProjectMethodList()) + (position - 1) * kMethodEntrySize;
  fMethodList[number] = std::vector<uint8_t>(listed, listed + kMethodEntrySize);

  // Gives the compiler something new to declare. Without Third and the call to it, an unchanged
  // compiler method would not show that anything was refused.
  AddMethod(4, "Third", {"$0:=$1/3"});
  AddMethod(1, "Main", {"result:=M:Half(7)+M:Third(9)"});
  gOpenMethod = number;
  testing::internal::CaptureStderr();
  declare();
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The compiler method is open or locked by another user"), std::string::npos) << shown;
  code = Get1PseudoResource(TbFourCC("CCQ9"), number);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(LineTokens(code), before) << "the open method is left as it was";

  // No editor shows the method from here on, so the next refusal can only come from the protection
  // by a component.
  gOpenMethod = 0;
  const PluginServices savedPlugins = Installed<PluginServices>();
  PluginServices plugins = savedPlugins;
  gProtectedMethod = number;
  plugins.hidesMethodCode = [](int16_t n) { return n == gProtectedMethod; };
  InstallHook<PluginServices>(plugins);
  testing::internal::CaptureStderr();
  declare();
  const std::string refused = testing::internal::GetCapturedStderr();
  // The saved services must be back before the last request below, which would otherwise be
  // refused as well.
  InstallHook<PluginServices>(savedPlugins);
  EXPECT_NE(refused.find("The compiler method belongs to a component"), std::string::npos) << refused;
  code = Get1PseudoResource(TbFourCC("CCQ9"), number);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(LineTokens(code), before) << "a component's method is left as it was";

  // With both obstacles gone the same request goes through, which shows that the refusals, and not
  // a lack of anything to write, kept the lines before.
  declare();
  code = Get1PseudoResource(TbFourCC("CCQ9"), number);
  ASSERT_NE(code, nullptr);
  EXPECT_GT(LineTokens(code).size(), before.size()) << "once closed, the new method's parameters are declared";
  InstallHook<MethodEditorServices>(savedEditor);
  InstallHook<DesignServices>(savedDesign);
}

// A database without a method: the interactive compile says so in the compiler's own words; the
// other starts nothing and says nothing.
TEST_F(CompiledMethods, NoMethodToCompileIsToldOnlyWhenAsked) {
  ACompiler* compiler = SetUpCompiler();
  ASSERT_TRUE(compiler && compiler->IsBound());
  testing::internal::CaptureStderr();
  // True asks for the interactive course, the one that may tell the user. Both calls answer false,
  // so only the captured text tells them apart.
  EXPECT_FALSE(compiler->CompileDatabase(true));
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The database has no method to compile."), std::string::npos) << shown;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(compiler->CompileDatabase(false));
  shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown, "");
  // No scheduler pass is made before this check: since nothing was started, the compiler must
  // already be idle.
  EXPECT_TRUE(compiler->IsCompilerIdle());
}

TbFileSpec gSettings{};

// Whether warnings are listed and whether the error file is written are the user's choices, in the
// settings file: kept when the compiler goes and found again by the next one.
TEST_F(CompiledMethods, TheErrorListsAndTheErrorFilesChoicesOutliveTheCompiler) {
  // The settings file lies in the test's own folder and the hook below points to it, so the
  // choices are not written to the user's settings.
  TbPathToFileSpec((fFolder / "settings.RSR").c_str(), &gSettings);
  TbCreateResFileSpec(&gSettings, TbFourCC("Q9Q9"), TbFourCC("pref"), -1);
  const ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices services = saved;
  services.settingsFileSpec = [](TbFileSpec* spec) {
    *spec = gSettings;
    return true;
  };
  InstallHook<ApplicationServices>(services);
  ACompiler* compiler = SetUpCompiler();
  EXPECT_TRUE(compiler->errors.ShowsWarnings()) << "warnings are listed unless the user said otherwise";
  EXPECT_EQ(compiler->writeErrorFile, 0);
  // False comes first because it differs from the default, then true for the way back. The two
  // choices get opposite values, so a mix-up between them would fail too.
  for (const bool shown : {false, true}) {
    compiler = SetUpCompiler();
    compiler->errors.ShowWarnings(shown);
    compiler->writeErrorFile = shown ? 0 : 1;
    DeleteCompiler();
    // The compiler that was given the choices is gone, so this one can know them only from the
    // settings file.
    compiler = SetUpCompiler();
    EXPECT_EQ(compiler->errors.ShowsWarnings(), shown);
    EXPECT_EQ(compiler->writeErrorFile, shown ? 0 : 1);
    DeleteCompiler();
  }
  InstallHook<ApplicationServices>(saved);
}

std::string gLocalFolder;

// The error file goes to the database's own folder on this client when there is one.
TEST_F(CompiledMethods, TheErrorFileGoesToTheDatabasesLocalFolder) {
  gLocalFolder = fFolder / "local";
  std::filesystem::create_directories(gLocalFolder);
  const ApplicationFileServices saved = Installed<ApplicationFileServices>();
  // Static, so that the lambda can reach it without a capture. Folders of other kinds are still
  // answered by the saved services, so only the client's local folder changes.
  static ApplicationFileServices standard;
  standard = saved;
  ApplicationFileServices files = saved;
  files.getApplicationFolder = [](int16_t kind, int16_t flag) -> VPath* {
    if (kind == kApplicationClientLocalFolder) return new VFolder(gLocalFolder.c_str(), kCharSetUtf8);
    return standard.getApplicationFolder(kind, flag);
  };
  InstallHook<ApplicationFileServices>(files);
  AddMethod(1, "Bad", {"$x:=1", "$x:=\"a\""});
  ACompiler* compiler = SetUpCompiler();
  ASSERT_TRUE(compiler && compiler->IsBound());
  // Set before RunCompile, which works with this same compiler and so writes the file.
  compiler->writeErrorFile = 1;
  EXPECT_FALSE(RunCompile(kCompilerModeSyntaxCheck));
  InstallHook<ApplicationFileServices>(saved);
  // Both places are looked at: the file must be in the local folder and must not also have been
  // written beside the structure.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(gLocalFolder) / "structure.q9b.xml"));
  EXPECT_FALSE(std::filesystem::exists(fFolder / "structure.q9b.xml")) << "not beside the structure";
}

}  // namespace
