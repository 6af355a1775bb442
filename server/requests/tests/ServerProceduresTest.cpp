// Server-run procedures on a real server: a project method started in a server process with a
// parameter, found by name, its process variables read and written; the requests refused for
// methods that do not exist, malformed headers and processes a client may not reach.
#include <thread>

#include "language/core/NamedVariables.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

// The server's methods: one doubles its parameter and waits until it is told to go.
void PrepareServerMethods(const std::string& folder) {
  // The structure is made on the first call only, from that call's folder, and is never deleted,
  // so it stays in place after this function returns.
  static MethodStructure* structure = new MethodStructure(folder);
  // vGo is set before the loop tests it, and vResult before the loop starts, so the result can be
  // read for as long as the method waits. Any value but 0 in vGo lets the method end.
  structure->Add(1, "Doubler", {"vGo:=0", "vResult:=$1*2", "While (vGo=0)", "End while"});
}

// A variable record: the name, both elements -1, the scope and call level 0.
VariableRecord Variable(const std::string& name, uint8_t scope = 1) {
  // Byte 0 holds the name's length and its characters start at byte 1. A name must stay within 31
  // characters, because the first element starts at byte 32.
  VariableRecord r;
  r.bytes[0] = uint8_t(name.size());
  std::memcpy(r.bytes + 1, name.data(), name.size());
  r.SetLong(32, -1);
  r.SetLong(36, -1);
  r.bytes[40] = scope;
  return r;
}

