// Requests and their replies against a real server: the session rule, the refusing reply, bounded
// fields, and the record and selection requests over the engine.
#include "server/requests/tests/TestServer.h"

namespace {

// Each test gets a server of its own and one client that is connected but has no session yet, so a
// test has to call Session itself before it sends table requests.
// BeforeTheSessionOnlyTheFixedListIsServed depends on that gap.
class RequestTable : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(client.Open(server), 0);
  }
  void TearDown() override { EXPECT_EQ(server.Stop(), 0) << "the server ends cleanly, its data file closed"; }
  // The server is declared before the client, so the client is destroyed first. TearDown runs
  // before either, so Stop meets a client that is still connected.
  TestServer server;
  TestClient client;
};

TEST_F(RequestTable, BeforeTheSessionOnlyTheFixedListIsServed) {
  struct Case {
    int16_t code;
    Fields data;
    int16_t status;
    // Whether the reply is present is checked apart from its status: the poll succeeds with status
    // 0 and yet brings no reply.
    bool reply;
  };
  const Case cases[] = {
      {kRequestSelectAll, Fields().W(1), kRequestRefused, false},
      {kRequestRecordCount, Fields().W(1), kRequestRefused, false},
      {kRequestSaveNewRecord, Fields().W(1).Packed("x"), kRequestRefused, false},
      {kRequestServerClock, Fields(), 0, true},
      {kRequestPoll, Fields(), 0, false},
      {kRequestSessionUser, Fields().Name("st"), kBadRequestData, false},
  };
  // The rows must run before the Session call below. None of the refusals may end the connection,
  // since the same client then opens its session on it. The last row is a session block that stops
  // after its name, and it must not open a session either.
  for (const Case& c : cases) {
    const Reply r = client.Send(c.code, c.data);
    EXPECT_EQ(r.status, c.status) << "request " << c.code;
    EXPECT_EQ(r.present, c.reply) << "request " << c.code;
  }
  EXPECT_EQ(client.Session("Designer"), 0);
  EXPECT_EQ(client.Send(kRequestSelectAll, Fields().W(1)).status, 0) << "served once the session is open";
}

TEST_F(RequestTable, EveryRequestGetsItsReply) {
  ASSERT_EQ(client.Session("Designer"), 0);
  // Record numbers start at 0 in each table, so gamma in table 2 is number 0 again.
  const int32_t first = client.Create(1, "alpha");
  const int32_t second = client.Create(1, "beta");
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  ASSERT_EQ(client.Create(2, "gamma"), 0);
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
    std::vector<uint8_t> reply;  // checked when not empty
    // Checked for every row, also where no bytes are listed, so a refused request has to come back
    // without data.
    size_t replySize;
  };
  // Builds the expected bytes with the same Fields writer that builds the requests, so both have
  // one layout: longs({0, 1}) gives 8 bytes.
  auto longs = [](std::initializer_list<int32_t> values) {
    Fields f;
    for (int32_t v : values) f.L(v);
    return f.bytes;
  };
  // The rows share the selection of table 1 and work only in this order. It goes from {0, 1} after
  // all records to {1} after one record, {1, 0} after the append, {1, 1} after position 1 is set,
  // and {1} after the reduction. The refused rows leave it as it was. A row put in between that
  // changes the selection changes what the later rows and the selection info below must expect.
  const Case cases[] = {
      {"count of table 1", kRequestRecordCount, Fields().W(1), 0, longs({2}), 4},
      {"count of table 3", kRequestRecordCount, Fields().W(3), 0, longs({0}), 4},
      {"count of a table outside", kRequestRecordCount, Fields().W(9), kBadTable, {}, 0},
      {"count of table 0", kRequestRecordCount, Fields().W(0), kBadTable, {}, 0},
      {"count without its table", kRequestRecordCount, Fields(), kBadRequestData, {}, 0},
      {"all records", kRequestSelectAll, Fields().W(1), 0, longs({2}), 4},
      {"their page", kRequestSelectionPage, Fields().W(1).L(0), 0, longs({0, 1}), 8},
      {"the page from 1", kRequestSelectionPage, Fields().W(1).L(1), 0, longs({1}), 4},
      {"a page past the end", kRequestSelectionPage, Fields().W(1).L(5), 0, {}, 0},
      {"a negative page", kRequestSelectionPage, Fields().W(1).L(-64), kBadRequestData, {}, 0},
      {"one record", kRequestSelectOne, Fields().W(1).L(1), 0, {}, 0},
      {"its page", kRequestSelectionPage, Fields().W(1).L(0), 0, longs({1}), 4},
      {"append", kRequestAppendToSelection, Fields().L(0).W(1), 0, {}, 0},
      {"page after append", kRequestSelectionPage, Fields().W(1).L(0), 0, longs({1, 0}), 8},
      {"number at a position", kRequestSetSelectionRecord, Fields().W(1).L(1).L(1), 0, {}, 0},
      {"position outside", kRequestSetSelectionRecord, Fields().W(1).L(2).L(1), kBadRequestData, {}, 0},
      {"page after the change", kRequestSelectionPage, Fields().W(1).L(0), 0, longs({1, 1}), 8},
      {"first one only", kRequestReduceSelection, Fields().L(1).W(1), 0, {}, 0},
      {"size beyond the records", kRequestSetSelectionSize, Fields().W(1).L(100000000), kBadRequestData, {}, 0},
      {"lock holder of a free record", kRequestLockHolder, Fields().L(1).W(1), 0, {0xFF, 0xFF}, 2},
      {"a record out of range", kRequestLoadRecord, Fields().W(1).L(-5).W(0), kBadRequestData, {}, 0},
      {"a code without a handler", 198, Fields().L(1), kRequestRefused, {}, 0},
      {"a code outside the range", 250, Fields(), kBadRequestData, {}, 0},
  };
  for (const Case& c : cases) {
    const Reply r = client.Send(c.code, c.data);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.data.size(), c.replySize) << c.what;
    if (!c.reply.empty()) EXPECT_EQ(r.data, c.reply) << c.what;
  }
  // Table -1 asks for all tables. An entry takes 14 bytes: the table as a word at 0, its record
  // count as a long at 2 and its selection size as a long at 6. Table 2 therefore starts at 14
  // with its count at 16, and the closing zero word is at 3 * 14 = 42, which makes 44 bytes. Table
  // 1 still has the one selected record the rows above left.
  const Reply info = client.Send(kRequestSelectionInfo, Fields().W(-1));
  ASSERT_EQ(info.data.size(), 3u * 14 + 2) << "one record per table, ended by table 0";
  EXPECT_EQ(info.Word(0), 1);
  EXPECT_EQ(info.Long(2), 2) << "records of table 1";
  EXPECT_EQ(info.Long(6), 1) << "its selection";
  EXPECT_EQ(info.Word(14), 2);
  EXPECT_EQ(info.Long(16), 1);
  EXPECT_EQ(info.Word(42), 0);
}

