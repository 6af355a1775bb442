// Processes started, described and found by methods, and the semaphores they share.
#include "language/commands/ServerCountServices.h"
#include "language/commands/tests/CommandFixture.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/RegisteredClients.h"
#include "toolbox/system/WindowTable.h"

namespace {

class ProcessCommandsTest : public CommandFixture {
 protected:
  void Expect(const Outcome& o, const std::map<std::string, std::string>& expected) {
    EXPECT_EQ(o.error, 0);
    for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  }
  static std::vector<std::string> Names(const std::map<std::string, std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& e : expected) names.push_back(e.first);
    return names;
  }
  // Lets the other processes run until the interprocess variable holds 1.
  void WaitFor(const std::string& flag) {
    Pass([&] { return RunLines({"d:=" + flag}, {"d"}).values["d"] == "1"; }, 2000);
  }
};

// The new process runs the method with copies of the values given after the process name.
TEST_F(ProcessCommandsTest, AStartedProcessRunsItsMethodWithItsParameters) {
  Method("worker", {"<>got:=$1*2", "<>text:=$2", "<>count:=%COUNT PARAMETERS%", "<>done:=1"}, 2);
  Outcome started = RunLines({"v:=\"abc\"", "p:=%START PROCESS%(\"worker\";1000;\"W\";21;v)", "v:=\"changed\""}, {"p"});
  EXPECT_EQ(started.error, 0);
  EXPECT_NE(started.values["p"], "0");
  WaitFor("<>done");
  std::map<std::string, std::string> expected{{"got", "42"}, {"text", "abc"}, {"count", "2"}};
  Outcome o = RunLines({"got:=<>got", "text:=<>text", "count:=<>count"}, Names(expected));
  Expect(o, expected);
}

// A unique start finds the running process of that name; its properties, its state, the search
// by name, and the answers for numbers that name no process.
TEST_F(ProcessCommandsTest, UniqueStartsPropertiesStatesAndNames) {
  Method("sleeper", {"While (<>stop=0)", "x:=1", "End while"}, 2);
  Outcome o = RunLines({"<>stop:=0", "<>me:=%START PROCESS%(\"sleeper\";0;\"Sleepy\")", "me:=<>me",
                        "again:=%START PROCESS%(\"sleeper\";0;\"Sleepy\";*)", "same:=again=<>me",
                        "found:=%FIND PROCESS BY NAME%(\"Sleepy\")=<>me", "%PROCESS PROPERTIES%(<>me;name;state;time;visible)",
                        "none:=%PROCESS STATE%(0)", "%PROCESS PROPERTIES%(0;n0;s0;t0;v0)",
                        "missing:=%START PROCESS%(\"no such method\";0)", "%PAUSE PROCESS%(1)"},
                       {"same", "found", "name", "visible", "none", "n0", "s0", "v0", "missing", "me"});
  std::map<std::string, std::string> expected{{"same", "true"}, {"found", "true"}, {"name", "Sleepy"},
                                              {"visible", "true"}, {"none", "-100"},  {"n0", ""},
                                              {"s0", "-100"},     {"v0", "false"},   {"missing", "0"}};
  Expect(o, expected);
  const int16_t sleeper = int16_t(std::stoi(o.values["me"]));
  EXPECT_TRUE(ProcessIsAlive(sleeper));
  RunLines({"<>stop:=1"}, {});
  EXPECT_TRUE(Pass([sleeper] { return !ProcessIsAlive(sleeper); })) << "the loop ends when told";
}

// Each process has a unique number, given in the order of creation, and the origin of its start
// (4 for a process a method started); numbers that name no process read 0 for both.
TEST_F(ProcessCommandsTest, UniqueNumbersAndOrigins) {
  Method("sleeper", {"While (<>stop=0)", "x:=1", "End while"}, 2);
  Outcome o = RunLines({"<>stop:=0", "p1:=%START PROCESS%(\"sleeper\";0;\"One\")",
                        "p2:=%START PROCESS%(\"sleeper\";0;\"Two\")", "%PROCESS PROPERTIES%(p1;n;s;t;v;u1;o1)",
                        "%PROCESS PROPERTIES%(p2;n;s;t;v;u2;o2)", "u:=-1", "o:=-1",
                        "%PROCESS PROPERTIES%(0;n;s;t;v;u;o)", "ordered:=u1<u2", "first:=u1>0",
                        "beyondU:=-1", "beyondO:=-1", "%PROCESS PROPERTIES%(999;n;s;t;v;beyondU;beyondO)",
                        "<>stop:=1"},
                       {"ordered", "first", "o1", "o2", "u", "o", "beyondU", "beyondO", "p1", "p2"});
  Expect(o, {{"ordered", "true"}, {"first", "true"}, {"o1", "4"}, {"o2", "4"}, {"u", "0"}, {"o", "0"},
             {"beyondU", "0"}, {"beyondO", "0"}});
  for (const char* p : {"p1", "p2"}) {
    const int16_t n = int16_t(std::stoi(o.values[p]));
    EXPECT_TRUE(Pass([n] { return !ProcessIsAlive(n); })) << p << " ends when told";
  }
}

