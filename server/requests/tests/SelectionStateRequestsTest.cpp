// Requests and their replies against a real server: a position removed from the selection, the
// record count after arrays, a set's records deleted, the lists of sets and named selections, the
// automatic relation switches, a table's state released, and a stacked record's lock kept while
// another client tries to take the record.
#include <cstring>
#include <tuple>

#include "server/requests/tests/GuestRights.h"
#include "server/requests/tests/TestServer.h"

namespace {

// The status expected when the session's user may not reach the table that a request names.
constexpr int16_t kTableNotReached = -9991;

// Reads the selection of the table from position 0 and gives the record numbers in selection
// order, four bytes each. An empty selection skips the copy, as the vector then has no storage to
// copy into.
std::vector<int32_t> Page(TestClient& client, int16_t table) {
  const Reply page = client.Send(kRequestSelectionPage, Fields().W(table).L(0));
  std::vector<int32_t> records(page.data.size() / 4);
  if (!records.empty()) std::memcpy(records.data(), page.data.data(), records.size() * 4);
  return records;
}

// A set's bits for the records, then the bit count and the table, as request 39 carries them.
Fields SetOf(std::initializer_list<int32_t> records, int32_t bits, int16_t table) {
  // Rounds up to whole bytes: 6 bits take one byte, 9 take two. The records must lie below that
  // rounded size, because the next line writes without a check.
  std::vector<uint8_t> bytes(size_t((bits + 7) / 8), 0);
  // Record r is bit r % 8 of byte r / 8, counted from the lowest bit: {2, 4, 5} gives 4 + 16 + 32
  // = 0x34.
  for (int32_t r : records) bytes[size_t(r / 8)] |= uint8_t(1 << (r % 8));
  // The bits vary in length, so the count and the table follow them as a tail of fixed size.
  return Fields().Put(bytes.data(), bytes.size()).L(bits).W(table);
}

Fields Name(const std::string& text) { return Fields().Name(text, kSelectionNameBytes); }

// The (name, table, count) entries of a list reply, up to the empty name.
std::vector<std::tuple<std::string, int16_t, int32_t>> Entries(const Reply& r) {
  std::vector<std::tuple<std::string, int16_t, int32_t>> out;
  for (size_t at = 0; at < r.data.size() && r.data[at] != 0;) {
    // An entry is a length byte, the name, the table as a word and the count as a long, 1 + n + 6
    // bytes in all. For "all" at 0, n is 3, the table is at 4, the count at 6 and the next entry
    // at 10.
    const size_t n = r.data[at];
    out.emplace_back(std::string(r.data.begin() + long(at + 1), r.data.begin() + long(at + 1 + n)),
                     r.Word(at + 1 + n), r.Long(at + 3 + n));
    at += 1 + n + 6;
  }
  return out;
}

// Every test starts with a session as Designer and six records in table 1, numbered 0 to 5 with
// the contents "r0" to "r5". The tests use these numbers directly, so SetUp asserts them.
class SelectionStateRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(client.Open(server), 0);
    ASSERT_EQ(client.Session("Designer"), 0);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(client.Create(1, "r" + std::to_string(i)), i);
    // The records are unlocked, so that a second client can load and hold them in the tests about
    // locks.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(client.Send(kRequestUnlockRecord, Fields().L(i).W(1)).status, 0);
  }
  void TearDown() override { EXPECT_EQ(server.Stop(), 0); }
  TestServer server;
  TestClient client;
};

