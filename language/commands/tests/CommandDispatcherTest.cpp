/*
 * Sends command numbers through DispatchCommand and checks which ones run a routine, are carried
 * out by the dispatcher itself, do nothing or are refused, in the client and in the server.
 * Register puts a recording routine in a number's place; Dispatch sets the current number and
 * result, makes the call and returns the pending runtime error. That error stays pending, so a
 * test that goes on after one has to clear it. The compiled code hook, the client or server
 * setting and the manual clock are shared state too. Other tests cover the steps around a command:
 * the abort test, the change of folder, the trace line, the hand-over of errors and the closing
 * yield.
 */
#include "language/commands/CommandDispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "language/commands/CommandTable.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "tests/DebugLogFile.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/SecureSocketLibrary.h"

namespace {

// What the tests' routines saw of their call.
struct Seen {
  int runs = 0;
  int16_t command = 0;
  // Starts at -2 because 0 and -1 are counts the tests use, so a routine that never ran can't be
  // taken for one called with either.
  int16_t count = -2;
  uint8_t negated = 0;
};
// The runs add up over a test, while the other fields describe only the last call. SetUp clears it
// between tests.
Seen gSeen;
// Not reset between tests, so a test compares the values before and after a call.
int gOtherProcessTurns = 0;

void RecordCall(CommandCall& call) {
  ++gSeen.runs;
  gSeen.command = call.command;
  gSeen.count = call.paramCount;
  gSeen.negated = call.negated;
}

// Uses up the time slice, so that a closing yield would let another process run.
void RecordAndUseSlice(CommandCall& call) {
  RecordCall(call);
  // The clock is in manual mode from SetUp, so the routine moves time forward itself instead of
  // waiting.
  HostClockAdvance(1'000'000'000ull);
}

// Raises the same error as RaiseThirty but also sets the status, so a difference between the two
// comes from the status alone.
void AbandonCompiledCode(CommandCall& call) {
  RecordCall(call);
  PendingRuntimeError() = 30;
  CommandCallStatus = kAbandonCompiledCode;
}

void RaiseThirty(CommandCall& call) {
  RecordCall(call);
  PendingRuntimeError() = 30;
}

int gHookCalls = 0;
int16_t gHookSelector = 0;
// Notes the selector and returns normally, so the dispatch goes on after it and a second hand-over
// would be counted.
void CountingHook(void* block) {
  ++gHookCalls;
  gHookSelector = static_cast<CompiledCodeGlobals*>(block)->selector;
}

class CommandDispatcherTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    gSeen = Seen{};
    gHookCalls = 0;
    HostClockUseManualTime(true, 1'000'000'000ull);
  }
  void TearDown() override {
    // Restored from last to first, because a number registered twice is saved twice. With routines
    // A and then B for 89, the list holds the library's routine and then A; going backwards puts
    // the library's routine back last.
    for (auto it = fRegistered.rbegin(); it != fRegistered.rend(); ++it) RegisterCommandRoutine(it->first, it->second);
    // Cleared here as well, for a test that ends before it clears the hook itself.
    CompiledCodeHook = nullptr;
    HostClockUseManualTime(false);
    LanguageProcessFixture::TearDown();
  }
  void Register(int16_t number, CommandRoutine routine) {
    // The command library's own routine comes back after the test.
    fRegistered.emplace_back(number, RegisteredCommandRoutine(number));
    RegisterCommandRoutine(number, routine);
  }
  // Dispatches the number with the values as parameters into the result; the pending error after it.
  static int16_t Dispatch(int16_t number, std::vector<LangValue*> values, LangValue* result) {
    // The pointers are passed on as they are, so the values must live until the call returns.
    std::vector<ParamBlock*> params;
    for (LangValue* v : values) params.push_back(reinterpret_cast<ParamBlock*>(v));
    // A negative number goes in unchanged; the dispatcher takes the sign off.
    CurrentCommandNumber = number;
    CurrentCommandResult = result;
    // An empty list becomes a null array with a count of 0. A count of -1, or one that doesn't
    // match the array, needs a direct call to DispatchCommand.
    DispatchCommand(params.empty() ? nullptr : params.data(), int16_t(params.size()));
    // Read but not cleared: the next dispatch starts with this error still pending.
    return PendingRuntimeError();
  }

  std::vector<std::pair<int16_t, CommandRoutine>> fRegistered;
};

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

LangValue Boolean(bool on) {
  LangValue v;
  v.tag = kLangBoolean;
  v.boolean = on ? 1 : 0;
  return v;
}

// Counts over the whole range catch a number that slipped into another list, even one the sample
// table in the next test doesn't name. Each comparison adds 0 or 1.
TEST(CommandTable, TheListsHaveTheirCounts) {
  int clientNothing = 0, own = 0, serverRefused = 0, serverNothing = 0;
  for (int16_t n = kFirstCommand; n <= kLastCommand; ++n) {
    clientNothing += ClassifyCommand(n, false) == CommandKind::kNothing;
    own += ClassifyCommand(n, false) == CommandKind::kOwn;
    serverRefused += ClassifyCommand(n, true) == CommandKind::kRefused;
    serverNothing += ClassifyCommand(n, true) == CommandKind::kNothing;
  }
  EXPECT_EQ(clientNothing, 103) << "101 numbers without a routine, and 311 and 531";
  EXPECT_EQ(own, 53);
  EXPECT_EQ(serverNothing, 12) << "ten numbers, and 311 and 531";
  EXPECT_EQ(serverRefused, 126);
}

TEST(CommandTable, ClientAndServerDifferWhereThePartSays) {
  struct Case {
    int16_t number;
    CommandKind client;
    CommandKind server;
  };
  // The two programs differ in both directions: 236 is the dispatcher's own in the client but has
  // a routine in the server, while 648 has a routine in the client and does nothing in the server.
  const Case kCases[] = {
      {0, CommandKind::kNothing, CommandKind::kRefused},       {929, CommandKind::kNothing, CommandKind::kRefused},
      {2047, CommandKind::kNothing, CommandKind::kRefused},    {69, CommandKind::kNothing, CommandKind::kRefused},
      {34, CommandKind::kOwn, CommandKind::kOwn},              {236, CommandKind::kOwn, CommandKind::kRoutine},
      {297, CommandKind::kOwn, CommandKind::kRoutine},         {321, CommandKind::kOwn, CommandKind::kRefused},
      {399, CommandKind::kNothing, CommandKind::kRoutine},     {918, CommandKind::kNothing, CommandKind::kRoutine},
      {648, CommandKind::kRoutine, CommandKind::kNothing},     {211, CommandKind::kNothing, CommandKind::kNothing},
      {148, CommandKind::kRoutine, CommandKind::kRefused},     {1, CommandKind::kRoutine, CommandKind::kRoutine},
      {887, CommandKind::kOwn, CommandKind::kOwn},             {531, CommandKind::kNothing, CommandKind::kNothing},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ClassifyCommand(c.number, false), c.client) << c.number << " in the client";
    EXPECT_EQ(ClassifyCommand(c.number, true), c.server) << c.number << " in the server";
  }
  EXPECT_TRUE(CommandTestsAbortFirst(204));
  EXPECT_FALSE(CommandTestsAbortFirst(205));
  // 531 is in the folder list although it does nothing in either program, so the folder list can't
  // be derived from the kind.
  EXPECT_TRUE(CommandRunsInStructureFolder(531));
  EXPECT_FALSE(CommandRunsInStructureFolder(532));
  // The dispatcher's short way is taken exactly by the routines that need neither step.
  for (int n = -1; n <= 2048; ++n)
    for (bool server : {false, true}) {
      const int16_t number = int16_t(n);
      // The expected value is built from the three separate lookups, so a change to one of them
      // must also reach the short way. 204 tests the abort flag and so can't be plain, whatever
      // its kind.
      const bool plain = ClassifyCommand(number, server) == CommandKind::kRoutine && !CommandTestsAbortFirst(number) &&
                         !CommandRunsInStructureFolder(number);
      EXPECT_EQ(CommandIsPlainRoutine(number, server), plain) << n << (server ? " in the server" : " in the client");
    }
}