TEST_F(RequestTable, ARecordIsCreatedLoadedChangedAndDeleted) {
  ASSERT_EQ(client.Session("Designer"), 0);
  const int32_t n = client.Create(2, "first contents");
  ASSERT_GE(n, 0);
  Reply loaded = client.Load(2, n);
  ASSERT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.Long(0), n);
  EXPECT_EQ(loaded.Word(8), 0) << "not locked elsewhere";
  EXPECT_EQ(loaded.Contents(), "first contents");
  // The contents grow from 14 to 23 bytes, and the record must keep its number.
  EXPECT_EQ(client.Send(kRequestSaveRecord, Fields().W(2).L(n).Packed("second, longer contents")).status, 0);
  EXPECT_EQ(client.Load(2, n).Contents(), "second, longer contents");
  // Deleting takes the record before the table, while loading and saving take the table first.
  // Swapped fields would be read as another record and table.
  EXPECT_EQ(client.Send(kRequestDeleteRecord, Fields().L(n).W(2)).status, 0);
  EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(2)).Long(), 0);
  const Reply gone = client.Load(2, n);
  EXPECT_NE(gone.status, 0) << "a deleted record does not load";
  EXPECT_FALSE(gone.present);
}

TEST_F(RequestTable, ATableMadeReadOnlyForTheProcessLoadsWithoutLocks) {
  ASSERT_EQ(client.Session("Designer"), 0);
  const int32_t n = client.Create(1, "kept");
  ASSERT_GE(n, 0);
  // The new record is unlocked first, so that the lock state in each row comes from that row's own
  // load.
  ASSERT_EQ(client.Send(kRequestUnlockRecord, Fields().L(n).W(1)).status, 0);
  struct Case {
    int16_t code;
    int16_t table;
    int16_t status;
    int16_t lockedElsewhere;  // of the load that follows
    int16_t save;
  };
  // Each read-only row is undone by the read-write row after it, first for table 1 alone and then
  // with -1, which reaches table 1 too. The last row names a table that does not exist: it is
  // refused and must leave table 1 writable, so its load and save succeed.
  const Case cases[] = {
      {kRequestTableReadOnly, 1, 0, 1, kRecordLockedElsewhere},
      {kRequestTableReadWrite, 1, 0, 0, 0},
      {kRequestTableReadOnly, -1, 0, 1, kRecordLockedElsewhere},
      {kRequestTableReadWrite, -1, 0, 0, 0},
      {kRequestTableReadOnly, 9, kBadTable, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client.Send(c.code, Fields().W(c.table)).status, c.status) << c.code << " " << c.table;
    const Reply loaded = client.Load(1, n);
    // The word at 8 is 1 here although no other client exists. It tells that this client may not
    // write the record, not that somebody else holds it.
    EXPECT_EQ(loaded.Word(8), c.lockedElsewhere) << c.code << " " << c.table;
    EXPECT_EQ(client.Send(kRequestSaveRecord, Fields().W(1).L(n).Packed("changed")).status, c.save)
        << c.code << " " << c.table;
    // Gives back the lock of a read-write row before the next row starts. After a read-only load
    // there is no lock to give back, and the request still answers 0.
    EXPECT_EQ(client.Send(kRequestUnlockRecord, Fields().L(n).W(1)).status, 0);
  }
  // The table is writable again by now, so the 1 comes from the load's own read-only argument. The
  // lock holder -1 means that nobody holds the record.
  const Reply asked = client.Load(1, n, true);
  EXPECT_EQ(asked.Word(8), 1) << "a load asked read-only";
  EXPECT_EQ(asked.Contents(), "changed");
  EXPECT_EQ(client.Send(kRequestLockHolder, Fields().L(n).W(1)).Word(), -1) << "takes no lock";
}

