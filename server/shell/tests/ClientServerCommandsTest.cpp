// The commands of server-run procedures and registered clients, run by a method of a client
// program against a real server (a process of its own, with the programs' hooks): a method started
// in a server process with a parameter, found by name, its variables read and written; this client
// registered, listed, called with a parameter and unregistered.
#include <thread>

#include "app/connection/ClientRegistration.h"
#include "app/connection/ServerRequestSender.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Gives the server process its only method. Doubler run with 21 sets vResult to 42, then loops
// while vGo is 0, which keeps its process and variables alive for the client to read until the
// client sets vGo to 1. The structure is allocated once and never deleted, because the method is
// run long after this function has returned.
void PrepareServerMethods(const std::string& folder) {
  static MethodStructure* structure = new MethodStructure(folder);
  structure->Add(1, "Doubler", {"vGo:=0", "vResult:=$1*2", "While (vGo=0)", "End while"});
}

// Reads an interprocess variable, "<>" included in the name, as text that the checks can compare.
// The name is copied behind a length byte into 32 bytes, so it can have at most 31 characters.
std::string Interprocess(const std::string& name) {
  unsigned char p[32];
  p[0] = uint8_t(name.size());
  std::memcpy(p + 1, name.data(), name.size());
  LangValue v;
  GetNamedVariable(kScopeInterprocess, p, v, 0);
  // A real loses its fraction, so 42.0 and 42.9 both give "42". A variable not set yet gives
  // "undefined" and another type gives its tag number, so a polling loop or a check simply finds
  // no match.
  const std::string text = v.tag == kLangLong ? std::to_string(v.longValue)
                           : v.tag == kLangReal ? std::to_string(int64_t(v.real))
                           : v.tag == kLangBoolean ? (v.boolean ? "true" : "false")
                           : v.tag == kLangUndefined ? "undefined" : "tag " + std::to_string(v.tag);
  DisposeValue(v);
  return text;
}

// Written as the last step of RunCaller and RunStarter, so a test reads it only after the process
// has ended. A process that never gets that far leaves the earlier value.
int16_t gError = 0;
void RunCaller() {
  LanguageTaskScope scope;
  bool started = false;
  // The name is a length byte, 6, and the letters. The literal is split because C and a are
  // hexadecimal digits: joined, they would be read as part of the \x escape.
  RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "Caller"), &started);
  gError = PendingRuntimeError();
}