TEST_F(CommandDispatcherTest, ACountOfMinusOneHasNoEffect) {
  Register(89, RecordCall);
  RunInProcess([](LanguageTask*) {
    // 5 is a marker: it stays only if the dispatcher returns before it touches the status.
    CommandCallStatus = 5;
    CurrentCommandNumber = 89;
    DispatchCommand(nullptr, -1);
    EXPECT_EQ(CommandCallStatus, 5);
  });
  EXPECT_EQ(gSeen.runs, 0);
}

TEST_F(CommandDispatcherTest, ANegatedNumberRunsTheCommandWithoutTheClosingYield) {
  Register(89, RecordAndUseSlice);
  // This process counts a turn each time it gets to run, so the count rises only when the process
  // under test yields.
  Spawn([](LanguageTask*) {
    for (;;) {
      ++gOtherProcessTurns;
      YieldToScheduler();
    }
  });
  int turnsDuring = -1, turnsAfterPlain = -1;
  RunInProcess([&](LanguageTask*) {
    LangValue x = Long(1);
    const int before = gOtherProcessTurns;
    // The slice is used up here as well, so the missing turn comes from the negated number and not
    // from time being left.
    Dispatch(-89, {&x}, nullptr);
    turnsDuring = gOtherProcessTurns - before;
    // The shared number holds 89 and no longer -89 after the call.
    EXPECT_EQ(CurrentCommandNumber, 89);
    const int beforePlain = gOtherProcessTurns;
    Dispatch(89, {&x}, nullptr);
    turnsAfterPlain = gOtherProcessTurns - beforePlain;
  });
  EXPECT_EQ(gSeen.command, 89);
  EXPECT_EQ(gSeen.negated, 0) << "the last call was not negated";
  EXPECT_EQ(turnsDuring, 0) << "no yield after a negated number";
  EXPECT_GT(turnsAfterPlain, 0) << "the closing yield lets the other process run";
}