TEST_F(SelectionStateRequests, PositionsLeaveTheSelectionAndSetsLoseTheirRecords) {
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
    std::vector<int32_t> selection;  // of table 1 afterwards
    int32_t count;                   // records of table 1 afterwards
  };
  // The rows build on each other. Removing position 1 takes out record 1; position 4 is then
  // record 5, and after that only positions 0 to 3 are left, so the same request is refused.
  // Removing positions never changes the count of 6. Deleting {2, 4, 5} does: 3 records stay and
  // the deleted ones leave the selection. Nine bits need two bytes, so one byte with a count of 9
  // is refused. The last row deletes records 1 and 3 while only 0 is selected, which leaves one
  // record.
  const Case cases[] = {
      {"all records", kRequestSelectAll, Fields().W(1), 0, {0, 1, 2, 3, 4, 5}, 6},
      {"position 1 removed", kRequestRemovePosition, Fields().L(1).W(1), 0, {0, 2, 3, 4, 5}, 6},
      {"the last removed", kRequestRemovePosition, Fields().L(4).W(1), 0, {0, 2, 3, 4}, 6},
      {"a position past the end", kRequestRemovePosition, Fields().L(4).W(1), kBadRequestData, {0, 2, 3, 4}, 6},
      {"a negative position", kRequestRemovePosition, Fields().L(-1).W(1), kBadRequestData, {0, 2, 3, 4}, 6},
      {"a table outside", kRequestRemovePosition, Fields().L(0).W(9), kBadTable, {0, 2, 3, 4}, 6},
      {"no table", kRequestRemovePosition, Fields().L(0), kBadRequestData, {0, 2, 3, 4}, 6},
      {"a set's records deleted", kRequestDeleteSetRecords, SetOf({2, 4, 5}, 6, 1), 0, {0, 3}, 3},
      {"bits already gone", kRequestDeleteSetRecords, SetOf({2}, 6, 1), 0, {0, 3}, 3},
      {"a count beyond the bits", kRequestDeleteSetRecords, Fields().Put("\1", 1).L(9).W(1), kBadRequestData, {0, 3}, 3},
      {"a negative count", kRequestDeleteSetRecords, Fields().Put("\1", 1).L(-8).W(1), kBadRequestData, {0, 3}, 3},
      {"no tail", kRequestDeleteSetRecords, Fields().W(1), kBadRequestData, {0, 3}, 3},
      {"a set of a table outside", kRequestDeleteSetRecords, SetOf({0}, 8, 7), kBadTable, {0, 3}, 3},
      {"one outside the selection", kRequestSelectOne, Fields().W(1).L(0), 0, {0}, 3},
      {"deleted though not selected", kRequestDeleteSetRecords, SetOf({1, 3}, 8, 1), 0, {0}, 1},
  };
  // Selection and count are checked after every row, so a refused request also has to prove that
  // it changed nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(client.Send(c.code, c.data).status, c.status) << c.what;
    EXPECT_EQ(Page(client, 1), c.selection) << c.what;
    EXPECT_EQ(client.Send(kRequestRecordCountAfterArrays, Fields().W(1)).Long(), c.count) << c.what;
  }
  // The record left over keeps its number and contents after its neighbours are deleted.
  EXPECT_EQ(client.Load(1, 0).Contents(), "r0") << "the record outside the set stays";
  EXPECT_EQ(client.Send(kRequestRecordCountAfterArrays, Fields().W(0)).status, kBadTable);
  EXPECT_EQ(client.Send(kRequestRecordCountAfterArrays, Fields()).status, kBadRequestData);
}

TEST_F(SelectionStateRequests, ARecordAnotherClientHoldsIsNotDeletedWithItsSet) {
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // This load takes the lock, and the 0 says that nobody else had it.
  ASSERT_EQ(other.Load(1, 1).Word(8), 0) << "the other client holds record 1";
  ASSERT_EQ(client.Send(kRequestSelectAll, Fields().W(1)).status, 0);
  // An error does not mean that nothing happened: records 0 and 2 are deleted and only the held
  // record 1 is passed over. That leaves 6 - 2 = 4 records.
  EXPECT_NE(client.Send(kRequestDeleteSetRecords, SetOf({0, 1, 2}, 6, 1)).status, 0) << "the held one's error";
  EXPECT_EQ(Page(client, 1), (std::vector<int32_t>{1, 3, 4, 5})) << "the held one stays selected";
  EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(1)).Long(), 4);
}

TEST_F(SelectionStateRequests, TheListsNameEverySetAndNamedSelectionWithItsTableAndCount) {
  ASSERT_EQ(client.Send(kRequestSelectAll, Fields().W(1)).status, 0);
  ASSERT_EQ(client.Send(kRequestSetFromSelection, Name("all").W(1).L(0)).status, 0);
  ASSERT_EQ(client.Send(kRequestEmptySet, Name("none").W(2)).status, 0);
  // The set was made from all six records before this reduction to two, and the named selection is
  // copied after it. The lists must therefore show 6 and 2, which proves that the set does not
  // follow the selection.
  ASSERT_EQ(client.Send(kRequestReduceSelection, Fields().L(2).W(1)).status, 0);
  ASSERT_EQ(client.Send(kRequestCopyNamedSelection, Name("two").W(1)).status, 0);
  using Entry = std::tuple<std::string, int16_t, int32_t>;
  // The empty set is listed too, with its table and a count of 0. The set made last comes first in
  // the expected order.
  EXPECT_EQ(Entries(client.Send(kRequestServerSets)), (std::vector<Entry>{{"none", 2, 0}, {"all", 1, 6}}));
  EXPECT_EQ(Entries(client.Send(kRequestServerNamedSelections)), (std::vector<Entry>{{"two", 1, 2}}));
  const Reply sets = client.Send(kRequestServerSets);
  EXPECT_EQ(sets.data.back(), 0) << "an empty name ends the list";
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  const Reply none = other.Send(kRequestServerSets);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.data, (std::vector<uint8_t>{0})) << "another process's sets are its own";
}

