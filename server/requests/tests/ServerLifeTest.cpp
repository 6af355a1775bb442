// The life of a server with many clients: concurrent clients each with every result checked, a
// client killed in the middle of a request, a server stopped under its clients, two clients and one
// record's lock, the session's user and its rights, notices, the session key, the request log.
#include <sys/syscall.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "server/engine/EngineSecurityServices.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/tests/TestServer.h"
#include "tests/ForkedServer.h"

namespace {

// Runs body in a child process of its own; answers its exit status.
template <typename Body>
pid_t Fork(Body body) {
  // Started through the helper and not with a bare fork, so that a child does not outlive a test
  // process that ends early.
  const pid_t pid = ForkEndingWithTest();
  // _exit leaves without running the exit handlers and static destructors that the child inherited
  // from the test program.
  if (pid == 0) _exit(body());
  // The parent gets the child's process number here, and Wait turns it into the exit status.
  return pid;
}

// Waits for a child and reaps it. A child ended by a signal answers 128 plus the signal, so
// SIGKILL gives 128 + 9 = 137, apart from the small exit codes that the bodies return.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether the process ends within the time: a process descriptor turns readable when it does.
bool EndsWithin(pid_t pid, int milliseconds) {
  // waitpid works only for direct children, and the server asked about here was started by another
  // process. A process that is already gone gives ESRCH, which counts as ended; any other error
  // counts as not ended.
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  // Only 1 means that the process ended: poll answers 0 when the time runs out and -1 on an error.
  const bool ended = poll(&p, 1, milliseconds) == 1;
  close(fd);
  return ended;
}

// A test process that ends without stopping its server (a failed assertion, a crash, a timeout)
// takes the server with it.
TEST(ServerLife, AServerForkedByATestEndsWithTheTestsProcess) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(report[0]);
    auto* server = new TestServer;  // never stopped: the process ends under it
    const pid_t pid = server->started ? server->pid : -1;
    // The process number goes through the pipe because the parent has no other way to learn it. If
    // the server did not start, -1 is sent and the parent's check for a positive number fails.
    _exit(write(report[1], &pid, sizeof pid) == sizeof pid ? 0 : 1);
  }
  // The parent closes its own write end, so that the read below ends with nothing if the child
  // dies before it reports, instead of waiting for ever.
  close(report[1]);
  pid_t server = -1;
  const bool reported = read(report[0], &server, sizeof server) == sizeof server;
  close(report[0]);
  EXPECT_EQ(Wait(test), 0);
  ASSERT_TRUE(reported && server > 0) << "the test process started its server";
  const bool ended = EndsWithin(server, 20000);
  // A server that did outlive its starter is killed here, so that a failing run leaves no process
  // behind.
  if (!ended) kill(server, SIGKILL);
  EXPECT_TRUE(ended) << "the server " << server << " outlived the process that started it";
}