TEST_F(CommandDispatcherTest, ANullParameterArrayGivesACountOfZero) {
  Register(89, RecordCall);
  RunInProcess([](LanguageTask*) {
    CurrentCommandNumber = 89;
    // The count says 3, but without an array there is nothing to read, so the routine must see 0.
    DispatchCommand(nullptr, 3);
  });
  EXPECT_EQ(gSeen.count, 0);
}

TEST_F(CommandDispatcherTest, ARoutineNumberWithoutItsRoutineIsNotAvailable) {
  int16_t client = 0, server = 0;
  // 880 is a routine number whose command (an import through an outside data source) is not built.
  RunInProcess([&](LanguageTask*) { client = Dispatch(880, {}, nullptr); });
  // The same number is sent again as the server, since the missing routine must give the same
  // error in both programs.
  SetProgramIsServer(true);
  RunInProcess([&](LanguageTask*) { server = Dispatch(880, {}, nullptr); });
  EXPECT_EQ(client, kErrorNotAvailable);
  EXPECT_EQ(server, kErrorNotAvailable);
}

TEST_F(CommandDispatcherTest, TheServerRefusesItsListAndTheClientDoesNothingForIt) {
  struct Case {
    int16_t number;
    int16_t clientError;
    int16_t serverError;
  };
  const Case kCases[] = {{0, 0, kErrorNotAvailable}, {929, 0, kErrorNotAvailable}, {69, 0, kErrorNotAvailable},
                         {211, 0, 0},                {311, 0, 0},                  {2000, 0, kErrorNotAvailable}};
  for (const Case& c : kCases) {
    // Starts at -1, which neither column expects, so a process that never reached its dispatch
    // fails the check.
    int16_t error = -1;
    // Set again for each case, because the case before it ended as the server.
    SetProgramIsServer(false);
    RunInProcess([&](LanguageTask*) { error = Dispatch(c.number, {}, nullptr); });
    EXPECT_EQ(error, c.clientError) << c.number << " in the client";
    SetProgramIsServer(true);
    RunInProcess([&](LanguageTask*) { error = Dispatch(c.number, {}, nullptr); });
    EXPECT_EQ(error, c.serverError) << c.number << " in the server";
  }
}

