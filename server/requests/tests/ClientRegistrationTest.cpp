// Clients registered for calls, on a real server: this program registers under a name through its
// registration process; another connection lists the registered clients and queues calls for it;
// the registration process runs each call's method with its parameter. A call naming a method the
// client does not offer (missing, or hidden) runs nothing, and the next call still runs; a call
// that does not hold together is refused by the server.
#include <thread>

#include "app/connection/ClientRegistration.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

const auto* const kAlpha = reinterpret_cast<const unsigned char*>("\x05" "alpha");

// A call for the clients of a name: the record and one long parameter per value.
Fields Call(const std::string& method, const std::string& target, const std::vector<int32_t>& params) {
  Fields f;
  f.Name(method).Name(target).Put(std::vector<uint8_t>(64, 0).data(), 64).L(0).W(int16_t(params.size()));
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  for (int32_t p : params) {
    LangValue v{};
    v.tag = kLangLong;
    v.longValue = p;
    VariableRecord record;
    record.SetLong(32, -1);
    record.SetLong(36, -1);
    WriteBufferVariable(&b, record, &v);
  }
  f.Put(GetWriteBufferData(&b), size_t(GetWriteBufferPosition(&b)));
  DisposeWriteBuffer(&b);
  return f;
}

std::string Interprocess(const char* name) {
  unsigned char p[32];
  p[0] = uint8_t(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
  LangValue v;
  GetNamedVariable(kScopeInterprocess, p, v, 0);
  std::string text = v.tag == kLangLong ? std::to_string(v.longValue)
                     : v.tag == kLangReal ? std::to_string(int32_t(v.real))
                     : v.tag == kLangUndefined ? "undefined" : "tag " + std::to_string(v.tag);
  DisposeValue(v);
  return text;
}

// Passes the scheduler until the condition holds or two seconds went by.
bool PassUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The names of request 175's reply with their waiting calls.
std::vector<std::pair<std::string, int32_t>> Registered(TestClient& c) {
  const Reply r = c.Send(kRequestRegisteredClients);
  std::vector<std::pair<std::string, int32_t>> list;
  const int16_t count = r.Word();
  for (int16_t i = 0; i < count && r.data.size() >= size_t(2 + (i + 1) * kRegisteredClientEntryBytes); ++i) {
    const uint8_t* at = r.data.data() + 2 + i * kRegisteredClientEntryBytes;
    list.emplace_back(std::string(reinterpret_cast<const char*>(at + 1), at[0]), r.Long(size_t(2 + i * 36 + 32)));
  }
  return list;
}

TEST(ClientRegistration, ARegisteredClientRunsTheMethodsOthersCallOnIt) {
  TestServer server;
  ASSERT_TRUE(server.started);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  structure.Add(1, "Echo", {"<>vEcho:=$1+1"});
  structure.Add(2, "Secret", {"<>vSecret:=1"}, 1);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  SetClientPollDelay(3);

  EXPECT_FALSE(StartClientRegistration(reinterpret_cast<const unsigned char*>("\x00"), false))
      << "an empty name starts nothing";
  ASSERT_TRUE(StartClientRegistration(kAlpha, false));
  EXPECT_NE(RegisteredClientProcess(), 0);
  EXPECT_FALSE(StartClientRegistration(kAlpha, false)) << "one registration process at a time";

  TestClient caller;
  ASSERT_EQ(caller.Open(server), 0);
  ASSERT_EQ(caller.Session("Designer"), 0);
  EXPECT_TRUE(PassUntil([&] { return !Registered(caller).empty(); })) << "the process registers when it serves";
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 0}}));

  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "ALPHA", {41})).status, 0);
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vEcho") == "42"; }))
      << "the target name compares as names do; got " << Interprocess("<>vEcho");

  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Secret", "alpha", {})).status, 0);
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Nowhere", "alpha", {})).status, 0);
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "alpha", {1})).status, 0);
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vEcho") == "2"; })) << "the calls after the dropped ones run";
  EXPECT_EQ(Interprocess("<>vSecret"), "undefined") << "a hidden method is not offered to callers";

  Fields truncated = Call("Echo", "alpha", {5});
  truncated.bytes.resize(truncated.bytes.size() - 2);
  Fields noTarget = Call("Echo", "", {5});
  Fields overCounted = Call("Echo", "alpha", {5});
  overCounted.bytes[132] = 2;
  for (const Fields* f : {&truncated, &noTarget, &overCounted})
    EXPECT_EQ(caller.Send(kRequestQueueClientCall, *f).status, kBadRequestData);

  EXPECT_TRUE(StopClientRegistration(false));
  EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0; }));
  EXPECT_TRUE(PassUntil([&] { return Registered(caller).empty(); })) << "the registration was withdrawn";
  EXPECT_FALSE(StopClientRegistration(false)) << "none runs any more";
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ClientRegistration, TheStarterGoesOnOnlyOnceTheServerKnowsTheName) {
  TestServer server;
  ASSERT_TRUE(server.started);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  structure.Add(1, "Echo", {"<>vEcho:=$1+1"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  SetClientPollDelay(3);
  TestClient caller;
  ASSERT_EQ(caller.Open(server), 0);
  ASSERT_EQ(caller.Session("Designer"), 0);

  ASSERT_TRUE(StartClientRegistration(kAlpha, false));
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 0}}))
      << "registered before the start answers, with no pass in between";
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "alpha", {6})).status, 0);
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 1}}))
      << "a call queued at once waits for the client instead of being dropped";
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vEcho") == "7"; })) << "got " << Interprocess("<>vEcho");

  EXPECT_TRUE(StopClientRegistration(false));
  EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0; }));
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