TEST(ServerLife, FiftyClientsEachDoAThousandRequestsWithEveryResultChecked) {
  TestServer server;
  ASSERT_TRUE(server.started);
  constexpr int kClients = 50, kRounds = 250;  // four requests a round
  std::vector<pid_t> children;
  for (int c = 0; c < kClients; ++c) {
    // The clients are processes, so a failed expectation inside one would be recorded only in that
    // process's memory. Results therefore come back as exit statuses, with details on stderr.
    children.push_back(Fork([&server, c] {
      TestClient client;
      if (const int16_t r = client.Open(server); r != 0) {
        std::fprintf(stderr, "client %d: the connection failed with %d\n", c, r);
        return 10;
      }
      if (client.Session("user" + std::to_string(c)) != 0) return 11;
      // With more clients than tables, several clients create records in the same table at once.
      // Contents that name client and round show whether one got another's record.
      const int16_t table = int16_t(1 + c % TestServer::kTables);
      int wrong = 0;
      for (int i = 0; i < kRounds; ++i) {
        const std::string contents = "client " + std::to_string(c) + " record " + std::to_string(i);
        const int32_t n = client.Create(table, contents);
        if (n < 0) {
          std::fprintf(stderr, "client %d: a record was not made (%d)\n", c, n);
          ++wrong;
          // Without a record number the other three requests of the round make no sense, so the
          // round counts as one wrong result.
          continue;
        }
        const Reply loaded = client.Load(table, n);
        if (loaded.status != 0 || loaded.Long(0) != n || loaded.Contents() != contents) ++wrong;
        if (client.Send(kRequestUnlockRecord, Fields().L(n).W(table)).status != 0) ++wrong;
        const Reply holder = client.Send(kRequestLockHolder, Fields().L(n).W(table));
        // -1 means no holder: the unlock just before must have taken effect by the time of the
        // next request.
        if (holder.status != 0 || holder.Word() != -1) ++wrong;
      }
      // An exit status keeps only 8 bits, so 256 wrong results would look like 0. A round can add
      // up to three, 750 in all, hence the cap at 100.
      return wrong > 100 ? 100 : wrong;
    }));
  }
  std::string outcomes;
  int failed = 0;
  // Every child is waited for before anything is judged, so none is still creating records when
  // the total is taken below.
  for (pid_t child : children) {
    const int status = Wait(child);
    failed += status != 0;
    outcomes += std::to_string(status) + " ";
  }
  EXPECT_EQ(failed, 0) << "clients with a wrong result; their exit statuses (10: no session, 100: every result "
                          "wrong, else the count of wrong ones): "
                       << outcomes;
  TestClient check;
  ASSERT_EQ(check.Open(server), 0);
  ASSERT_EQ(check.Session("checker"), 0);
  int32_t total = 0;
  for (int16_t t = 1; t <= TestServer::kTables; ++t) total += check.Send(kRequestRecordCount, Fields().W(t)).Long();
  // 50 clients with 250 records each make 12500 over all tables. A lost or doubled record shows
  // here even if every client was content.
  EXPECT_EQ(total, kClients * kRounds) << "every record created is there";
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, AClientKilledInTheMiddleOfARequestLeavesNoLockBehind) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  const int32_t n = other.Create(1, "shared");
  ASSERT_GE(n, 0);
  // The creator gives up its lock first, otherwise the victim's load would find the record locked
  // elsewhere and end with 2.
  ASSERT_EQ(other.Send(kRequestUnlockRecord, Fields().L(n).W(1)).status, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t victim = Fork([&] {
    TestClient client;
    if (client.Open(server) != 0 || client.Session("victim") != 0) return 1;
    if (client.Load(1, n).Word(8) != 0) return 2;  // it holds the lock
    // Half a request: the head promises more than is ever sent.
    uint8_t head[kHeadBytes];
    // The head promises 1000 bytes and only three follow, so the server is still waiting for the
    // rest of the request when the client dies.
    WriteHead(head, {kRequestSaveRecord, 1000}, false);
    NetSendBytes(1, client.connection.connection, head, kHeadBytes);
    NetSendBytes(1, client.connection.connection, "abc", 3);
    const char byte = 'k';
    // The byte tells the parent that the lock is held and the half request is sent. The parent's
    // read blocks until then, so the checks cannot run too early.
    if (write(ready[1], &byte, 1) != 1) return 3;
    // Keeps the victim alive with its lock until the parent kills it, so the return below is not
    // reached.
    pause();
    return 0;
  });
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  const Reply held = other.Load(1, n);
  EXPECT_EQ(held.Word(8), 1) << "locked elsewhere while the victim lives";
  // Refused now, while the same save is accepted after the victim's end, so the lock is what makes
  // the difference.
  EXPECT_EQ(other.Send(kRequestSaveRecord, Fields().W(1).L(n).Packed("taken")).status, kRecordLockedElsewhere);
  EXPECT_GT(other.Send(kRequestLockHolder, Fields().L(n).W(1)).Word(), 0);
  kill(victim, SIGKILL);
  EXPECT_EQ(Wait(victim), 128 + SIGKILL);
  int16_t holder = 0;
  // The lock is freed some time after the kill, so the holder is asked up to 200 times with 10 ms
  // between, about two seconds, before the test gives up.
  for (int i = 0; i < 200; ++i) {
    holder = other.Send(kRequestLockHolder, Fields().L(n).W(1)).Word();
    if (holder == -1) break;
    usleep(10000);
  }
  EXPECT_EQ(holder, -1) << "the server ended the victim's process and released its lock";
  // This load takes the lock for the surviving client, and the save that follows needs it.
  const Reply loaded = other.Load(1, n);
  EXPECT_EQ(loaded.Word(8), 0) << "the record is the other client's now";
  EXPECT_EQ(other.Send(kRequestSaveRecord, Fields().W(1).L(n).Packed("taken")).status, 0);
  EXPECT_EQ(other.Load(1, n).Contents(), "taken");
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, ClientsOfAStoppedServerGetTheLostConnectionError) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TestClient a, b;
  ASSERT_EQ(a.Open(server), 0);
  ASSERT_EQ(b.Open(server), 0);
  ASSERT_EQ(a.Session("a"), 0);
  ASSERT_EQ(b.Session("b"), 0);
  // Stop must succeed although both clients are still connected with open sessions.
  EXPECT_EQ(server.Stop(), 0) << "the server ends its client processes and stops";
  for (TestClient* c : {&a, &b}) {
    const Reply r = c->Send(kRequestRecordCount, Fields().W(1));
    EXPECT_EQ(r.status, kConnectionFailed);
    EXPECT_FALSE(r.present);
    EXPECT_TRUE(c->connection.lost);
    // A second request must fail the same way and not wait for a server that is gone.
    EXPECT_EQ(c->Send(kRequestServerClock).status, kConnectionFailed) << "and it stays lost";
  }
}