TEST_F(CommandDispatcherTest, AnAbortedProcessOnlyYieldsForTheCommandsThatTestIt) {
  Register(40, RecordCall);
  Register(41, RecordCall);
  RunInProcess([](LanguageTask*) {
    gCurrentTaskUser->fAbortRequested = 1;
    Dispatch(40, {}, nullptr);
    EXPECT_EQ(gSeen.runs, 0) << "40 only yields while the process is asked to abort";
    Dispatch(41, {}, nullptr);
    EXPECT_EQ(gSeen.runs, 1) << "41 does not test the flag";
    // With the flag cleared, 40 runs again and brings the count to 2, so it was the flag that held
    // it back.
    gCurrentTaskUser->fAbortRequested = 0;
    Dispatch(40, {}, nullptr);
    EXPECT_EQ(gSeen.runs, 2);
  });
}

TEST_F(CommandDispatcherTest, TheHighNumbersRunTheirOperationAndTheClosingSteps) {
  RunInProcess([](LanguageTask*) {
    CompiledCodeHook = CountingHook;
    for (int16_t number : {int16_t(2048), int16_t(2063), int16_t(2066)}) {
      PendingRuntimeError() = 0;
      Dispatch(number, {}, nullptr);
      EXPECT_EQ(gHookCalls, 0) << number << ": no error, no hand-over";
      // The error is set before the dispatch, as these operations raise none here; what is tested
      // is that the closing steps find it and hand it over.
      PendingRuntimeError() = 12;
      Dispatch(number, {}, nullptr);
      EXPECT_EQ(gHookCalls, 1) << number << ": the pending error is handed to the compiled code";
      EXPECT_EQ(gHookSelector, kCompiledCodeErrorSelector);
      // Counted afresh for each number, so that the checks for 0 and 1 hold in every round.
      gHookCalls = 0;
    }
    PendingRuntimeError() = 0;
    CompiledCodeHook = nullptr;
  });
}

TEST_F(CommandDispatcherTest, UnderCompiledCodeEveryErrorTellsTheCodeOnceWithoutAnErrorMethod) {
  Register(89, RaiseThirty);
  RunInProcess([](LanguageTask*) {
    CompiledCodeHook = CountingHook;
    // No error method is armed, so the error 30 alone is enough for the hand-over, and it must
    // happen once, not at several steps.
    Dispatch(89, {}, nullptr);
    EXPECT_EQ(gHookCalls, 1);
    CompiledCodeHook = nullptr;
    PendingRuntimeError() = 0;
  });
}

TEST_F(CommandDispatcherTest, WithAnErrorMethodTheCodeIsToldOnlyWhenItIsToBeAbandoned) {
  Register(89, RaiseThirty);
  Register(90, AbandonCompiledCode);
  RunInProcess([](LanguageTask* task) {
    // The armed flag is set with an empty method name, and that already keeps an ordinary error
    // from the compiled code.
    task->errorMethodArmed = 1;
    task->errorMethodName[0] = 0;
    CompiledCodeHook = CountingHook;
    Dispatch(89, {}, nullptr);
    EXPECT_EQ(gHookCalls, 0) << "the error method handles the error";
    // Clears the 30 of the first command, so the hand-over after the next one belongs to the next
    // one.
    PendingRuntimeError() = 0;
    Dispatch(90, {}, nullptr);
    EXPECT_EQ(gHookCalls, 1) << "the status -2000 abandons the code";
    CompiledCodeHook = nullptr;
    task->errorMethodArmed = 0;
    PendingRuntimeError() = 0;
  });
}