// The process's window: made invisible for the process, in front, titled with its name, kind 8,
// marked in the window table, placed after the windows of the processes before it and kept on the
// screen; still hidden after a call ran in front, and closed with the process.
TEST(ClientRegistration, TheRegistrationProcessHasAnInvisibleWindowOfItsOwn) {
  TestServer server;
  ASSERT_TRUE(server.started);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  structure.Add(1, "Echo", {"<>vEcho:=$1+1"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  SetClientPollDelay(3);
  ASSERT_TRUE(StartClientRegistration(kAlpha, false));
  const int16_t process = RegisteredClientProcess();
  TaskUserBasic* basic = GetProcessRecord(process);
  ASSERT_TRUE(basic && basic->IsFullRecord());
  TbWindowPtr window = static_cast<taskuser*>(basic)->fFrontWindow;
  ASSERT_NE(window, nullptr) << "the process has no window";
  EXPECT_FALSE(TbIsWindowVisible(window));
  EXPECT_EQ(TbGetWindowProcID(window), 8);
  EXPECT_EQ(TbGetWindowList(), window) << "made in front of every window";
  unsigned char title[256];
  TbGetWTitle(window, title);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "alpha");
  EXPECT_EQ(GetWindowOwner(window), process);
  EXPECT_TRUE(WasRegisteredAtStartup(window)) << "the window's mark in the window table is 1";

  const int16_t k = int16_t(process - 2);
  TbRect expected{int16_t(50 + 20 * k), int16_t(50 + 10 * k), int16_t(200 + 20 * k), int16_t(350 + 10 * k)};
  const TbRect screen = (*TbGetMainDevice())->gdRect;
  if (expected.bottom > screen.bottom - 5) expected.bottom = int16_t(screen.bottom - 5);
  if (expected.right > screen.right - 5) expected.right = int16_t(screen.right - 5);
  if (expected.bottom - expected.top < 200) expected.top = int16_t(expected.bottom - 200);
  if (expected.right - expected.left < 350) expected.left = int16_t(expected.right - 350);
  TbRect content;
  TbGetWindowContentRect(window, &content);
  EXPECT_EQ(std::vector<int16_t>({content.top, content.left, content.bottom, content.right}),
            std::vector<int16_t>({expected.top, expected.left, expected.bottom, expected.right}));

  TestClient caller;
  ASSERT_EQ(caller.Open(server), 0);
  ASSERT_EQ(caller.Session("Designer"), 0);
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "alpha", {8})).status, 0);
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vEcho") == "9"; }));
  EXPECT_FALSE(TbIsWindowVisible(window)) << "hidden again after the call";
  EXPECT_TRUE(StopClientRegistration(false));
  EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0; }));
  EXPECT_FALSE(TbIsWindow(window)) << "the window is closed with the process";
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

void RefuseRegistrations() {
  SetServerRequestHandler(kRequestRegisterClient, [](const uint8_t*, int32_t) { ServerReplyStatus(kRequestRefused); });
}