TEST_F(SelectionStateRequests, SwitchesAndTableStatesAreCheckedBeforeUse) {
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // The switch bytes are given with their length because they contain zeros, which would end a
  // plain C string. Exactly two bytes are accepted, each 0 or 1. For the state release a negative
  // number marks that table for release, so -2 means table 2 and -9 is refused like 9. Keeping the
  // lock of a record this client has not loaded answers kRecordLockedElsewhere, although no other
  // client holds it.
  const Case cases[] = {
      {"both switches", kRequestAutomaticRelations, Fields().Put("\1\0", 2), 0},
      {"neither", kRequestAutomaticRelations, Fields().Put("\0\0", 2), 0},
      {"one byte", kRequestAutomaticRelations, Fields().Put("\1", 1), kBadRequestData},
      {"three bytes", kRequestAutomaticRelations, Fields().Put("\1\1\1", 3), kBadRequestData},
      {"not a switch", kRequestAutomaticRelations, Fields().Put("\2\0", 2), kBadRequestData},
      {"a table's state cleared", kRequestTableStateRelease, Fields().W(1), 0},
      {"marked for release", kRequestTableStateRelease, Fields().W(-2), 0},
      {"a table outside", kRequestTableStateRelease, Fields().W(-9), kBadTable},
      {"the lowest number", kRequestTableStateRelease, Fields().W(-32768), kBadTable},
      {"no table", kRequestTableStateRelease, Fields(), kBadRequestData},
      {"keep a record not loaded", kRequestKeepStackedLock, Fields().L(0).W(1), kRecordLockedElsewhere},
      {"keep a record outside", kRequestKeepStackedLock, Fields().L(-1).W(1), kBadRequestData},
      {"keep a transaction's record", kRequestKeepStackedLock, Fields().L(18000000).W(1), kBadRequestData},
      {"keep without its table", kRequestKeepStackedLock, Fields().L(0), kBadRequestData},
      {"stop keeping a record not kept", kRequestStopKeepingStackedLock, Fields().L(0).W(1), kRecordLockedElsewhere},
      {"stop keeping in a table outside", kRequestStopKeepingStackedLock, Fields().L(0).W(4), kBadTable},
  };
  for (const Case& c : cases) EXPECT_EQ(client.Send(c.code, c.data).status, c.status) << c.what;
}

// Loading another record gives back the current record's lock; a stacked record's lock stays.
TEST_F(SelectionStateRequests, AStackedRecordStaysLockedUntilItIsUnstackedAndReleased) {
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // Tells whether another process holds the record, 1 or 0, by loading it as the second client.
  // The unlock follows at once, since a lock that this probe took would otherwise stand in the way
  // of the steps after it.
  auto othersLoad = [&](int32_t record) {
    const int16_t elsewhere = other.Load(1, record).Word(8);
    other.Send(kRequestUnlockRecord, Fields().L(record).W(1));
    return elsewhere;
  };
  ASSERT_EQ(client.Load(1, 2).Word(8), 0);
  EXPECT_EQ(client.Send(kRequestKeepStackedLock, Fields().L(2).W(1)).status, 0);
  // Keeping is a state and not a count: after two requests to keep, one request to stop is enough
  // further down.
  EXPECT_EQ(client.Send(kRequestKeepStackedLock, Fields().L(2).W(1)).status, 0) << "kept once more, still kept";
  // The unlock answers 0 but must not free the record while it is kept; the probe below shows it
  // is still held.
  EXPECT_EQ(client.Send(kRequestUnlockRecord, Fields().L(2).W(1)).status, 0);
  EXPECT_EQ(client.Load(1, 3).Word(8), 0) << "another record current";
  EXPECT_EQ(client.Send(kRequestReleaseRecord, Fields().L(3).W(0)).status, 0) << "other locks given back";
  EXPECT_EQ(othersLoad(2), 1) << "the stacked record is held";
  // Record 3 is the client's current record, so comparing the two holders names the client without
  // knowing its process number.
  EXPECT_EQ(client.Send(kRequestLockHolder, Fields().L(2).W(1)).Word(),
            client.Send(kRequestLockHolder, Fields().L(3).W(1)).Word())
      << "its holder is the client's process";
  // This only ends the keeping. The record falls back to an ordinary lock, which takes an unlock
  // of its own to go.
  EXPECT_EQ(client.Send(kRequestStopKeepingStackedLock, Fields().L(2).W(1)).status, 0);
  EXPECT_EQ(othersLoad(2), 1) << "unstacked, the record is the client's again";
  EXPECT_EQ(client.Send(kRequestUnlockRecord, Fields().L(2).W(1)).status, 0);
  EXPECT_EQ(othersLoad(2), 0) << "released";

  ASSERT_EQ(client.Load(1, 4).Word(8), 0);
  ASSERT_EQ(client.Send(kRequestKeepStackedLock, Fields().L(4).W(1)).status, 0);
  // A positive table clears the state and spares kept records. The negative one further down gives
  // them back as well.
  ASSERT_EQ(client.Send(kRequestTableStateRelease, Fields().W(1)).status, 0);
  EXPECT_EQ(othersLoad(4), 1) << "a cleared table state keeps the stacked record";
  ASSERT_EQ(client.Send(kRequestTableStateRelease, Fields().W(-1)).status, 0);
  EXPECT_EQ(othersLoad(4), 0) << "a table marked for release gives it back";

  ASSERT_EQ(client.Load(1, 5).Word(8), 0);
  ASSERT_EQ(client.Send(kRequestKeepStackedLock, Fields().L(5).W(1)).status, 0);
  // The refusal must leave the first client's hold as it was, so that the end of that client's
  // process is what frees the record.
  EXPECT_EQ(other.Send(kRequestKeepStackedLock, Fields().L(5).W(1)).status, kRecordLockedElsewhere)
      << "another process keeps only its own";
  EXPECT_EQ(other.Send(kRequestStopKeepingStackedLock, Fields().L(5).W(1)).status, kRecordLockedElsewhere);
  CloseServerConnection(client.connection);
  // The server notices the closed connection in its own time, so the probe is repeated up to 200
  // times with 10 ms between the tries, about two seconds of waiting.
  for (int i = 0; i < 200 && othersLoad(5) != 0; ++i) usleep(10000);
  EXPECT_EQ(othersLoad(5), 0) << "the process's end gives the stacked record back";
}