TEST_F(CommandDispatcherTest, TheValueCommandsAnswerTheirKindOfResult) {
  RunInProcess([](LanguageTask*) {
    // The value declared without a start value is the undefined one that 82 must recognise. The
    // result starts as a long, so a Boolean tag afterwards was set by the command.
    LangValue on = Boolean(true), undefined, number = Long(3), result = Long(77);
    Dispatch(34, {&on}, &result);
    EXPECT_EQ(result.tag, kLangBoolean);
    EXPECT_EQ(result.boolean, 0) << "34 negates";
    Dispatch(82, {&undefined}, &result);
    EXPECT_EQ(result.boolean, 1) << "82: undefined";
    Dispatch(82, {&number}, &result);
    EXPECT_EQ(result.boolean, 0);
    // Makes the result a number again, so that 214 has to change the tag and not just the value.
    result = Long(5);
    Dispatch(214, {}, &result);
    EXPECT_EQ(result.tag, kLangBoolean) << "214 sets the Boolean tag over a number";
    EXPECT_EQ(result.boolean, 1);
    Dispatch(215, {}, &result);
    EXPECT_EQ(result.boolean, 0);
    // The numbers are drawn at random, so the bounds are tried on fifty draws of each kind. The
    // tag the caller gives the result chooses the kind: a long stays a long, any other tag here
    // becomes a real.
    for (int i = 0; i < 50; ++i) {
      LangValue asLong = Long(0), asReal;
      Dispatch(100, {}, &asLong);
      Dispatch(100, {}, &asReal);
      ASSERT_EQ(asLong.tag, kLangLong);
      // The unary plus hands the check a copy of the number instead of a reference to the field.
      EXPECT_GE(+asLong.longValue, 0);
      EXPECT_LE(+asLong.longValue, 32767);
      ASSERT_EQ(asReal.tag, kLangReal) << "a result that is no long takes a real";
      EXPECT_GE(+asReal.real, 0);
      EXPECT_LE(+asReal.real, 32767);
    }
  });
}

TEST_F(CommandDispatcherTest, TheProcessSwitchesAndCountsAreThoseOfTheRunningProcess) {
  RunInProcess([](LanguageTask* task) {
    LangValue result = Long(0), on = Boolean(true);
    Dispatch(175, {}, nullptr);
    EXPECT_EQ(task->commandSwitch, 1);
    Dispatch(181, {}, nullptr);
    EXPECT_EQ(task->commandSwitch, 0);
    Dispatch(364, {&on}, nullptr);
    EXPECT_EQ(task->printingSwitch, 1);
    // The test sets the switch itself, because 397 only reports it.
    task->queriedSwitch = 1;
    Dispatch(397, {}, &result);
    EXPECT_EQ(result.boolean, 1);
    // The command before left a Boolean tag, so the result is made a long again before a number is
    // asked for.
    result = Long(0);
    Dispatch(322, {}, &result);
    EXPECT_EQ(+result.longValue, CurrentProcessNumber());
    result = Long(0);
    Dispatch(335, {}, &result);
    EXPECT_EQ(+result.longValue, ProcessCount());
    EXPECT_EQ(Dispatch(156, {}, nullptr), kErrorAbortedByCommand);
    // 156 always leaves its error here; it is cleared so that 361 starts without one.
    PendingRuntimeError() = 0;
    // Set to 1 first, so the 0 afterwards is the work of 361.
    task->okFlag = 1;
    Dispatch(361, {}, nullptr);
    EXPECT_EQ(task->okFlag, 0);
  });
}