TEST(ClientServerCommands, AClientsMethodsStartServerProcessesAndCallOtherClients) {
  // The shipped command syntax, without keeping the folders it installs for the other tests.
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  TestServer server({.prepareIn = PrepareServerMethods});
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  // The client's structure has no Doubler, so that method can only come from the server's
  // structure. Echo adds 1 to its parameter: the call with 41 gives 42.
  structure.Add(1, "Echo", {"<>vEcho:=$1+1"});
  // Caller copies OK after each command, before a later one can change it, and copies vGot to
  // <>vGot so that the test can read it after the process has ended. The first Repeat waits for
  // the server process to have computed 42. The second waits for Echo to have run, so that the
  // registration is not ended before the call has come back.
  structure.Add(2, "Caller",
                {"<>vEcho:=0", "<>vP:=#373(\"Doubler\";0;\"Worker\";21)", "<>vFound:=#372(\"Worker\";1)", "vGot:=0",
                 "Repeat", "#371(<>vP;vResult;vGot)", "Until (vGot=42)", "<>vGot:=vGot", "#370(<>vP;vGo;1)",
                 "#648(\"alpha\";1)", "<>vRegistered:=OK", "#650(vNames;vCounts)", "<>vListed:=OK",
                 "#651(\"alpha\";\"Echo\";41)", "<>vCalled:=OK", "Repeat", "vWait:=0", "Until (<>vEcho=42)",
                 "#649", "<>vUnregistered:=OK"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);

  const int16_t caller = NewLanguageProcess(RunCaller, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x06" "Caller"));
  ASSERT_GT(caller, 0);
  // Processes advance only while the test runs scheduler passes. The limit of 4000 turns, at least
  // 8 seconds of sleep, makes a method stuck in one of its Repeat loops fail the next check
  // instead of hanging the test.
  for (int i = 0; i < 4000 && ProcessIsAlive(caller); ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(ProcessIsAlive(caller)) << "the method ran to its end";
  EXPECT_EQ(gError, 0);
  const std::string process = Interprocess("<>vP");
  EXPECT_LT(std::stol(process), 0) << "a server process is given as a negative number";
  EXPECT_EQ(Interprocess("<>vFound"), process) << "found by name on the server";
  EXPECT_EQ(Interprocess("<>vGot"), "42") << "its variable read back from the server";
  EXPECT_EQ(Interprocess("<>vRegistered"), "1");
  EXPECT_EQ(Interprocess("<>vListed"), "1");
  EXPECT_EQ(Interprocess("<>vCalled"), "1");
  EXPECT_EQ(Interprocess("<>vEcho"), "42") << "the call came back to this client's registration process";
  EXPECT_EQ(Interprocess("<>vUnregistered"), "1");
  EXPECT_EQ(RegisteredClientProcess(), 0);

  // A separate connection asks the server itself, since the client process that started Worker is
  // already gone.
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Designer"), 0);
  Reply left;
  // Doubler notices vGo in its own time, so the question is repeated for about 2 seconds. A first
  // word of 0 means that no process has the name; the last reply is kept for the check below.
  for (int i = 0; i < 200; ++i) {
    left = observer.Send(kRequestFindServerProcess, Fields().Name("Worker", 7));
    if (left.Word() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(left.Word(), 0) << "the server process ended once told to go on";
  // The client side is taken down first, so its connections close while the server is still
  // running.
  CloseAllServerConnections();
  DisposeSchedulerTables();
  EXPECT_EQ(server.Stop(), 0);
}

// Returns the process number even when the wait runs out, so callers must check ProcessIsAlive.
// The process is named Caller whichever start routine it gets.
int16_t RunToItsEnd(LanguageProcessStart start) {
  const int16_t p = NewLanguageProcess(start, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x06" "Caller"));
  for (int i = 0; i < 4000 && ProcessIsAlive(p); ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return p;
}

// The registration command's edge cases on a client: an empty name starts nothing, a period of 0
// seconds polls every 60 ticks, a second start while one runs gives OK 0; the unregistration run by
// a call inside the registration process does not wait for itself: the process ends and withdraws.
TEST(ClientServerCommands, RegistrationCommandsOnAClient) {
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  TestServer server;
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  structure.Add(1, "Stopper", {"<>vStopped:=1", "#649"});
  // The three attempts leave OK at 0, 1 and 0: the empty name, the first "beta", and "beta" again
  // while the first still runs.
  structure.Add(2, "Caller", {"#648(\"\")", "<>vEmpty:=OK", "#648(\"beta\";0)", "<>vFirst:=OK", "#648(\"beta\")",
                              "<>vSecond:=OK"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  // Set to something other than 60, so that the 60 found later can only come from the command's
  // period of 0.
  SetClientPollDelay(120);

  const int16_t caller = RunToItsEnd(RunCaller);
  EXPECT_FALSE(ProcessIsAlive(caller));
  EXPECT_EQ(gError, 0);
  EXPECT_EQ(Interprocess("<>vEmpty"), "0") << "an empty name starts nothing";
  EXPECT_EQ(Interprocess("<>vFirst"), "1");
  EXPECT_EQ(Interprocess("<>vSecond"), "0") << "a second start while one runs";
  EXPECT_EQ(ClientPollDelay(), 60u) << "a period of 0 seconds";
  ASSERT_NE(RegisteredClientProcess(), 0);

  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  Fields call;
  // The method's name goes first, then the registered client's. A status of 0 does not show that
  // Stopper ran; <>vStopped shows that after the passes below.
  call.Name("Stopper").Name("beta").Put(std::vector<uint8_t>(64, 0).data(), 64).L(0).W(0);
  EXPECT_EQ(other.Send(kRequestQueueClientCall, call).status, 0);
  for (int i = 0; i < 4000 && RegisteredClientProcess() != 0; ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Interprocess("<>vStopped"), "1");
  EXPECT_EQ(RegisteredClientProcess(), 0) << "stopping from inside the registered process waits for itself";
  Reply list;
  // The server may drop the registration a little after the local process has ended, so its list
  // is asked for until the count is 0.
  for (int i = 0; i < 200; ++i) {
    list = other.Send(kRequestRegisteredClients);
    if (list.Word() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(list.Word(), 0) << "the registration was withdrawn";
  // The delay outlasts this test, so the 60 left by the command is replaced.
  SetClientPollDelay(120);
  CloseAllServerConnections();
  DisposeSchedulerTables();
  EXPECT_EQ(server.Stop(), 0);
}


void RunStarter() {
  LanguageTaskScope scope;
  bool started = false;
  RunMethodByName(reinterpret_cast<const unsigned char*>("\x07" "Starter"), &started);
  gError = PendingRuntimeError();
}

// Lets the test body, which runs in no language process, change a variable that running methods
// read. The limit of 31 characters holds here too.
void SetInterprocess(const char* name, int32_t value) {
  unsigned char p[32];
  p[0] = uint8_t(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
  LangValue v;
  v.tag = kLangLong;
  v.longValue = value;
  SetNamedVariable(kScopeInterprocess, p, v, 0);
}

// A process a client's method starts works on the server through a connection of its own (a server
// process serves it while it runs, and ends with it); one named with "$" first uses its creator's.
TEST(ClientServerCommands, AStartedProcessHasItsOwnServerProcessUnlessItsNameBeginsWithDollar) {
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  TestServer server;
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  // Each Worker adds 1 to <>vIn and then waits for <>vGo, so a count of 2 means both are running
  // together. Starter sets both variables to 0 before it starts them; doing so later could wipe
  // out a count.
  structure.Add(1, "Worker", {"<>vIn:=<>vIn+1", "Repeat", "Until (<>vGo=1)"});
  structure.Add(2, "Starter", {"<>vIn:=0", "<>vGo:=0", "<>vOwn:=#317(\"Worker\";0;\"Own\")",
                               "<>vShared:=#317(\"Worker\";0;\"$Shared\")"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Designer"), 0);
  auto serverProcesses = [&] { return observer.Send(kRequestProcessCount).Word(); };
  // Counted once the observer's session is open, so whatever that session adds is in both counts
  // and only the workers make a difference.
  const int16_t before = serverProcesses();

  const int16_t starter = RunToItsEnd(RunStarter);
  EXPECT_FALSE(ProcessIsAlive(starter));
  EXPECT_EQ(gError, 0);
  for (int i = 0; i < 2000 && Interprocess("<>vIn") != "2"; ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Interprocess("<>vIn"), "2") << "both workers run";
  // Two workers run but the count rises by one: "Own" adds a server process, "$Shared" adds none.
  EXPECT_EQ(serverProcesses(), before + 1) << "only the process without \"$\" has a server process of its own";

  // This single write ends the loops of both workers.
  SetInterprocess("<>vGo", 1);
  const int16_t own = int16_t(std::stol(Interprocess("<>vOwn")));
  const int16_t shared = int16_t(std::stol(Interprocess("<>vShared")));
  for (int i = 0; i < 4000 && (ProcessIsAlive(own) || ProcessIsAlive(shared)); ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(ProcessIsAlive(own));
  EXPECT_FALSE(ProcessIsAlive(shared));
  int16_t after = 0;
  // The count is read again on each turn and the loop stops as soon as it is back to the starting
  // value; otherwise the last count read goes to the check.
  for (int i = 0; i < 200 && (after = serverProcesses()) != before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(after, before) << "the server process ended with its client process";
  CloseAllServerConnections();
  DisposeSchedulerTables();
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
