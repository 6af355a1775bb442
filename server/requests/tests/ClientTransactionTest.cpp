// Transactions and semaphores of a client's processes on a real server: records made in a
// transaction are seen by others only once it is validated, and a semaphore one client holds keeps
// the others out until it is cleared or its holder's connection ends.
#include "app/connection/ClientDatabaseAccess.h"
#include "language/core/LanguageSemaphores.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ASemaphore.h"

namespace {

// Gives each test a server of its own and two parties on it: this program's process, which works
// through the client functions, and a second client that sends raw requests. What the process does
// is checked through the other's answers, so the tests see what the server shares and not what the
// client remembers.
class ClientTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assertions go in order of need: without a running server there is no address to connect
    // to, and a failed one skips the rest of the setup.
    ASSERT_TRUE(server.started);
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    ASSERT_EQ(other.Open(server), 0);
    ASSERT_EQ(other.Session("other"), 0);
  }
  void TearDown() override {
    // The process's client tables are dropped and the connections closed before the server is told
    // to stop.
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  int32_t CountSeenByOther(int16_t table) { return other.Send(kRequestRecordCount, Fields().W(table)).Long(); }
  // Declared before the other client, so it is destroyed after it.
  TestServer server;
  TestClient other;
};

TEST_F(ClientTransaction, RecordsOfATransactionAppearWhenItIsValidated) {
  struct Case {
    const char* what;
    bool validate;
    int32_t seenAfter;  // by the other client, of the two records made
  };
  // The validated round comes first and leaves two records, so the cancelled round must keep a
  // count of 2 rather than merely stay at 0.
  const Case cases[] = {{"validated", true, 2}, {"cancelled", false, 0}};
  int32_t before = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(ClientStartTransaction(false), 0) << c.what;
    for (const char* contents : {"first", "second"}) {
      // Loading the new-record mark starts a fresh record; it gets a number when it is saved.
      ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
      ClientSetCurrentRecordContents(1, Fields().Packed(contents).bytes);
      ASSERT_EQ(ClientSaveCurrentRecord(1), 0) << c.what;
      // Numbers from 18000000 up belong to records of a transaction still open; validation
      // replaces them with ordinary ones, as checked below.
      EXPECT_GE(ClientTable(1)->shared.record, 18000000) << c.what << ": numbered inside the transaction";
    }
    EXPECT_EQ(CountSeenByOther(1), before) << c.what << ": not seen before the end";
    EXPECT_EQ(c.validate ? ClientValidateTransaction() : ClientCancelTransaction(), 0) << c.what;
    EXPECT_EQ(CountSeenByOther(1), before + c.seenAfter) << c.what;
    // The client's own count must agree with the server's once the transaction has ended.
    EXPECT_EQ(ClientRecordsInTable(1), before + c.seenAfter) << c.what;
    if (c.validate) {
      EXPECT_GE(ClientTable(1)->shared.record, 0) << "the current record took its number";
      EXPECT_LT(ClientTable(1)->shared.record, 18000000);
    } else {
      EXPECT_EQ(ClientTable(1)->shared.record, kNoRecordNumber) << "a cancelled record is no longer current";
    }
    ClientUnloadCurrentRecord(1);
    // Carries the count into the next round: 0, then 2, then still 2 after the cancelled one.
    before += c.seenAfter;
  }
  EXPECT_EQ(ClientValidateTransaction(), 0) << "outside a transaction nothing happens";
  EXPECT_EQ(ClientCancelTransaction(), 0);
}

// The other client's semaphore requests: the 38-byte block.
Fields SemaphoreBlock(const std::string& name, int32_t wait, int16_t mode) {
  // A name field of 32 bytes, a 4-byte wait and a 2-byte mode make the 38. Mode 1 tries to take
  // the semaphore and mode 0 only asks who owns it.
  return Fields().Name(name).L(wait).W(mode);
}