// A semaphore: set twice by its owner, refused to another process (which cannot clear it), handed
// to a waiting process when its owner clears it. Each side runs in a process of its own.
TEST_F(ProcessCommandsTest, SemaphoresExcludeAndHandOver) {
  Method("holder", {"<>a:=%SEMAPHORE TEST AND SET%(\"lock\")", "<>b:=%SEMAPHORE TEST AND SET%(\"lock\")",
                    "<>held:=%SEMAPHORE TEST%(\"lock\")", "<>step:=1", "While (<>go=0)", "x:=1", "End while",
                    "%SEMAPHORE CLEAR%(\"lock\")"},
         2);
  Method("grabber", {"<>refused:=%SEMAPHORE TEST AND SET%(\"lock\")", "%SEMAPHORE CLEAR%(\"lock\")",
                     "<>still:=%SEMAPHORE TEST%(\"lock\")", "<>grabbed:=1"},
         3);
  Method("waiter", {"<>waited:=%SEMAPHORE TEST AND SET%(\"lock\";600)", "<>waitedDone:=1"}, 4);
  RunLines({"<>go:=0", "<>step:=0", "<>grabbed:=0", "<>waitedDone:=0", "p:=%START PROCESS%(\"holder\";0)"}, {});
  WaitFor("<>step");
  RunLines({"p:=%START PROCESS%(\"grabber\";0)"}, {});
  WaitFor("<>grabbed");
  RunLines({"p:=%START PROCESS%(\"waiter\";0)"}, {});
  for (int i = 0; i < 20; ++i) RunSchedulerPass(false);
  RunLines({"<>go:=1"}, {});
  WaitFor("<>waitedDone");
  std::map<std::string, std::string> expected{{"a", "false"},      {"b", "false"},      {"held", "true"},
                                              {"refused", "true"}, {"still", "true"},   {"waited", "false"}};
  std::vector<std::string> lines;
  for (const auto& e : expected) lines.push_back(e.first + ":=<>" + e.first);
  Expect(RunLines(lines, Names(expected)), expected);
}

// A process that loaded a record read-write holds it locked while it runs; once it ends, by itself
// or killed, another process loads the record with write access.
TEST_F(ProcessCommandsTest, AnEndedProcessLeavesNoRecordLocked) {
  Method("holder", {"%SELECT WHOLE TABLE%([1])", "<>held:=1", "While (<>stop=0)", "x:=1", "End while"}, 2);
  RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "%STORE CURRENT RECORD%([1])",
            "%RELEASE CURRENT RECORD%([1])"},
           {});
  for (const bool killed : {false, true}) {
    Outcome started = RunLines({"<>held:=0", "<>stop:=0", "p:=%START PROCESS%(\"holder\";0)"}, {"p"});
    const int16_t holder = int16_t(std::stoi(started.values["p"]));
    WaitFor("<>held");
    Outcome during = RunLines({"%SELECT WHOLE TABLE%([1])", "locked:=%IS LOCKED ELSEWHERE%([1])",
                               "%RELEASE CURRENT RECORD%([1])"},
                              {"locked"});
    EXPECT_EQ(during.values["locked"], "true") << "killed " << killed << ": the running holder keeps the record";
    if (killed) KillProcess(holder);
    else RunLines({"<>stop:=1"}, {});
    ASSERT_TRUE(Pass([holder] { return !ProcessIsAlive(holder); })) << "killed " << killed;
    Outcome after = RunLines({"%SELECT WHOLE TABLE%([1])", "locked:=%IS LOCKED ELSEWHERE%([1])",
                              "%RELEASE CURRENT RECORD%([1])"},
                             {"locked"});
    EXPECT_EQ(after.values["locked"], "false") << "killed " << killed << ": the ended holder still locks the record";
  }
}

// The field's values over the selection, in its order, into an array of the field's kind.
TEST_F(ProcessCommandsTest, FieldValuesOfTheSelectionIntoAnArray) {
  Outcome o = RunLines({"For($i;1;4)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"N\"+%TO TEXT%($i)", "[1:2]:=$i*$i",
                        "%STORE CURRENT RECORD%([1])", "End for", "%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1:2];<)",
                        "%FIELD VALUES TO ARRAY%([1:2];ages)", "ok:=OK", "%FIELD VALUES TO ARRAY%([1:1];names)",
                        "n:=%ARRAY SIZE%(ages)", "kind:=%VALUE TYPE%(ages)", "a1:=ages{1}", "a4:=ages{4}",
                        "first:=names{1}", "nkind:=%VALUE TYPE%(names)"},
                       {"ok", "n", "kind", "a1", "a4", "first", "nkind"});
  EXPECT_EQ(o.error, 0);
  const std::map<std::string, std::string> expected{{"ok", "1"},  {"n", "4"},       {"kind", "16"}, {"a1", "16"},
                                                    {"a4", "1"},  {"first", "N4"}, {"nkind", "18"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values[name], value) << name;
  Outcome refused = RunLines({"%FIELD VALUES TO ARRAY%([1:6];x)"}, {});
  EXPECT_EQ(refused.error, 59);
}

}  // namespace

