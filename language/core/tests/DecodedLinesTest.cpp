// A line the runner decodes must do exactly what the evaluator does with its tokens: each line of
// the tables runs both ways in one process over the same variables, and the values and errors are
// compared. The kept code of a method must follow every change of its resource.
#include "language/core/tests/LanguageFixture.h"

#include <algorithm>
#include <map>

#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/CompiledLines.h"
#include "language/core/DecodedEvaluator.h"
#include "language/core/DecodedLine.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/MethodCalls.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbMemory.h"

namespace {

struct Both {
  bool decoded = false;
  bool plainElement = false;  // the decoded target is an element of one variable or number
  std::string tokens;  // the variables read back and the error, after the line ran from its tokens
  std::string items;   // the same after it ran from its decoded form
  std::string fast;    // the same after it ran from the fast form where it has one, else as items
  std::string compiled;  // the same after it ran from the compiled form where it has one, else as items
};

// The process variables the lines read, set afresh before each run.
const std::vector<std::string> kSetUp = {
    "a:=7", "b:=2", "big:=2147483647", "t:=\"ab\"", "x:=1.5", "r:=\"before\"",
};

class DecodedLines : public LanguageFixture {
 protected:
  Both RunBothWays(const std::string& text, bool statement) {
    fStatement = statement;
    Both both;
    RunInProcess([&](LanguageTask*) {
      unsigned char name[32];
      CStringToPString("SetUp", name);
      TbHandle line = NewMemHandle(0);
      std::vector<uint8_t> bytes = AssembleLine(text);
      TbSetHandleSize(line, int32_t(bytes.size()));
      std::memcpy(*line, bytes.data(), bytes.size());
      TbHLock(line);

      bool started = false;
      RunMethodByName(name, &started);
      SetUpArrays();
      both.tokens = Evaluate(line, nullptr);
      PendingRuntimeError() = 0;

      RunMethodByName(name, &started);
      SetUpArrays();
      EvalCursor probe;
      InitCursorTokens(probe, line);
      std::unique_ptr<DecodedLine> decoded = DecodeLine(probe.tokens, probe.end, statement);
      both.decoded = decoded != nullptr;
      both.plainElement = decoded && decoded->plainElement;
      if (decoded) both.items = Evaluate(line, decoded.get());
      PendingRuntimeError() = 0;

      RunMethodByName(name, &started);
      SetUpArrays();
      decoded = DecodeLine(probe.tokens, probe.end, statement);
      if (decoded) both.fast = Evaluate(line, decoded.get(), kFast);
      PendingRuntimeError() = 0;

      RunMethodByName(name, &started);
      SetUpArrays();
      decoded = DecodeLine(probe.tokens, probe.end, statement);
      if (decoded) both.compiled = Evaluate(line, decoded.get(), kCompiled);
      PendingRuntimeError() = 0;
      DisposeMemHandle(line);
    });
    return both;
  }

  // The line run all three ways, each leaving what the others leave.
  Both RunAlike(const std::string& line, bool statement) {
    Both both = RunBothWays(line, statement);
    EXPECT_TRUE(both.decoded) << line << " is a line of a decoded shape";
    EXPECT_EQ(both.items, both.tokens) << line;
    EXPECT_EQ(both.fast, both.tokens) << line << " from its fast form";
    EXPECT_EQ(both.compiled, both.tokens) << line << " from its compiled form";
    return both;
  }

  enum Way { kItems, kFast, kCompiled };

  // The line from its compiled form, as the runner's batch runs it: false where it has none or
  // the form declines (the line then runs from its items).
  bool RunCompiled(TbHandle line, DecodedLine* decoded, MethodCall* call, LanguageTask* task, bool* on) {
    CompiledLines compiled(1);
    compiled.Make(1, fStatement ? FirstTokenKind(line) : uint8_t(kTokenIf), line, decoded);
    compiled.StartBatch();
    const CompiledLine& c = compiled.At(1);
    switch (c.kind) {
      case CompiledKind::kAssign: return compiled.Assign(c, task, call);
      case CompiledKind::kParameter: return compiled.AssignParameter(c, task, call);
      case CompiledKind::kElement: return compiled.AssignElement(c, task, call);
      case CompiledKind::kIf: return compiled.Condition(c, task, call, on);
      default: return false;
    }
  }

