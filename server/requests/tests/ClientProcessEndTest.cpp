// The end of a client's language process gives back on the server what the process held there,
// whether it ended by itself or was killed from outside: the records it loaded, its open
// transaction, and, when it had a connection of its own, the server's process serving it. Another
// client then reaches the records, and a new process of the same number starts with nothing.
#include <chrono>

#include "app/connection/ClientDatabaseAccess.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return Fields().Packed(text).bytes; }

// What the process under test does before it ends or waits to be killed.
struct Work {
  bool ownConnection = false;
  bool transaction = false;
  int32_t record = kNoRecordNumber;  // loaded read-write
  bool done = false;
  bool ok = false;
};
Work gWork;
std::string gAddress;

void DoWork() {
  bool ok = true;
  if (gWork.ownConnection) ok = OpenProcessConnection(gAddress.c_str(), "Designer", "") == 0;
  if (ok && gWork.transaction) {
    ok = ClientStartTransaction(false) == 0 && ClientLoadCurrentRecord(kNewRecordMark, 2);
    ClientSetCurrentRecordContents(2, Bytes("in transaction"));
    ok = ok && ClientSaveCurrentRecord(2) == 0;
  }
  if (ok && gWork.record != kNoRecordNumber) ok = ClientLoadCurrentRecord(gWork.record, 1) && !ClientTable(1)->shared.locked;
  gWork.ok = ok;
  gWork.done = true;
}

void WorkAndEnd() { DoWork(); }
void WorkAndWait() {
  DoWork();
  for (;;) YieldToScheduler();
}

bool gSawOwnConnection = true;
int32_t gCurrentSeen = 0;
void Look() {
  gSawOwnConnection = ProcessConnection(CurrentProcessNumber()) != nullptr;
  gCurrentSeen = ClientTable(1)->shared.record;
}

// Passes the scheduler until the condition holds or five seconds went by.
bool PassUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < end) RunSchedulerPass(false);
  return done();
}

class ClientProcessEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    gAddress = server.Address();
    ASSERT_EQ(OpenProcessConnection(gAddress.c_str(), "Designer", ""), 0);
    ASSERT_EQ(other.Open(server), 0);
    ASSERT_EQ(other.Session("other"), 0);
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
    ClientSetCurrentRecordContents(1, Bytes("held"));
    ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
    record = ClientTable(1)->shared.record;
    ClientUnloadCurrentRecord(1);
    InitSchedulerSettings();
  }
  void TearDown() override {
    DisposeSchedulerTables();
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  // The process does its work, then ends by itself or is killed; its number.
  int16_t RunAndEnd(const Work& work, bool killed) {
    gWork = work;
    const int16_t p = NewLanguageProcess(killed ? WorkAndWait : WorkAndEnd, 4, 256 * 1024,
                                         reinterpret_cast<const unsigned char*>("\x04" "Work"));
    if (p <= 0 || !PassUntil([] { return gWork.done; })) return 0;
    if (killed) KillProcess(p);
    else PassUntil([p] { return !ProcessIsAlive(p); });
    return ProcessIsAlive(p) ? 0 : p;
  }
  int16_t ServerConnections() { return other.Send(kRequestClientCount).Word(); }
  TestServer server;
  TestClient other;
  int32_t record = kNoRecordNumber;
};

TEST_F(ClientProcessEnd, TheRecordsAndTheTransactionOfAnEndedProcessAreGivenBack) {
  struct Case {
    const char* what;
    bool ownConnection;
    bool killed;
  };
  const Case cases[] = {
      {"shared connection, ended", false, false},
      {"shared connection, killed", false, true},
      {"own connection, ended", true, false},
      {"own connection, killed", true, true},
  };
  const int16_t connections = ServerConnections();
  for (const Case& c : cases) {
    Work work;
    work.ownConnection = c.ownConnection;
    work.transaction = true;
    work.record = record;
    const int16_t p = RunAndEnd(work, c.killed);
    ASSERT_GT(p, 0) << c.what << (gWork.done ? ": the process did not end" : ": the process did not do its work");
    ASSERT_TRUE(gWork.ok) << c.what;
    // A closed connection's server process gives the lock back once it has seen the close.
    EXPECT_TRUE(PassUntil([&] { return other.Load(1, record).Word(8) == 0; }))
        << c.what << ": another client loads the record with write access";
    other.Send(kRequestUnlockRecord, Fields().L(record).W(1));
    EXPECT_EQ(other.Send(kRequestRecordCount, Fields().W(2)).Long(), 0)
        << c.what << ": the record made in the transaction stayed";
    // The first connection is no longer in a transaction: what it saves is seen at once.
    ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 3));
    ClientSetCurrentRecordContents(3, Bytes("after"));
    ASSERT_EQ(ClientSaveCurrentRecord(3), 0) << c.what;
    ClientUnloadCurrentRecord(3);
    EXPECT_GT(other.Send(kRequestRecordCount, Fields().W(3)).Long(), 0) << c.what << ": the transaction was left open";
    EXPECT_EQ(ProcessConnection(p), nullptr) << c.what << ": the process's own connection stayed open";
    EXPECT_TRUE(PassUntil([&] { return ServerConnections() == connections; }))
        << c.what << ": the server still serves " << ServerConnections() << " connections, " << connections
        << " before";

    gSawOwnConnection = true;
    gCurrentSeen = 0;
    const int16_t next = NewLanguageProcess(Look, 4, 256 * 1024, reinterpret_cast<const unsigned char*>("\x04" "Look"));
    ASSERT_EQ(next, p) << c.what << ": the new process reuses the number";
    ASSERT_TRUE(PassUntil([next] { return !ProcessIsAlive(next); })) << c.what;
    EXPECT_FALSE(gSawOwnConnection) << c.what << ": the new process was given the previous owner's connection";
    EXPECT_EQ(gCurrentSeen, kNoRecordNumber) << c.what << ": the new process sees the previous owner's record";
  }
}

}  // namespace