namespace {

// On the server a call for registered clients goes straight into their queues, and the list of
// registered clients is the server's own.
TEST_F(ProcessCommandsTest, OnTheServerCallsGoStraightToTheRegisteredClients) {
  SetProgramIsServer(true);
  ForgetRegisteredClients();
  const unsigned char owner[] = "\x04host", desk[] = "\x04" "desk";
  ASSERT_TRUE(RegisterClient(40, owner, desk));
  Outcome o = RunLines({"%EXECUTE ON CLIENT%(\"Desk\";\"Echo\";41;\"two\")", "queued:=OK",
                        "%EXECUTE ON CLIENT%(\"nobody\";\"Echo\")", "%LIST REGISTERED CLIENTS%(names;counts)",
                        "listed:=OK", "n:=%ARRAY SIZE%(names)", "first:=names{1}", "waiting:=counts{1}"},
                       {"queued", "listed", "n", "first", "waiting"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["queued"], "1");
  EXPECT_EQ(o.values["listed"], "1");
  EXPECT_EQ(o.values["n"], "1");
  EXPECT_EQ(o.values["first"], "desk");
  EXPECT_EQ(o.values["waiting"], "1") << "the call for a name nobody registered went nowhere";
  std::vector<uint8_t> call;
  ASSERT_TRUE(TakeClientCall(40, &call));
  ASSERT_GE(call.size(), size_t(kServerCallRecordBytes));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(call.data() + kCallMethodName + 1), call[kCallMethodName]), "Echo");
  int16_t count;
  std::memcpy(&count, call.data() + kCallParameterCount, 2);
  EXPECT_EQ(count, 2) << "both parameters travel after the record";
  ForgetRegisteredClients();
  SetProgramIsServer(false);
}

// The process that owns the front window: the front visible one (a floating window in front), or
// with a parameter the front document window; 0 without a window.
TEST_F(ProcessCommandsTest, TheProcessOfTheFrontWindow) {
  Outcome none = RunLines({"front:=%WINDOW PROCESS%", "document:=%WINDOW PROCESS%(*)"}, {"front", "document"});
  Expect(none, {{"front", "0"}, {"document", "0"}});
  Method("sleeper", {"While (<>stop=0)", "x:=1", "End while"}, 2);
  Outcome started = RunLines({"<>stop:=0", "p1:=%START PROCESS%(\"sleeper\";0;\"One\")",
                              "p2:=%START PROCESS%(\"sleeper\";0;\"Two\")"},
                             {"p1", "p2"});
  const int16_t documentOwner = int16_t(std::stoi(started.values["p1"]));
  const int16_t floatingOwner = int16_t(std::stoi(started.values["p2"]));
  TbRect r{100, 100, 200, 300};
  TbWindowPtr document = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbWindowPtr floating = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(floating, nullptr);
  RegisterWindow(kLayerDocument, document, documentOwner, false);
  RegisterWindow(kLayerFloating, floating, floatingOwner, false);
  Outcome o = RunLines({"front:=%WINDOW PROCESS%", "document:=%WINDOW PROCESS%(1)", "<>stop:=1"},
                       {"front", "document"});
  Expect(o, {{"front", std::to_string(floatingOwner)}, {"document", std::to_string(documentOwner)}});
  for (TbWindowPtr w : {floating, document}) {
    UnregisterWindow(w);
    TbDisposeWindow(w);
  }
}

// The server's counts come from its request handling; a program that serves no clients counts none.
TEST_F(ProcessCommandsTest, TheServersCountsOfClientsAndProcesses) {
  Outcome none = RunLines({"clients:=%COUNT SERVER CLIENTS%", "processes:=%COUNT SERVER PROCESSES%"},
                          {"clients", "processes"});
  Expect(none, {{"clients", "0"}, {"processes", "0"}});
  // The counts the server shell gives (its own test checks them against its processes).
  InstallHook<ServerCountServices>(ServerCountServices{
      .connectedClients = [] { return int16_t(2); },
      .serverProcesses = [] { return int16_t(5); },
  });
  Outcome o = RunLines({"clients:=%COUNT SERVER CLIENTS%", "processes:=%COUNT SERVER PROCESSES%"},
                       {"clients", "processes"});
  InstallHook<ServerCountServices>(ServerCountServices{});
  Expect(o, {{"clients", "2"}, {"processes", "5"}});
}

}  // namespace