  std::string Evaluate(TbHandle line, DecodedLine* decoded, Way way = kItems) {
    const bool fast = way == kFast;
    MethodCall call;
    LangValue one;
    one.tag = kLangLong;
    one.longValue = 5;
    call.params = NewParameterBlock(&one, 1);
    call.paramCount = 1;
    reinterpret_cast<LangValue*>(*call.params + 260)->marker = fParameterMarker;
    LangValue value;
    const int16_t mode = fStatement ? kStatementMode : kValueMode;
    LanguageTask* task = CurrentLanguageTask();
    bool on = false;
    if (way == kCompiled && RunCompiled(line, decoded, &call, task, &on)) {
      ++fCompiledRuns;
      if (!fStatement) {
        value.tag = kLangBoolean;
        value.boolean = on ? 1 : 0;
      }
    } else if (fast && fStatement && RunPlainAssignment(*decoded, line, &call, task)) {
      ++fFastRuns;
    } else if (fast && !fStatement && EvaluatePlainCondition(*decoded, line, &call, task, &on)) {
      ++fFastRuns;
      value.tag = kLangBoolean;
      value.boolean = on ? 1 : 0;
    } else if (decoded) {
      EvaluateDecodedLine(*decoded, line, mode, fStatement ? nullptr : &value, &call);
    } else EvaluateLine(line, nullptr, nullptr, mode, fStatement ? nullptr : &value, 0, 0, nullptr, 1, call.params, &call);
    std::string seen = "error " + std::to_string(PendingRuntimeError());
    seen += " fixed " + std::to_string(task->fixedTypeFlag);
    seen += " line " + std::string(call.currentLine == line ? "noted" : "not noted");
    if (!fStatement) seen += " value " + Describe(value);
    DisposeValue(value);
    seen += " registers " + std::to_string(task->refScope) + "," + std::to_string(task->refElement) + "," +
            std::to_string(task->refSecondElement) + "," + std::to_string(task->refLevel) + " element " +
            std::to_string(task->elementScope) + "," + std::to_string(task->element) + "," +
            std::to_string(task->secondElement);
    if (fArrays) seen += ArraysSeen();
    for (const char* v : {"r", "a"}) seen += std::string(" ") + v + "=" + Read(v) + " marked " + MarkerOf(v);
    LangValue* slot = reinterpret_cast<LangValue*>(*call.params + 260);
    seen += " $1=" + Describe(*slot) + " marked " + std::to_string(slot->marker);
    DisposeValue(*slot);
    DisposeValue(*reinterpret_cast<LangValue*>(*call.params));
    DisposeMemHandle(call.params);
    return seen;
  }

  // A real array and a long integer array of three elements each, made afresh before each run.
  void SetUpArrays() {
    if (!fArrays) return;
    for (auto [n, kind] : {std::pair<const char*, int16_t>{"ra", kLangReal}, {"la", kLangLong}}) {
      LangValue array;
      ASSERT_TRUE(DeclareArray(array, kind, 3, true, 0, false));
      unsigned char name[32];
      CStringToPString(n, name);
      SetNamedVariable(kScopeProcess, name, array, 0);
      fStamps[n] = reinterpret_cast<VariableEntry*>(*CurrentLanguageTask()->processVariables->GetEntry(name))->stamp;
    }
  }

  // Each array's elements 0 to 3, its current element and the stamp of its variable.
  std::string ArraysSeen() {
    std::string seen;
    for (const char* n : {"ra", "la"}) {
      unsigned char name[32];
      CStringToPString(n, name);
      TbHandle entry = CurrentLanguageTask()->processVariables->GetEntry(name);
      if (!entry) return seen + " no " + n;
      LangValue whole;
      ReadEntryValue(entry, whole);
      const int64_t stamp = int64_t(reinterpret_cast<VariableEntry*>(*entry)->stamp) - int64_t(fStamps[n]);
      seen += std::string(" ") + n + " stamped " + std::to_string(stamp);
      if (!IsLangArrayType(whole.tag)) {
        seen += " " + Describe(whole);
        continue;
      }
      seen += " current " + std::to_string(whole.array.current);
      for (int32_t i = 0; i <= 3; ++i) {
        LangValue element;
        GetArrayElement(whole, i, -1, true, element);
        seen += " " + Describe(element);
        DisposeValue(element);
      }
    }
    return seen;
  }