LangValue Long(int32_t n) {
  LangValue v{};
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

// Only the bytes written so far are copied. The buffer is disposed of here, so the caller must not
// write to it again.
void Append(Fields& f, ByteBuffer& b) {
  f.Put(GetWriteBufferData(&b), size_t(GetWriteBufferPosition(&b)));
  DisposeWriteBuffer(&b);
}

// Request 146's header and its parameters.
Fields StartRequest(const std::string& method, const std::string& process, const std::vector<int32_t>& params,
                    bool unique = false, int32_t stack = 0) {
  // The two names fill bytes 0 to 63, the two longs 64 to 71, the parameter count 72 and 73. No
  // parameters is sent as -1, not 0. The unique flag is byte 74, the first of the two zero bytes,
  // so it can be set only once they are there.
  Fields f;
  f.Name(method).Name(process).L(stack).L(1).W(params.empty() ? int16_t(-1) : int16_t(params.size()));
  f.Put("\0\0", 2);
  f.bytes[74] = unique ? 1 : 0;
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  for (int32_t p : params) {
    const LangValue v = Long(p);
    WriteBufferVariable(&b, Variable(""), &v);
  }
  Append(f, b);
  return f;
}

// A read passes null for each value and a write passes the value to store; the count sent is the
// number of pairs.
Fields VariablesRequest(int16_t process, const std::vector<std::pair<std::string, const LangValue*>>& pairs,
                        uint8_t scope = 1) {
  Fields f;
  f.W(process).W(int16_t(pairs.size()));
  ByteBuffer b;
  InitWriteBuffer(&b, false, false);
  for (const auto& [name, value] : pairs) WriteBufferVariable(&b, Variable(name, scope), value);
  Append(f, b);
  return f;
}

// The values of request 149's reply, as longs (a real is truncated), -999 for any other kind.
std::vector<int32_t> ReadValues(const Reply& r) {
  // An empty reply gives an empty list, and a value that cannot be decoded ends the list with
  // those before it, so neither can pass for the expected result.
  std::vector<int32_t> values;
  TbHandle h = TbNewHandle(int32_t(r.data.size()));
  if (!r.data.empty()) std::memcpy(*h, r.data.data(), r.data.size());
  ByteBuffer in;
  InitReadBuffer(&in, false, h);
  while (ReadBufferRemaining(&in) > 0) {
    LangValue v;
    if (ReadBufferValue(&in, &v) != 0) break;
    values.push_back(v.tag == kLangLong ? v.longValue : v.tag == kLangReal ? int32_t(v.real) : -999);
    DisposeValue(v);
  }
  // The read buffer works on this handle, so it goes only after the last value is read.
  TbDisposeHandle(h);
  return values;
}

TEST(ServerProcedures, AMethodRunsInAServerProcessAndItsVariablesAreReadAndWritten) {
  TestServer server({.prepareIn = PrepareServerMethods});
  ASSERT_TRUE(server.started);
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);

  const Reply started = client.Send(kRequestStartServerProcess, StartRequest("Doubler", "Worker", {21}));
  ASSERT_EQ(started.status, 0);
  const int32_t process = started.Long();
  ASSERT_GT(process, 0);
  // The width 7 is the length byte and the six letters of "Worker", with no padding.
  EXPECT_EQ(client.Send(kRequestFindServerProcess, Fields().Name("Worker", 7)).Word(), process);
  EXPECT_EQ(client.Send(kRequestStartServerProcess, StartRequest("Doubler", "Worker", {5}, true)).Long(), process)
      << "with the unique flag the running process of that name answers";

  // The start is answered without waiting for the method's result, so the read is repeated up to
  // 200 times, 10 ms apart. The result is 21*2 = 42; had the second start run the method anew with
  // 5, it would be 10.
  Reply read;
  for (int i = 0; i < 200; ++i) {
    read = client.Send(kRequestReadProcessVariables, VariablesRequest(int16_t(process), {{"vResult", nullptr}}));
    if (read.status == 0 && ReadValues(read) == std::vector<int32_t>{42}) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(ReadValues(read), std::vector<int32_t>{42}) << "the method doubled its parameter in the server process";

  const LangValue go = Long(1);
  EXPECT_EQ(client.Send(kRequestWriteProcessVariables, VariablesRequest(int16_t(process), {{"vGo", &go}})).status, 0);
  Reply after;
  // The method leaves its loop in its own time after the write, so the name is looked up until the
  // answer is 0, meaning no such process.
  for (int i = 0; i < 200; ++i) {
    after = client.Send(kRequestFindServerProcess, Fields().Name("Worker", 7));
    if (after.Word() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(after.Word(), 0) << "told to go, the method ended and its process with it";
  EXPECT_EQ(client.Send(kRequestReadProcessVariables, VariablesRequest(int16_t(process), {{"vResult", nullptr}})).status,
            kRequestRefused);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerProcedures, MalformedOrForbiddenRequestsAreRefused) {
  TestServer server({.prepareIn = PrepareServerMethods});
  ASSERT_TRUE(server.started);
  TestClient owner, other;
  ASSERT_EQ(owner.Open(server), 0);
  ASSERT_EQ(owner.Session("Designer"), 0);
  ASSERT_EQ(other.Open(server), 0);
  // This session gives "elsewhere" as its first name, and the cases below count it as another
  // station than the owner's.
  Fields otherSession;
  otherSession.Name("elsewhere").Name("Designer").Name("").Name("P1").W(0);
  ASSERT_EQ(other.Send(kRequestSessionUser, otherSession).status, 0);
  // Nothing sets vGo until the last check, so the process is still waiting in its loop while the
  // cases run, and a refusal cannot come from its having ended.
  const int32_t process = owner.Send(kRequestStartServerProcess, StartRequest("Doubler", "Worker", {1})).Long();
  ASSERT_GT(process, 0);

  Fields shortHeader;
  shortHeader.Name("Doubler").Name("W");
  Fields tooMany = StartRequest("Doubler", "W", {});
  // The count was -1, so both of its bytes are replaced. Low byte first it now reads 127, with no
  // parameter behind it.
  tooMany.bytes[72] = 0x7F;  // a parameter count far beyond the bytes that follow
  tooMany.bytes[73] = 0x00;
  Fields longName = StartRequest("Doubler", "W", {});
  // The length byte claims 200 characters in a field of 32 bytes.
  longName.bytes[0] = 200;
  const LangValue one = Long(1);
  // An unknown method is no error: the status is 0 and the process number 0. Data that does not
  // fit its own lengths or counts gets kBadRequestData, as does a local variable's scope; a sound
  // request for a process out of the client's reach gets kRequestRefused.
  struct Case {
    const char* what;
    TestClient* client;
    int16_t code;
    Fields data;
    int16_t status;
    int32_t answer;  // the long of the reply when the status is 0
  } cases[] = {
      {"a method that does not exist starts nothing", &owner, kRequestStartServerProcess,
       StartRequest("Nowhere", "W", {}), 0, 0},
      {"a header shorter than its fields", &owner, kRequestStartServerProcess, shortHeader, kBadRequestData, 0},
      {"more parameters than the bytes hold", &owner, kRequestStartServerProcess, tooMany, kBadRequestData, 0},
      {"a method name longer than its field", &owner, kRequestStartServerProcess, longName, kBadRequestData, 0},
      {"a name longer than its length", &owner, kRequestFindServerProcess, Fields().Put("\x05" "ab", 3), kBadRequestData, 0},
      {"a system process's variables", &owner, kRequestReadProcessVariables,
       VariablesRequest(1, {{"vResult", nullptr}}), kRequestRefused, 0},
      {"a process another station started", &other, kRequestReadProcessVariables,
       VariablesRequest(int16_t(process), {{"vResult", nullptr}}), kRequestRefused, 0},
      {"written by another station", &other, kRequestWriteProcessVariables,
       VariablesRequest(int16_t(process), {{"vGo", &one}}), kRequestRefused, 0},
      {"a local variable of the process", &owner, kRequestReadProcessVariables,
       VariablesRequest(int16_t(process), {{"vResult", nullptr}}, 0), kBadRequestData, 0},
      {"more pairs than the bytes hold", &owner, kRequestReadProcessVariables, Fields().W(int16_t(process)).W(30000),
       kBadRequestData, 0},
  };
  // The cases share two connections, so each refusal must also leave its connection fit for the
  // next request.
  for (Case& c : cases) {
    const Reply r = c.client->Send(c.code, c.data);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(r.Long(), c.answer) << c.what;
    }
  }
  // This write also lets the method out of its loop before the server is stopped.
  EXPECT_EQ(owner.Send(kRequestWriteProcessVariables, VariablesRequest(int16_t(process), {{"vGo", &one}})).status, 0)
      << "its own station's client still reaches it";
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