TEST_F(CommandDispatcherTest, TheSubtableCommandsRefuseAFieldThatIsNoSubtable) {
  TbHandle descriptor = NewTableDescriptor(1, 2);
  SetFieldType(descriptor, 1, kFieldAlpha);
  SetFieldType(descriptor, 2, kFieldSubtable);
  // The array must reach table 1 before its descriptor can be put in.
  ASSERT_TRUE(ExtendDescriptorArray(1));
  SetTableDescriptor(1, descriptor);
  RunInProcess([](LanguageTask*) {
    for (int16_t command : {int16_t(96), int16_t(111), int16_t(201)}) {
      // These commands take a reference to a field, not a value. All three name table 1 and differ
      // only in the field: 1 is the alpha field, 2 the subtable and 0 no field.
      ValueReference alpha, subtable, none;
      alpha.kind = subtable.kind = none.kind = kReferenceField;
      alpha.field.table = subtable.field.table = none.field.table = 1;
      alpha.field.field = 1;
      subtable.field.field = 2;
      none.field.field = 0;
      std::vector<ParamBlock*> params{reinterpret_cast<ParamBlock*>(&alpha)};
      CurrentCommandNumber = command;
      DispatchCommand(params.data(), 1);
      EXPECT_EQ(PendingRuntimeError(), 6) << command << " on an alpha field";
      // Cleared so that the checks for 0 on the next two references see only their own errors.
      PendingRuntimeError() = 0;
      params[0] = reinterpret_cast<ParamBlock*>(&subtable);
      CurrentCommandNumber = command;
      DispatchCommand(params.data(), 1);
      EXPECT_EQ(PendingRuntimeError(), 0) << command << " on a subtable field";
      params[0] = reinterpret_cast<ParamBlock*>(&none);
      CurrentCommandNumber = command;
      DispatchCommand(params.data(), 1);
      EXPECT_EQ(PendingRuntimeError(), 0) << command << ": field 0 does nothing";
    }
  });
  // The table's entry is taken out before the handle is disposed of, or it would point to freed
  // memory.
  SetTableDescriptor(1, nullptr);
  TbDisposeHandle(descriptor);
}

TEST_F(CommandDispatcherTest, AClientWithoutAConnectionFailsItsTransactionsAndServerCommands) {
  RunInProcess([](LanguageTask* task) {
    EXPECT_EQ(Dispatch(239, {}, nullptr), -10002) << "start: the lost connection";
    PendingRuntimeError() = 0;
    // OK is set before each command that should fail, so a 0 can't be left over from an earlier
    // one.
    task->okFlag = 1;
    Dispatch(240, {}, nullptr);
    EXPECT_EQ(task->okFlag, 0) << "validation without a server is no success";
    EXPECT_EQ(PendingRuntimeError(), -10002);
    PendingRuntimeError() = 0;
    task->okFlag = 1;
    Dispatch(887, {}, nullptr);
    EXPECT_EQ(task->okFlag, 0);
    EXPECT_EQ(Dispatch(926, {}, nullptr), 1414) << "journal commands work only on the server";
    PendingRuntimeError() = 0;
  });
}

TEST_F(CommandDispatcherTest, TheServerRunsTheTransactionOnItsEngine) {
  SetProgramIsServer(true);
  RunInProcess([](LanguageTask* task) {
    Dispatch(239, {}, nullptr);
    EXPECT_TRUE(InTransaction());
    // 241 ends the transaction, so the next 239 begins a new one that 240 can validate.
    Dispatch(241, {}, nullptr);
    EXPECT_FALSE(InTransaction());
    Dispatch(239, {}, nullptr);
    // The opposite of the client test: OK starts at 0, so the 1 must come from the validation.
    task->okFlag = 0;
    Dispatch(240, {}, nullptr);
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(task->okFlag, 1) << "an empty transaction validates";
    EXPECT_EQ(PendingRuntimeError(), 0);
    EXPECT_EQ(Dispatch(887, {}, nullptr), kErrorNotAvailable) << "no backup subsystem yet";
    PendingRuntimeError() = 0;
  });
}

}  // namespace

