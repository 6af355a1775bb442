// Clients registered for calls, on a real server: this program registers under a name through its
// registration process; another connection lists the registered clients and queues calls for it;
// the registration process runs each call's method with its parameter. A call naming a method the
// client does not offer (missing, or hidden) runs nothing, and the next call still runs; a call
// that does not hold together is refused by the server.
#include <thread>

#include "app/connection/ClientRegistration.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/TestServer.h"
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

}  // namespace