// Users whose name begins with "guest" may read but not change table 2; "nobody" does not get in.
int16_t CheckUser(const std::string& name, const std::string& password, int16_t* user) {
  // A refusal returns before the user is set, so the caller's value stays untouched. Otherwise a
  // name that starts with guest, such as guest1, becomes user 5, which IsGuest looks for, and any
  // other name becomes user 2.
  if (name == "nobody" || (name == "admin" && password != "secret")) return kSessionRefused;
  *user = name.rfind("guest", 0) == 0 ? 5 : 2;
  return 0;
}
bool IsGuest() {
  const ServerProcessRecord* p = CurrentServerProcess();
  // Without a current process the answer is yes, so code that runs outside a session gets the
  // lesser rights.
  return !p || p->user == 5;
}
bool Changes(int16_t table) { return table != 2 || !IsGuest(); }
bool Everything(int16_t) { return true; }
bool NeverReadOnly(int16_t) { return false; }
int16_t OwnerGroup() { return 1; }
// The third connection is refused.
int32_t RefuseTheThird(int32_t, int32_t, int32_t) {
  // The count lives as long as the server's process. The comparison is with exactly 3, so the
  // fourth connection is let in again.
  static int opened = 0;
  return ++opened == 3 ? 1 : 0;
}
void NoClosingMethod(int32_t, int32_t, int32_t) {}

// Runs as the settings' preparation, so that the rights are installed in the server. Creating,
// modifying and deleting share one rule, while the tables stay available and writable, so a
// guest's refusal on table 2 comes from Changes alone.
void InstallGroups() {
  InstallHook<EngineSecurityServices>({
      .mayCreateRecords = Changes,
      .mayModifyRecords = Changes,
      .mayDeleteRecords = Changes,
      .tableAvailable = Everything,
      .tableReadOnly = NeverReadOnly,
      .ownerGroup = OwnerGroup,
  });
}