TEST_F(ClientTransaction, ASemaphoreKeepsOtherClientsOutUntilItIsCleared) {
  // The first byte is the length, so the name is the five characters "share" and the final "d" is
  // not part of it. The other client must therefore ask for "share".
  const auto* name = reinterpret_cast<const unsigned char*>("\x05shared");
  // False means the semaphore was free and is now held by the caller; true means somebody else has
  // it.
  ASSERT_FALSE(TestAndSetSemaphore(name, 0));
  EXPECT_FALSE(TestAndSetSemaphore(name, 0)) << "its holder takes it again";
  EXPECT_EQ(other.Send(kRequestSemaphore, SemaphoreBlock("share", 0, 1)).Word(), 1) << "held by another";
  EXPECT_EQ(other.Send(kRequestSemaphore, SemaphoreBlock("share", 10, 1)).Word(), 1) << "after a short wait";
  EXPECT_GT(other.Send(kRequestSemaphore, SemaphoreBlock("share", 0, 0)).Word(), 0) << "its owner";
  EXPECT_GT(other.Send(kRequestSemaphore, Fields().Name("share")).Word(), 0) << "the name alone asks the owner";
  ClearSemaphore(name);
  // Asked before it is taken, to show that the clear left no owner.
  EXPECT_EQ(other.Send(kRequestSemaphore, SemaphoreBlock("share", 0, 0)).Word(), 0) << "cleared";
  EXPECT_EQ(other.Send(kRequestSemaphore, SemaphoreBlock("share", 0, 1)).Word(), 0) << "taken by the other";
  EXPECT_TRUE(TestAndSetSemaphore(name, 0));
  // Ends the connection without clearing the semaphore, so only the server's own cleanup can
  // release it.
  CloseServerConnection(other.connection);
  other.connection.lost = true;
  // A wait of 120 instead of 0 gives the server time to notice the closed connection.
  EXPECT_FALSE(TestAndSetSemaphore(name, 120)) << "given back when its holder's connection ended";
  const auto* local = reinterpret_cast<const unsigned char*>("\x02$l");
  EXPECT_FALSE(TestAndSetSemaphore(local, 0)) << "a local one stays in this program";
  // A new client is needed for the question, since the other's connection has been closed.
  TestClient third;
  ASSERT_EQ(third.Open(server), 0);
  ASSERT_EQ(third.Session("third"), 0);
  EXPECT_EQ(third.Send(kRequestSemaphore, SemaphoreBlock("$l", 0, 0)).Word(), 0) << "the server knows no owner";
  ClearSemaphore(local);
}

TEST_F(ClientTransaction, MalformedTransactionAndSemaphoreRequestsAreRefused) {
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // A name length of 0x28, or 40, does not fit a field of 32 bytes, and modes other than 0 and 1
  // are refused, even 2.
  const Case cases[] = {
      {"start without its flag", kRequestStartTransaction, Fields(), kBadRequestData},
      {"validation without the mark", kRequestValidateTransaction, Fields().L(1), kBadRequestData},
      {"validation cut short", kRequestValidateTransaction, Fields().W(1), kBadRequestData},
      {"a name's length past its field", kRequestSemaphore, Fields().Put("\x28", 1).Put(std::string(31, 'x').data(), 31),
       kBadRequestData},
      {"a name cut short", kRequestSemaphore, Fields().W(1), kBadRequestData},
      {"a mode outside", kRequestSemaphore, SemaphoreBlock("s", 0, 7), kBadRequestData},
      {"a clear through the test request", kRequestSemaphore, SemaphoreBlock("s", 0, 2), kBadRequestData},
      {"a clear cut short", kRequestClearSemaphore, Fields().Name("s").W(0), kBadRequestData},
  };
  for (const Case& c : cases) EXPECT_EQ(other.Send(c.code, c.data).status, c.status) << c.what;
  // The count of 0 also shows that none of the refused requests made a record.
  EXPECT_EQ(other.Send(kRequestRecordCount, Fields().W(1)).Long(), 0) << "the connection still serves";
}

}  // namespace