  static std::string MarkerOf(const char* variable) {
    unsigned char name[32];
    CStringToPString(variable, name);
    TbHandle entry = CurrentLanguageTask()->processVariables->GetEntry(name);
    return entry ? std::to_string(reinterpret_cast<VariableEntry*>(*entry)->marker) : "none";
  }

  bool fStatement = true;
  uint8_t fParameterMarker = kLangMarkerNone;  // the marker of $1
  bool fArrays = false;
  std::map<std::string, uint32_t> fStamps;  // each array's stamp after it was made
  int fFastRuns = 0;
  int fCompiledRuns = 0;
};

TEST_F(DecodedLines, StatementsDoWhatTheirTokensDo) {
  AddMethod(1, "SetUp", kSetUp);
  AddMethod(2, "Add", {"$0:=$1+$2"});
  AddMethod(3, "Fail", {"$0:=t*t"});
  const std::vector<std::string> lines = {
      "r:=a+b",         "r:=a-b",         "r:=a*b",          "r:=a/b",          "r:=a\\b",
      "r:=a%b",         "r:=a\\0",        "r:=a%0",          "r:=a<b",          "r:=a=7",
      "r:=big+1",       "r:=a^b",         "r:=a+x",          "r:=x*b",          "r:=t+t",
      "r:=t+a",         "r:=t*t",         "r:=-a+b",         "r:=a b",          "r:=(a+b)*(a-b)",
      "r:=a+b*2-1",     "r:=$1+a",        "r:=$1*$1",        "$1:=a+b",         "$1:=t+t",
      "$1:=$1+1",       "a:=a+1",         "a:=t",            "r:=M:Add(a;b)",   "r:=M:Add(t;t)+a",
      "r:=M:Fail",      "r:=M:Missing(1)", "M:Add(a;b)",     "r:=a+undefinedv", "r:=undefinedv",
      "r:=a",           "r:=\"\"+t",      "r:=(t)+(t+t)",    "r:=7",            "r:=--a",
      "r:=a<<2",        "r:=a>>1",        "r:=a?+4",         "r:=a?-0",         "r:=a??0",
      "r:=a&b",         "r:=a|8",         "r:=a^|b",         "r:=a#b",          "r:=$1>=a",
      "r:=(a<=7)",      "a:=(a*a)",       "$1:=($1-a)",      "r:=big*big",      "r:=0-big-2",
      "r:=x+x",         "r:=x-a",         "r:=a/x",          "r:=x<a",          "r:=x=1.5",
      "r:=x&b",         "r:=a|x",         "r:=x%b",          "r:=x\\0",        "r:=big+x",
      "r:=x/0",         "r:=-x*a",        "x:=x+1",          "$1:=$1*x",        "r:=x?+1",
      "a:=a+x",         "x:=a+b",         "x:=x*x",          "a:=a-b",          "x:=x<a",
      "a:=a/b",         "x:=big+1",       "a:=b",            "x:=1.5+a",        "a:=a&1",
      "r:=M:Add(a+b;x*2)", "r:=M:Add(t+t;a)", "r:=(a+b)*2",    "r:=M:Add($1-1;a&x)", "r:=2*(x-a)",
      "r:=M:Add(big+1;a\\0)", "r:=(t+a)+1",  "r:=M:Add($1;2)",     "r:=M:Add(x;1.5)", "r:=M:Add(t;a)",
      "r:=(a)+(x)",     "r:=M:Add(undefinedv;a)", "r:=M:Add((a);-b)", "x:=1.5",       "a:=7",
      "$1:=a",          "$1:=x",          "a:=(b)",          "$1:=(7)",         "x:=x",            "a:=x",
      "$1:=t",          "$1:=$1",
  };
  for (const std::string& line : lines) RunAlike(line, true);
  EXPECT_GE(fFastRuns, 10) << "pairs of numbers over variables and parameters holding numbers take the fast form";
  EXPECT_GE(fCompiledRuns, 10) << "and the compiled form";
}

// A parameter passed with a marker: the values made of it keep the marker as the walk of the
// tokens keeps it (two long integers) or drop it (a real among the operands).
TEST_F(DecodedLines, AMarkedParameterGivesItsMarkerAsItsTokensGiveIt) {
  AddMethod(1, "SetUp", kSetUp);
  AddMethod(2, "Add", {"$0:=$1+$2"});
  fParameterMarker = kLangMarkerReference;
  const std::vector<std::string> lines = {
      "r:=$1+a", "r:=$1+x", "a:=$1-b", "r:=a+$1", "r:=M:Add($1+1;a)", "r:=($1*2)+a", "a:=$1", "$1:=$1+1",
      "r:=M:Add($1;a)", "r:=M:Add(a;$1)",
  };
  for (const std::string& line : lines) RunAlike(line, true);
}

TEST_F(DecodedLines, ConditionsGiveTheValueTheirTokensGive) {
  AddMethod(1, "SetUp", kSetUp);
  AddMethod(2, "Add", {"$0:=$1+$2"});
  const std::vector<std::string> lines = {
      "(a<b)", "(a>b)", "a=7", "(a+b)>=9", "(t=\"ab\")", "(x<a)", "(M:Add(a;b)=9)", "($1#a)", "(t<a)", "()",
      "(x>=1.5)", "(a+b)", "(x&a)", "($1<=a)",
  };
  for (const std::string& line : lines) RunAlike(line, false);
  EXPECT_GE(fFastRuns, 3) << "comparisons of two numbers take the fast form";
}

// The element of an array as a target: the target's registers, the element context, the array and
// its stamp end as the parse of its tokens leaves them, for indexes that do and do not name an element.
TEST_F(DecodedLines, ElementAssignmentsDoWhatTheirTokensDo) {
  AddMethod(1, "SetUp", kSetUp);
  fArrays = true;
  const std::vector<std::string> lines = {
      "ra{1}:=a+x", "ra{b}:=x*2",     "ra{0}:=1.5",  "ra{3}:=a",     "ra{x}:=a",  "ra{a}:=x",   "ra{big}:=1",
      "ra{-1}:=2",  "ra{undefinedv}:=1", "ra{t}:=1", "ra{1}:=t",     "ra{2}:=undefinedv", "la{b}:=a+b",
      "la{1}:=x",   "la{1}:=x+x",     "la{b}:=t",    "a{1}:=5",      "la{$1}:=a", "ra{a-5}:=x", "ra{1}:=(a+b)*x",
      "r{1}:=2",    "la{2}:=big+1",
      // A group then an operator, the modulo of negatives and of zero, beyond the last element.
      "la{b}:=(a*b)%5", "la{1}:=(b-a)%3", "la{x}:=(a*x)%b", "ra{b}:=(x*a)%2", "la{1}:=(a*b)%0", "la{4}:=(a+b)%3",
      "ra{4}:=1",   "la{big}:=(a*b)%5", "la{3}:=(big*b)%7",
  };
  for (const std::string& line : lines) {
    Both both = RunAlike(line, true);
    // A parameter, an expression or a minus before a number leaves the target to its tokens.
    const bool plain = line.find("{$1}") == std::string::npos && line.find("{a-5}") == std::string::npos &&
                       line.find("{-1}") == std::string::npos;
    EXPECT_EQ(both.plainElement, plain) << line;
  }
}

// Commands whose syntax takes values alone are called from the items: the arguments evaluated as
// the parse asks for them, the same conversions, refusals and errors at the same places, a parse that
// stops before the last argument reading on from the tokens, a text lent to a command that only
// reads its texts, a command that removes a variable the line reads after it.
// (A command taking its values one to a node takes them by a route of its own, the others by the
// walk of its syntax: both are compared here with the parse of the tokens.)
TEST_F(DecodedLines, CommandsOfValuesDoWhatTheirTokensDo) {
  AddMethod(1, "SetUp", kSetUp);
  AddMethod(2, "Add", {"$0:=$1+$2"});
  RunInProcess([](LanguageTask*) { RegisterTextReadingCommand(kTestLog); });
  const std::vector<std::string> lines = {
      "r:=#1(a;b)",          "r:=#1(a;b)+1",        "r:=2*#1(a;x)",       "r:=#1(t;b)",        "r:=#1(a)",
      "r:=#1(a;b;7)",        "r:=#1(a;b)+#1(b;b)",  "r:=#1(#1(a;b);$1)",  "r:=#5(a;t)",        "r:=#5(a)",
      "r:=#5(a;t;t)",        "r:=#8(a)",            "r:=#8(t)",           "r:=#8(x)",          "r:=#4(a;b;t)",
      "r:=#4(a)",            "r:=#3(7)",            "r:=#3(t)",           "r:=#10(t)+t",       "r:=#10(a)",
      "r:=M:Add(#1(a;b);1)", "r:=#1(M:Add(a;b);1)", "r:=#15(\"a\")+a",  "a:=#1(a;a)",        "$1:=#1($1;a)",
      "r:=#1(a+b;a*b)",      "r:=#1((a);-b)",       "r:=#1(undefinedv;a)", "r:=#1(big;1)",     "r:=t+#10(t)",
      "r:=#1(a;)",           "r:=#4(;)",            "r:=#5(x;t)",         "r:=#1(x;big)",      "r:=#5(t;a)",
      "r:=#1(;)",            "r:=#8(#1(a;b))",      "r:=#5(a;\"\")",
      // A value refused after others were taken, an error in a later argument or in a command
      // given as one, a text lent before a refused value.
      "r:=#1(a;t)",          "r:=#1(a;undefinedv)", "r:=#5(a;a)",         "r:=#5(a;#10(t))",   "r:=#1(a;#3(5))",
      "r:=#8(#1(a;t))",      "r:=#1($1;x)",         "r:=#5(b;t)+#5(a;t)", "r:=#1(#3(9);a)",    "$1:=#5($1;t)",
  };
  for (const std::string& line : lines) {
    Both both = RunBothWays(line, true);
    const bool byTokens = line.find("M:Add(a") != std::string::npos;  // a method in a command's arguments
    EXPECT_EQ(both.decoded, !byTokens) << line;
    if (both.decoded) {
      EXPECT_EQ(both.items, both.tokens) << line;
      EXPECT_EQ(both.fast, both.tokens) << line << " from its fast form";
      EXPECT_EQ(both.compiled, both.tokens) << line << " from its compiled form";
    }
  }
  for (const std::string& line : {std::string("(#1(a;b)=9)"), std::string("(#8(t)=2)"), std::string("(#1(t;a)=1)")}) {
    RunAlike(line, false);
  }
}

TEST_F(DecodedLines, LinesOfOtherShapesRunFromTheirTokens) {
  for (const char* line : {"r:=a{1}", "r:=->a", "r:=#1", "r:=t[[1]]", "r:=NAMEOF", "r:=~x"}) {
    EvalCursor probe;
    std::vector<uint8_t> bytes = AssembleLine(line);
    TbHandle handle = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*handle, bytes.data(), bytes.size());
    InitCursorTokens(probe, handle);
    EXPECT_EQ(DecodeLine(probe.tokens, probe.end, true), nullptr) << line;
    DisposeMemHandle(handle);
  }
}

