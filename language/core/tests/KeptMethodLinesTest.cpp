// The lines of code an owner holds between calls (a form's method), read, decoded and compiled once:
// every call runs what the lines hold now, a breakpoint written between two calls or told while a
// call is stopped in the debugger stops the call, and code its owner lets go while a call runs it
// stays until that call ends.
#include "language/core/KeptMethodLines.h"

#include <cstring>

#include "language/core/ApplicationServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodLines.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/LanguageFixture.h"

namespace {

using KeptLines = LanguageFixture;

// The owner of method 1's code, as a form holds its method.
struct Owner {
  TbHandle code = nullptr;
  int16_t count = 0;
  KeptMethodLines kept;
  Owner() {
    int32_t header[2];
    code = LoadMethodCode(1, &count, header);
  }
  ~Owner() { kept.DisposeCode(&code, &count); }
  void Run() {
    const TbHandle running = code;
    const int16_t lines = count;
    MethodLines* lent = kept.Lend(running, lines);
    EXPECT_NE(lent, nullptr);
    RunMethodCode(running, lines, nullptr, nullptr, 0, 0, nullptr, -1, nullptr, 1, lent);
    kept.GiveBack(lent);
  }
  void Mark(int16_t line, int16_t marker) { std::memcpy(*CodeLineAt(code, line), &marker, 2); }
  int16_t Marker(int16_t line) const { return LineHeader(CodeLineAt(code, line)).markerOrNext; }
};

Owner*& TheOwner() {
  static Owner* owner = nullptr;
  return owner;
}

// The test's command 13 runs this while the method runs.
void (*&DuringCall())() {
  static void (*during)() = nullptr;
  return during;
}

struct CommandDuringCall {
  explicit CommandDuringCall(void (*during)()) : saved(RegisteredCommandRoutine(kTestNoCommand)) {
    DuringCall() = during;
    RegisterCommandRoutine(kTestNoCommand, [](CommandCall&) { DuringCall()(); });
  }
  ~CommandDuringCall() { RegisterCommandRoutine(kTestNoCommand, saved); }
  CommandRoutine saved;
};

TEST_F(KeptLines, EachCallRunsTheLinesAgainAndStopsAtAMarkWrittenBetweenCalls) {
  AddCode(1, MethodResource({AssembleLine("a:=a+1"), AssembleLine("b:=a*10")}, -2));
  AddMethod(2, "Start", {"a:=0"});
  RunInProcess([](LanguageTask* task) {
    ASSERT_TRUE(RunProjectMethod(2, -1, nullptr));
    Owner owner;
    owner.Run();
    EXPECT_EQ(Read("b"), "10");
    EXPECT_EQ(task->traceMode, 0);
    // Written into the line as the debugger marks the code it knows, without a word to the runner.
    owner.Mark(2, kOneTimeStopMarker);
    owner.Run();
    EXPECT_EQ(Read("b"), "20");
    EXPECT_EQ(task->traceMode, 1) << "the second call stopped at the marked line";
    EXPECT_EQ(owner.Marker(2), 0) << "the one-time stop is consumed";
    task->traceMode = 0;
    owner.Run();
    EXPECT_EQ(Read("b"), "30");
    EXPECT_EQ(task->traceMode, 0);
  });
}

std::vector<int16_t>& ShownLines() {
  static std::vector<int16_t> shown;
  return shown;
}

// Stopped in the debugger at a line, the user sets a breakpoint further down and goes on: the call
// stops again there, though the lines held no mark when the call began.
TEST_F(KeptLines, AMarkToldWhileTheCallIsStoppedStopsItFurtherDown) {
  AddCode(1, MethodResource({AssembleLine("a:=1"), AssembleLine("#14(2)"), AssembleLine("b:=2"),
                             AssembleLine("c:=3"), AssembleLine("d:=4"), AssembleLine("e:=5")},
                            -6));
  ShownLines().clear();
  ApplicationServices application = Installed<ApplicationServices>();
  application.mayUseDebugger = [] { return true; };
  application.debuggerDisabled = [] { return false; };
  InstallHook<ApplicationServices>(application);
  MethodDebuggerServices debugger = Installed<MethodDebuggerServices>();
  debugger.showAtLine = [](int16_t line, bool, bool, MethodCall*) {
    ShownLines().push_back(line);
    LanguageTask* task = CurrentLanguageTask();
    if (ShownLines().size() == 1) {
      TheOwner()->Mark(5, kOneTimeStopMarker);
      NoteMethodCodeMarked(TheOwner()->code);
    }
    SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
  };
  InstallHook<MethodDebuggerServices>(debugger);
  RunInProcess([](LanguageTask*) {
    Owner owner;
    TheOwner() = &owner;
    owner.Run();
    EXPECT_EQ(Read("e"), "5");
    EXPECT_EQ(owner.Marker(5), 0) << "the one-time stop is consumed";
    TheOwner() = nullptr;
  });
  InstallHook<MethodDebuggerServices>(MethodDebuggerServices{});
  InstallHook<ApplicationServices>(ApplicationServices{});
  ASSERT_EQ(ShownLines().size(), 2u);
  EXPECT_LT(ShownLines()[0], 5);
  EXPECT_EQ(ShownLines()[1], 5);
}

// A form replaced while its method runs lets the method's code go: the call goes on to its end over
// the code it began with, which goes when the call ends; the next call reads the new code.
TEST_F(KeptLines, CodeLetGoWhileACallRunsItStaysUntilTheCallEnds) {
  AddCode(1, MethodResource({AssembleLine("a:=1"), AssembleLine("#13(1)"), AssembleLine("b:=a+1")}, -3));
  CommandDuringCall during([] { TheOwner()->kept.DisposeCode(&TheOwner()->code, &TheOwner()->count); });
  RunInProcess([this](LanguageTask*) {
    Owner owner;
    TheOwner() = &owner;
    owner.Run();
    EXPECT_EQ(owner.code, nullptr);
    EXPECT_EQ(Read("b"), "2") << "the call ran its last line";
    AddCode(1, MethodResource({AssembleLine("b:=7")}, -1));
    int32_t header[2];
    owner.code = LoadMethodCode(1, &owner.count, header);
    owner.Run();
    EXPECT_EQ(Read("b"), "7");
    TheOwner() = nullptr;
  });
}

}  // namespace