// A registration the server refuses, or a server that is gone, is no start: the answer is false
// and no process stays registered.
TEST(ClientRegistration, AStartTheServerRefusesOrCannotAnswerIsNoStart) {
  struct Case {
    const char* what;
    bool refused;  // else the server is stopped first
    bool shared;
  };
  const Case cases[] = {{"refused", true, false}, {"refused, shared", true, true},
                        {"server gone", false, false}, {"server gone, shared", false, true}};
  for (const Case& c : cases) {
    TestServer server(c.refused ? TestServerSettings{.handlers = RefuseRegistrations} : TestServerSettings{});
    ASSERT_TRUE(server.started) << c.what;
    InitSchedulerSettings();
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0) << c.what;
    if (!c.refused) EXPECT_EQ(server.Stop(), 0) << c.what;
    EXPECT_FALSE(StartClientRegistration(kAlpha, c.shared)) << c.what;
    EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0 && ClientRegistrationName()[0] == 0; }))
        << c.what << ": the process did not end";
    CloseAllServerConnections();
    server.Stop();
  }
}

// With the shared flag the process is "$" and the name and opens no connection of its own; a call
// with no parameter runs, a call of a missing method runs nothing and the next call is fetched at
// once; stopped with the stop flag the process ends without withdrawing its registration.
TEST(ClientRegistration, ASharedRegistrationUsesTheFirstConnection) {
  TestServer server;
  ASSERT_TRUE(server.started);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  structure.Add(1, "Echo", {"<>vEcho:=$1+1"});
  structure.Add(2, "Zero", {"<>vZero:=7"});
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  TestClient caller;
  ASSERT_EQ(caller.Open(server), 0);
  ASSERT_EQ(caller.Session("Designer"), 0);
  const int16_t connections = caller.Send(kRequestClientCount).Word();
  SetClientPollDelay(30);
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "alpha", {99})).status, 0)
      << "a call no client is registered for is answered without data, as every queued call";

  ASSERT_TRUE(StartClientRegistration(kAlpha, true));
  const int16_t process = RegisteredClientProcess();
  ASSERT_GT(process, 0);
  const TaskUserBasic* record = GetProcessRecord(process);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->fName + 1), record->fName[0]), "$alpha");
  EXPECT_EQ(ProcessConnection(process), nullptr) << "a connection of its own";
  EXPECT_EQ(caller.Send(kRequestClientCount).Word(), connections) << "the server serves one more connection";
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 0}}))
      << "the call queued before the registration was kept for nobody";

  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Zero", "alpha", {})).status, 0);
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vZero") == "7"; })) << "got " << Interprocess("<>vZero");

  // The process waits its poll delay: both calls wait when it next polls; after the dropped one it
  // polls again at once, not after the delay that is now far longer than the test.
  for (int i = 0; i < 40; ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Nowhere", "alpha", {})).status, 0);
  EXPECT_EQ(caller.Send(kRequestQueueClientCall, Call("Echo", "alpha", {20})).status, 0);
  SetClientPollDelay(1000000);
  EXPECT_TRUE(PassUntil([] { return Interprocess("<>vEcho") == "21"; })) << "got " << Interprocess("<>vEcho");

  EXPECT_TRUE(StopClientRegistration(true));
  EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0; }));
  EXPECT_TRUE(RegistrationStopFlag());
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 0}}))
      << "stopped with the stop flag, the registration is not withdrawn";
  SetClientPollDelay(120);
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

// At quit the stop answers at once and the process ends on its own without telling the server.
TEST(ClientRegistration, AtQuitTheProcessEndsWithoutWithdrawing) {
  TestServer server;
  ASSERT_TRUE(server.started);
  InitSchedulerSettings();
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  TestClient caller;
  ASSERT_EQ(caller.Open(server), 0);
  ASSERT_EQ(caller.Session("Designer"), 0);
  SetClientPollDelay(3);
  ASSERT_TRUE(StartClientRegistration(kAlpha, true));
  gShellOptions.quitting = 1;
  EXPECT_TRUE(StopClientRegistration(true));
  EXPECT_TRUE(PassUntil([] { return RegisteredClientProcess() == 0; }));
  gShellOptions.quitting = 0;
  EXPECT_EQ(Registered(caller), (std::vector<std::pair<std::string, int32_t>>{{"alpha", 0}}))
      << "the server was told of the end";
  SetClientPollDelay(120);
  CloseAllServerConnections();
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