TEST_F(DecodedLines, TextsAssignedOverTextsReleaseTheOldOnes) {
  AddMethod(1, "Join", {"$a:=\"hello \"", "$b:=\"world\"", "For ($i;1;$1)", "$t:=$a+$b", "t:=$t+$a", "End for",
                        "$0:=$t"});
  std::vector<int64_t> grown;
  std::vector<std::string> results;
  RunInProcess([&](LanguageTask*) {
    // The first runs make what the language keeps (the second a spare text block, when r's old
    // text goes).
    for (int turns : {10, 10, 10, 1000}) {
      const int64_t before = TbMemoryInUse();
      unsigned char name[32];
      AddMethod(2, "Main", {"r:=M:Join(" + std::to_string(turns) + ")"});
      bool started = false;
      CStringToPString("Main", name);
      RunMethodByName(name, &started);
      results.push_back(Read("r") + " " + Read("t"));
      grown.push_back(TbMemoryInUse() - before);
    }
  });
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[3], "hello world hello worldhello ");
  EXPECT_EQ(results[2], results[3]);
  EXPECT_EQ(grown[3], grown[2]) << "a thousand turns hold no more memory than ten";
}

TEST_F(DecodedLines, MoreMethodsThanTheKeptCodeHoldsRunAndReleaseWhatItDrops) {
  constexpr int kMethods = 300;  // more than the kept code holds: it is released and made again
  constexpr int kRounds = 40;  // the kept code fills and empties again every few rounds
  std::vector<std::string> main = {"s:=0"};
  for (int n = 1; n <= kMethods; ++n) {
    AddMethod(int16_t(n), "V" + std::to_string(n), {"$0:=" + std::to_string(n)});
    main.push_back("s:=s+M:V" + std::to_string(n));
  }
  AddMethod(kMethods + 1, "Main", main);
  std::vector<int64_t> inUse;
  std::vector<std::string> sums;
  RunInProcess([&](LanguageTask*) {
    for (int round = 0; round < kRounds; ++round) {
      unsigned char name[32];
      CStringToPString("Main", name);
      bool started = false;
      RunMethodByName(name, &started);
      sums.push_back(Read("s"));
      inUse.push_back(TbMemoryInUse());
    }
  });
  ASSERT_EQ(sums.size(), size_t(kRounds));
  for (const std::string& sum : sums) EXPECT_EQ(sum, std::to_string(kMethods * (kMethods + 1) / 2));
  const auto [least, most] = std::minmax_element(inUse.begin(), inUse.end());
  EXPECT_LT(*most - *least, 32 * 1024) << "the code dropped is released whole";
}