// A server whose guests may not reach table 2 nor delete its records.
TEST(SelectionStateRights, AGuestNeitherDeletesNorSeesWhatItMayNotReach) {
  const TestServerSettings settings = guest_rights::Settings();
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  TestClient owner, guest;
  ASSERT_EQ(owner.Open(server), 0);
  ASSERT_EQ(owner.Session("owner"), 0);
  ASSERT_EQ(owner.Create(2, "secret"), 0);
  ASSERT_EQ(owner.Create(1, "open"), 0);
  ASSERT_EQ(owner.Send(kRequestSelectAll, Fields().W(2)).status, 0);
  // Names that begin with <> are seen by other processes, as the guest's list below shows with
  // <>one. With a plain name the guest would not see the set in any case, and its missing entry
  // would say nothing about rights.
  ASSERT_EQ(owner.Send(kRequestSetFromSelection, Name("<>two").W(2).L(0)).status, 0);
  ASSERT_EQ(owner.Send(kRequestCopyNamedSelection, Name("<>two").W(2)).status, 0);
  ASSERT_EQ(owner.Send(kRequestSelectAll, Fields().W(1)).status, 0);
  ASSERT_EQ(owner.Send(kRequestSetFromSelection, Name("<>one").W(1).L(0)).status, 0);
  ASSERT_EQ(guest.Open(server), 0);
  ASSERT_EQ(guest.Session("guest"), 0);
  EXPECT_EQ(guest.Send(kRequestDeleteSetRecords, SetOf({0}, 8, 2)).status, kTableNotReached);
  EXPECT_EQ(guest.Send(kRequestRemovePosition, Fields().L(0).W(2)).status, kTableNotReached);
  EXPECT_EQ(guest.Send(kRequestRecordCountAfterArrays, Fields().W(2)).status, kTableNotReached);
  EXPECT_EQ(guest.Send(kRequestKeepStackedLock, Fields().L(0).W(2)).status, kTableNotReached);
  // The right is checked for table 2 although the request carries -2.
  EXPECT_EQ(guest.Send(kRequestTableStateRelease, Fields().W(-2)).status, kTableNotReached);
  using Entry = std::tuple<std::string, int16_t, int32_t>;
  // The request itself succeeds; the set of the table out of reach is just left out of the list.
  EXPECT_EQ(Entries(guest.Send(kRequestServerSets)), (std::vector<Entry>{{"<>one", 1, 1}}));
  EXPECT_EQ(Entries(guest.Send(kRequestServerNamedSelections)), (std::vector<Entry>{}));
  // The owner still sees the selection, so the guest's empty list comes from its rights and not
  // from a selection that was never made.
  EXPECT_EQ(Entries(owner.Send(kRequestServerNamedSelections)), (std::vector<Entry>{{"<>two", 2, 1}}));
  EXPECT_EQ(owner.Send(kRequestRecordCount, Fields().W(2)).Long(), 1) << "the secret record stays";
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