TEST(ServerLife, TheServerChecksTheRightsOfTheSessionsUserItself) {
  // Static, because the settings keep only its address.
  static ServerSessionServices users{
      .checkSessionUser = CheckUser,
      .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
      .connectionClosed = NoClosingMethod,
  };
  TestServerSettings settings;
  settings.session = &users;
  settings.prepare = InstallGroups;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  struct Case {
    const char* user;
    const char* password;
    int16_t session;
  };
  const Case sessions[] = {{"nobody", "", kSessionRefused}, {"admin", "wrong", kSessionRefused}, {"admin", "secret", 0},
                           {"guest1", "", 0}};
  for (const Case& c : sessions) {
    TestClient client;
    ASSERT_EQ(client.Open(server), 0);
    EXPECT_EQ(client.Session(c.user, c.password), c.session) << c.user;
    // A refused session leaves the connection open but without a session, so table requests are
    // still turned away.
    if (c.session != 0) EXPECT_EQ(client.Send(kRequestSelectAll, Fields().W(1)).status, kRequestRefused) << c.user;
  }
  TestClient admin, guest;
  ASSERT_EQ(admin.Open(server), 0);
  ASSERT_EQ(guest.Open(server), 0);
  ASSERT_EQ(admin.Session("admin", "secret"), 0);
  ASSERT_EQ(guest.Session("guest2"), 0);
  const int32_t n = admin.Create(2, "admin's");
  ASSERT_GE(n, 0);
  // Unlocked so that the guest's refusals can come only from its rights: a held record would
  // answer kRecordLockedElsewhere to a save.
  ASSERT_EQ(admin.Send(kRequestUnlockRecord, Fields().L(n).W(2)).status, 0);
  struct Right {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // The first four rows change table 2 and are refused. The last two show the limits of the rule:
  // the guest may read table 2 and may create records in table 1.
  const Right rights[] = {
      {"create in table 2", kRequestSaveNewRecord, Fields().W(2).Packed("x"), -9991},
      {"modify in table 2", kRequestSaveRecord, Fields().W(2).L(n).Packed("x"), -9991},
      {"delete in table 2", kRequestDeleteRecord, Fields().L(n).W(2), -9991},
      {"delete the selection of table 2", kRequestDeleteSelection, Fields().W(2), -9991},
      {"read table 2", kRequestLoadRecord, Fields().W(2).L(n).W(1), 0},
      {"create in table 1", kRequestSaveNewRecord, Fields().W(1).Packed("x"), 0},
  };
  for (const Right& r : rights) EXPECT_EQ(guest.Send(r.code, r.data).status, r.status) << "the guest may not " << r.what;
  EXPECT_EQ(admin.Load(2, n).Contents(), "admin's") << "nothing the guest sent changed it";
  // A forged session block naming another user changes nothing of the process's rights once refused.
  EXPECT_EQ(guest.Session("admin", "guess"), kSessionRefused);
  // The guest's earlier session goes on with user 5 after the refused change of user, so table 2
  // stays closed to it.
  EXPECT_EQ(guest.Send(kRequestSaveRecord, Fields().W(2).L(n).Packed("x")).status, -9991);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, TheConnectionMethodRefusesAClientWithItsGreeting) {
  static ServerSessionServices refusing{
      .checkSessionUser = CheckUser,
      .connectionOpened = RefuseTheThird,
      .connectionClosed = NoClosingMethod,
  };
  TestServerSettings settings;
  settings.session = &refusing;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  const int16_t expected[] = {0, 0, kGreetingRefusedByMethod, 0};
  // The clients are kept until the end of the test, so the earlier connections are still open
  // while the later ones are made, and the third can be looked at afterwards.
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int16_t greeting : expected) {
    clients.push_back(std::make_unique<TestClient>());
    EXPECT_EQ(clients.back()->Open(server), greeting) << "connection " << clients.size();
  }
  EXPECT_TRUE(clients[2]->connection.lost);
  EXPECT_EQ(clients[3]->Session("fourth"), 0) << "the server serves the next one";
  EXPECT_EQ(server.Stop(), 0);
}

// Handlers of codes no request uses: one that never replies, one that replies twice in a row
// (an interim notice first).
constexpr int16_t kSilentCode = 61;
constexpr int16_t kNoticeCode = 62;
void Silent(const uint8_t*, int32_t) {}
void WithNotice(const uint8_t*, int32_t) {
  // The notice is queued before the reply word is written, and the client must take it in on its
  // way to the reply.
  CurrentServerProcess()->notices.Add(kReplyShutDownNotice, {0, 0, 0, 7});
  ServerReplyWord(99);
}
// Runs in the server as the settings' preparation; handlers set in the test's own process would
// not be the ones that serve the requests.
void InstallTestHandlers() {
  SetServerRequestHandler(kSilentCode, Silent);
  SetServerRequestHandler(kNoticeCode, WithNotice);
}