TEST_F(DecodedLines, AMethodChangedBetweenCallsRunsItsNewLines) {
  struct Change {
    std::vector<std::string> lines;
    std::string result;
  };
  const std::vector<Change> changes = {
      {{"$0:=1"}, "1"},
      {{"$0:=2"}, "2"},  // the same size
      {{"$0:=3", "$0:=$0+1"}, "4"},
      {{"$0:=\"text\""}, "text"},
  };
  AddMethod(1, "Value", changes[0].lines);
  AddMethod(2, "Main", {"v:=M:Value", "w:=M:Value"});
  for (const Change& change : changes) {
    AddMethod(1, "Value", change.lines);
    Outcome o = Run("Main", {"v", "w"});
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values["v"], change.result);
    EXPECT_EQ(o.values["w"], change.result) << "the kept code is lent again";
  }
}

// Every parenthesis nests the decoder as it nests the evaluator: too deep a line is refused for lack
// of stack, as the evaluator refuses it, and never runs the process off its stack.
TEST_F(DecodedLines, NestingBeyondTheStackIsStackFullNotACrash) {
  struct Case {
    int depth;
    int16_t error;
    const char* value;
  };
  const Case kCases[] = {{20, 0, "1"}, {3000, kErrorStackFull, "undefined"}, {8000, kErrorStackFull, "undefined"}};
  for (const Case& c : kCases) {
    const std::string nested = std::string(size_t(c.depth), '(') + "1" + std::string(size_t(c.depth), ')');
    AddMethod(1, "Deep", {"v:=" + nested, "w:=1"});
    Outcome o = Run("Deep", {"v", "w"});
    EXPECT_EQ(o.error, c.error) << c.depth << " parentheses";
    EXPECT_EQ(o.values["v"], c.value) << c.depth << " parentheses";
  }
}

}  // namespace