TEST_F(RequestTable, AnOversizedRequestEndsTheConnectionBeforeAnythingIsAllocated) {
  ASSERT_EQ(client.Session("Designer"), 0);
  // A head announcing more than the bound, written on the connection as a hostile client would.
  uint8_t head[kHeadBytes];
  // One byte over the bound is the smallest length that must be refused. No body follows, so the
  // server has to decide from the head alone.
  WriteHead(head, {kRequestSaveNewRecord, kMaxRequestBytes + 1}, false);
  // Head and reply go over the connection directly, because client.Send would build a request of
  // its own with a matching length.
  ASSERT_EQ(NetSendBytes(1, client.connection.connection, head, kHeadBytes), 0);
  uint8_t reply[kHeadBytes];
  ASSERT_EQ(NetReceiveBytes(1, client.connection.connection, reply, kHeadBytes), 0);
  const WireHead h = ReadHead(reply, false);
  EXPECT_EQ(h.word, kRequestTooLong);
  EXPECT_EQ(h.length, kRefusedReplyLength);
  uint8_t more = 0;
  // The receive has to fail. A byte arriving here would mean that the server went on talking after
  // its refusal.
  EXPECT_NE(NetReceiveBytes(1, client.connection.connection, &more, 1), 0) << "the server closed the connection";
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  EXPECT_EQ(other.Session("Designer"), 0) << "and serves the others";
}

}  // namespace

// The sequence number moves once per record: asked twice it stays, a saved new record lets the next
// ask move it again (each save of a record that did not ask moves it too).
TEST_F(RequestTable, TheSequenceNumberIsTakenOncePerRecordAndTheSegmentStateIsOneByte) {
  ASSERT_EQ(client.Session("Designer"), 0);
  // Two records are saved before anything is asked, which is why the first row below expects 2.
  ASSERT_EQ(client.Create(1, "alpha"), 0);
  ASSERT_EQ(client.Create(1, "beta"), 1);
  struct Case {
    const char* what;
    Fields data;
    int16_t status;
    int32_t last;  // the reply's number when the status is 0 and the reply has one
    size_t replySize;
  };
  // The size is asserted before the number is read, so Long never reads from a shorter reply. A
  // failed ASSERT leaves only this function, and the test goes on with the next case.
  const auto ask = [&](const Case& c) {
    const Reply r = client.Send(kRequestSequenceNumber, c.data);
    EXPECT_EQ(r.status, c.status) << c.what;
    ASSERT_EQ(r.data.size(), c.replySize) << c.what;
    if (c.replySize == 4) EXPECT_EQ(r.Long(), c.last) << c.what;
  };
  // Each table has its own number: table 2 answers 0 while table 1 is at 2. A negative table
  // prepares a new record and gets no number back, and its positive counterpart is what has to
  // exist, so -9 is refused like 9. -32768 has no positive counterpart in 16 bits and must be
  // refused as well.
  const Case before[] = {
      {"after two saved records", Fields().W(1), 0, 2, 4},
      {"asked again for the same record", Fields().W(1), 0, 2, 4},
      {"another table", Fields().W(2), 0, 0, 4},
      {"a table outside", Fields().W(9), kBadTable, 0, 0},
      {"table 0", Fields().W(0), kBadTable, 0, 0},
      {"without its table", Fields(), kBadRequestData, 0, 0},
      {"a new record prepared", Fields().W(-1), 0, 0, 0},
      {"a new record of a table outside", Fields().W(-9), kBadTable, 0, 0},
      {"the lowest table number", Fields().W(-32768), kBadTable, 0, 0},
  };
  for (const Case& c : before) ask(c);
  // The record's number is 2, counted from 0, while the sequence number moves from 2 to 3 and
  // stays there when asked again.
  ASSERT_EQ(client.Create(1, "gamma"), 2);
  ask({"after the new record was saved", Fields().W(1), 0, 3, 4});
  ask({"and again", Fields().W(1), 0, 3, 4});
  const Reply segments = client.Send(kRequestDataSegmentProblem, Fields());
  EXPECT_EQ(segments.status, 0);
  EXPECT_EQ(segments.data, std::vector<uint8_t>{0}) << "no segment flagged";
}