TEST(ServerLife, AHandlerThatDoesNotReplyStillAnswersItsClient) {
  TestServerSettings settings;
  settings.prepare = InstallTestHandlers;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  // The handler returns without replying, and the client must still get an answer, or it would
  // wait for one. It sees status 0 with no reply present.
  const Reply silent = client.Send(kSilentCode, Fields().L(1));
  EXPECT_EQ(silent.status, 0) << "the reply it owed went out empty";
  EXPECT_FALSE(silent.present);
  // The received notices are shared by the whole test process, so they are cleared before the
  // request that should bring one.
  ReceivedServerNotices() = {};
  const Reply noticed = client.Send(kNoticeCode);
  EXPECT_EQ(noticed.Word(), 99);
  EXPECT_TRUE(ReceivedServerNotices().shutDownAnnounced) << "the notice came before the reply";
  // If the notice had been taken for the reply, every later reply would be read one step late, and
  // this request would show it.
  EXPECT_EQ(client.Send(kRequestServerClock).status, 0) << "and the connection goes on in step";
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, DesignNoticesReachEveryOtherClientBeforeItsNextReply) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TestClient a, b;
  ASSERT_EQ(a.Open(server), 0);
  ASSERT_EQ(b.Open(server), 0);
  ASSERT_EQ(a.Session("a"), 0);
  ASSERT_EQ(b.Session("b"), 0);
  ReceivedServerNotices() = {};
  Fields notice;
  notice.W(3).Bytes(std::string(48, 'n'));
  EXPECT_EQ(a.Send(kRequestDesignNotice, notice).status, 0);
  // Both clients live in this process and fill the same record of notices. This check therefore
  // has to come before the other client's poll, which brings the notice in.
  EXPECT_TRUE(ReceivedServerNotices().design.empty()) << "the sender does not get its own";
  EXPECT_EQ(b.Send(kRequestPoll).status, 0);
  EXPECT_EQ(ReceivedServerNotices().design, notice.bytes) << "the other client got it with its reply";
  // A notice is a word and 48 bytes here, 50 in all; the word alone is refused.
  EXPECT_EQ(a.Send(kRequestDesignNotice, Fields().W(3)).status, kBadRequestData);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, AnEncryptedConnectionCarriesTheSameRequests) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TestClient client;
  ASSERT_EQ(client.Open(server, true), 0);
  EXPECT_NE(client.connection.sessionKey, 0u);
  ASSERT_EQ(client.Session("Designer"), 0);
  // The lengths 1, 11 and 4099 are all odd, so none of the contents fills whole groups of two or
  // four bytes, and the last one is also longer than 4096.
  for (const std::string contents : {std::string("a"), std::string("odd length!"), std::string(4099, 'z')}) {
    const int32_t n = client.Create(1, contents);
    ASSERT_GE(n, 0);
    EXPECT_EQ(client.Load(1, n).Contents(), contents);
  }
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ServerLife, TheRequestLogHasALinePerRequest) {
  for (int32_t mode : {1, 2}) {
    TestServerSettings settings;
    settings.logMode = mode;
    TestServer server(settings);
    ASSERT_TRUE(server.started);
    {
      TestClient client;
      ASSERT_EQ(client.Open(server), 0);
      ASSERT_EQ(client.Session("logged"), 0);
      ASSERT_EQ(client.Create(1, "x"), 0);
      ASSERT_EQ(client.Send(kRequestRecordCount, Fields().W(7)).status, kBadTable);
    }
    // The client is gone and the server has ended before the log is opened, so no line is still to
    // be written.
    ASSERT_EQ(server.Stop(), 0);
    std::ifstream log(server.LogPath() + "/Q9RequestsLog_1.txt");
    ASSERT_TRUE(log.good()) << "mode " << mode;
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(log, line);) {
      std::vector<std::string> fields;
      std::stringstream in(line);
      for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
      lines.push_back(fields);
    }
    // Three requests can leave a line: the session (196), the new record (3) and the failed count
    // (18). Mode 1 leaves out the failed one, so it has two lines of 8 fields. Mode 2 has three
    // lines with a ninth field for the status, which is read only in that mode.
    const size_t expected = mode == 1 ? 2 : 3;
    ASSERT_EQ(lines.size(), expected) << "mode " << mode << ": the failed count is logged in mode 2 only";
    const char* codes[] = {"196", "3", "18"};
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].size(), mode == 1 ? 8u : 9u);
      EXPECT_EQ(lines[i][3], "127.0.0.1");
      EXPECT_EQ(lines[i][4], codes[i]);
      EXPECT_EQ(lines[i][2], "1") << "the user the session bound to the process";
    }
    // 6 + 2 + 9 = 17, so the column counts the head as well as the data.
    EXPECT_EQ(lines[1][5], "17") << "bytes in of request 3: the head's 6, the table's 2, the packed record's 9";
    if (mode == 2) EXPECT_EQ(lines[2][8], std::to_string(kBadTable));
  }
}

}  // namespace