namespace {

TEST_F(CommandDispatcherTest, EveryCommandNumberBelow2048WritesItsTraceLine) {
  DebugLogFile log(1);
  RunInProcess([](LanguageTask*) {
    LangValue on = Boolean(true), result;
    Dispatch(34, {&on}, &result);
    Dispatch(0, {}, nullptr);
    Dispatch(929, {}, nullptr);
    Dispatch(2063, {}, nullptr);
    Dispatch(2049, {}, nullptr);
  });
  // Five commands are sent. 0 and 929 do nothing in the client but are still traced, while 2063
  // and 2049 leave no line.
  EXPECT_EQ(log.Count("cmd: "), 3) << "34, 0 and 929, not the internal operations:\n" << log.Lines();
  // The longer pattern contains the shorter one, so equal counts mean that every opening has its
  // end.
  EXPECT_EQ(log.Count("cmd: ."), 3) << "each line ends when its command ends";
}

TEST_F(CommandDispatcherTest, TheFolderCommandsRunBesideTheStructure) {
  TempFolder folder;
  TbFileSpec spec{};
  // The file lies in a temporary folder, which therefore becomes the structure's folder and
  // differs from the current one.
  TbPathToFileSpec((folder / "base.q9b").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_GT(file, 0);
  UsePseudoResFile(file);
  SetStructurePseudoResFile(gPseudoResManager ? gPseudoResManager->FileOfRef(file) : nullptr);
  // Static, so that the routines below can reach it without a capture.
  static std::string seen;
  Register(39, [](CommandCall&) { HostGetCurrentFolder(&seen); });
  Register(38, [](CommandCall&) { HostGetCurrentFolder(&seen); });
  std::string before;
  HostGetCurrentFolder(&before);
  RunInProcess([](LanguageTask*) { Dispatch(39, {}, nullptr); });
  // Both paths are made canonical, since the temporary folder may be reached through a symbolic
  // link and then have two spellings.
  EXPECT_EQ(std::filesystem::canonical(seen), std::filesystem::canonical(folder.Path())) << "39 runs in the structure's folder";
  std::string after;
  HostGetCurrentFolder(&after);
  EXPECT_EQ(after, before) << "the default folder comes back";
  RunInProcess([](LanguageTask*) { Dispatch(38, {}, nullptr); });
  EXPECT_EQ(seen, before) << "38 is not one of the folder commands";
  // The structure is unset before its file is closed, so nothing refers to a closed file.
  SetStructurePseudoResFile(nullptr);
  ClosePseudoResFile(file, false);
}

}  // namespace

namespace {

int gSecureOperations = 0;
int16_t gSecureOperation = 0;
bool CountSecureOperation(int16_t operation, CommandCall&) {
  ++gSecureOperations;
  gSecureOperation = operation;
  return true;
}

TEST_F(CommandDispatcherTest, TheSecureSocketCommandsRunOnlyWhileTheLibraryIsBound) {
  SetAlertsAllowed(false);
  // Reset here because the fixture's SetUp doesn't know this counter.
  gSecureOperations = 0;
  // Only the one service is filled in; the others keep their default values.
  InstallHook<DispatcherServices>(DispatcherServices{.secureSocketOperation = CountSecureOperation});
  RunInProcess([](LanguageTask* task) {
    for (int16_t number = 688; number <= 691; ++number) {
      // Set to 1 for each number, so every one of the four has to clear it.
      task->okFlag = 1;
      Dispatch(number, {}, nullptr);
      EXPECT_EQ(task->okFlag, 0) << number;
      PendingRuntimeError() = 0;
    }
    EXPECT_EQ(gSecureOperations, 0) << "no operation without the library";
    // If the library can't be bound, the check leaves only this lambda, so the services are still
    // put back after the process.
    ASSERT_TRUE(BindSecureSocketLibrary(kDefaultSecureSocketLibrary));
    Dispatch(690, {}, nullptr);
    EXPECT_EQ(gSecureOperations, 1);
    // The service receives an operation number, 3 for command 690, and not the command number.
    EXPECT_EQ(gSecureOperation, 3);
    // Unloaded again, so that later tests in the same program start without the library.
    UnloadSecureSocketLibrary();
    PendingRuntimeError() = 0;
  });
  InstallHook<DispatcherServices>(DispatcherServices{});
}

}  // namespace
