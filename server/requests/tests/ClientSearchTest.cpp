// Queries, sorts, sets and named selections of a client's process on a real server: what the
// client builds reaches the server's engine, and the selection it leaves is what the client pages.
#include <algorithm>

#include "language/core/ClientRecordServices.h"
#include "server/engine/ColumnComputations.h"
#include "server/requests/tests/ItemsOnServer.h"

namespace {

constexpr int16_t kNoSuchSet = 39;  // the engine's error for a set of a name it does not know
// Operation codes for ClientCombineSets, in the order the two set names are passed: the difference
// keeps what the first set has and the second lacks. 4, the first number past them, is refused.
enum : int16_t { kSetIntersection = 1, kSetUnion = 2, kSetDifference = 3 };

// Runs on the numbered items the base fixture stores. Their names have two digits, so "item 1@"
// matches item 10 to item 19, ten records, and no bare "item 1".
class ClientSearch : public ItemsOnServer {
 protected:
  static constexpr int kRecords = kItemRecords;
};

TEST_F(ClientSearch, QueriesFindTheRecordsAndLeaveThemAsTheSelection) {
  struct Case {
    const char* what;
    std::vector<CriterionLine> lines;
    bool inSelection;
    int32_t found;
  };
  // The order of the cases matters: the one that queries within the selection works on the 20
  // records the "or" case before it leaves. Of items 10 to 19 and 20 to 29, only 10 to 14 sort
  // below "item 15", hence 5.
  const Case cases[] = {
      {"one name", {TextLine("item 42", kQueryEqual)}, false, 1},
      {"a wildcard", {TextLine("item 1@", kQueryEqual)}, false, 10},
      {"or", {TextLine("item 1@", kQueryEqual), TextLine("item 2@", kQueryEqual, kConjunctionOr)}, false, 20},
      {"within those, less than", {TextLine("item 15", kQueryLess)}, true, 5},
      {"and, none", {TextLine("item 1@", kQueryEqual), TextLine("item 2@", kQueryEqual, kConjunctionAnd)}, false, 0},
      {"every one", {TextLine("item", kQueryContains)}, false, kRecords},
  };
  for (const Case& c : cases) {
    // Criteria gather on the client, one call per line, and travel together when the query runs.
    // The run must empty the list, or the next case would add its lines to these.
    for (const CriterionLine& line : c.lines) ClientAddQueryCriterion(1, line);
    EXPECT_EQ(ClientRunQuery(1, c.inSelection), c.found) << c.what;
    EXPECT_EQ(ClientTable(1)->shared.count, c.found) << c.what;
    EXPECT_TRUE(ClientTable(1)->criteria.empty()) << c.what << ": the criteria were sent once";
  }
  ClientAddQueryCriterion(1, TextLine("item 42", kQueryEqual));
  ASSERT_EQ(ClientRunQuery(1), 1);
  // Positions in a selection count from 0, so the single record found is at position 0. Going
  // there also loads it, which lets its contents be compared with the packed text.
  ASSERT_TRUE(ClientGoToSelectedRecord(1, 0));
  EXPECT_EQ(ClientTable(1)->record, Fields().Packed("item 42").bytes);
  EXPECT_EQ(ClientRunQuery(1), -1) << "no criteria";
  ClientAddQueryCriterion(1, TextLine("x", kQueryEqual));
  EXPECT_EQ(ClientRunQuery(9), -1) << "a table outside the structure";
}

// The call-back's query and sort in a client reach the server through the language core's client
// record services, in the forms the requests carry.
TEST_F(ClientSearch, TheCallBacksQueryReachesTheServer) {
  const std::vector<CriterionLine> lines = {TextLine("item 1@", kQueryEqual),
                                            TextLine("item 2@", kQueryEqual, kConjunctionOr)};
  // The lines come first as one block and their companions follow as a second block in the same
  // order. With two lines, the second line starts at 1 x kQueryLineBytes and its companion at 2 x
  // kQueryLineBytes + 1 x kQueryCompanionBytes.
  std::vector<uint8_t> bytes(lines.size() * size_t(kQueryLineBytes + kQueryCompanionBytes), 0);
  for (size_t i = 0; i < lines.size(); ++i)
    EncodeCriterionLine(lines[i], bytes.data() + i * kQueryLineBytes,
                        bytes.data() + lines.size() * kQueryLineBytes + i * kQueryCompanionBytes);
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  // Unlike ClientRunQuery, this service answers with a status, where 0 is success. The number of
  // records found has to be read from the table's shared state.
  EXPECT_EQ(client.runQuery(1, bytes.data(), int16_t(lines.size())), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 20);
  EXPECT_EQ(client.runQuery(1, bytes.data(), 0), kBadRequestData) << "no lines";
  EXPECT_EQ(client.runQuery(9, bytes.data(), 1), kBadTable) << "a table outside the structure";
}

// A server whose tables hold one long field: records 0..99 of table 1 hold (37 x number) mod 100.
class ClientSort : public ::testing::Test {
 protected:
  // Static and used twice: to start the server and to describe the same tables to the client. Both
  // sides must agree on the field type, or the client would misread what the server stores.
  static TestServerSettings LongFields() {
    TestServerSettings s;
    s.fieldType = kFieldLong;
    return s;
  }
  void SetUp() override {
    ASSERT_TRUE(server.started);
    // The client knows the fields' types, as it knows them from the server's structure.
    TestServer::DescribeTables(LongFields());
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    // 37 and 100 have no common factor, so the records hold each value from 0 to 99 exactly once.
    // Record 1 holds 37, record 2 holds 74 and record 3 holds 111 mod 100 = 11. Sorted ascending,
    // a value therefore equals its position.
    for (int32_t i = 0; i < 100; ++i) {
      ASSERT_TRUE(ClientLoadCurrentRecord(kNewRecordMark, 1));
      // Two words and then the long make 8 bytes, with the value at offset 4. ValueAt relies on
      // this layout.
      ClientSetCurrentRecordContents(1, Fields().W(1).W(1).L((i * 37) % 100).bytes);
      ASSERT_EQ(ClientSaveCurrentRecord(1), 0);
      ClientUnloadCurrentRecord(1);
    }
  }
  // Also runs when an assertion in SetUp failed. The client's tables and connections go before the
  // server stops, so nothing of this process is still attached to it when the stop is checked.
  void TearDown() override {
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
    EXPECT_EQ(server.Stop(), 0);
  }
  // Loads the record at a position, counted from 0, and reads its long. It changes the client's
  // current record, which callers may use afterwards. A position that can't be loaded or a record
  // that is too short gives -1, a value no stored record has.
  int32_t ValueAt(int32_t position) {
    if (!ClientGoToSelectedRecord(1, position) || ClientTable(1)->record.size() < 8) return -1;
    int32_t v;
    std::memcpy(&v, ClientTable(1)->record.data() + 4, 4);
    return v;
  }
  TestServer server{LongFields()};
};

TEST_F(ClientSort, ASortOrdersTheServersSelection) {
  ASSERT_EQ(ClientSelectAllRecords(1), 100);
  // Makes the client hold record numbers in the old order. If the sort did not discard them, the
  // positions read below would still show the unsorted records.
  ASSERT_EQ(ClientSelectionRecordNumber(1, 1), 1) << "a page fetched before the sort";
  struct Case {
    bool ascending;
    std::vector<int32_t> values;  // at positions 0, 1, 63, 64, 99
  };
  // The second sort starts from the ordered result of the first, as the selection is not made
  // anew. Descending, position p holds 99 - p, so positions 63 and 64 give 36 and 35.
  for (const Case& c : {Case{true, {0, 1, 63, 64, 99}}, Case{false, {99, 98, 36, 35, 0}}}) {
    ClientAddSortCriterion(1, 1, 0, c.ascending);
    ASSERT_EQ(ClientSortSelection(1), 0);
    std::vector<int32_t> seen;
    for (int32_t p : {0, 1, 63, 64, 99}) seen.push_back(ValueAt(p));
    EXPECT_EQ(seen, c.values) << (c.ascending ? "ascending" : "descending");
  }
  EXPECT_EQ(ClientSortSelection(1), kBadRequestData) << "the criteria were used up";
  // A server table here has one field, so field 5 can't be sorted by. The next criterion names an
  // existing field but a table, 7, that does not exist.
  ClientAddSortCriterion(1, 5, 0, true);
  EXPECT_EQ(ClientSortSelection(1), kBadRequestData) << "a field the table lacks";
  ClientAddSortCriterion(1, 1, 7, true);
  EXPECT_EQ(ClientSortSelection(1), kBadRequestData) << "a table outside the structure";
  EXPECT_EQ(ValueAt(0), 99) << "a refused sort leaves the selection as it was";
}

// The client's own sort (criteria the server cannot evaluate): the server keeps the selection as an
// ordered list and the client puts each record at its position; a bitmap selection (all records) and
// an ordered one (a sort's result) both take the new order.
TEST_F(ClientSort, AClientSortPutsRecordsAtTheirPositionsOnTheServer) {
  for (bool afterSort : {false, true}) {
    ASSERT_EQ(ClientSelectAllRecords(1), 100);
    if (afterSort) {
      ClientAddSortCriterion(1, 1, 0, true);
      ASSERT_EQ(ClientSortSelection(1), 0);
    }
    // The key is (9 - last digit) x 100 + value, unique because values stay below 100. 9 gives 9,
    // 19 gives 19 and 99 gives 99, then 8 opens the next group with 108; 90 gives 990 and comes
    // last. That is the order expected at positions 0, 1, 9, 10 and 99.
    std::vector<std::pair<int32_t, int32_t>> keyed;  // (last digit descending, then value), record
    for (int32_t p = 0; p < 100; ++p) {
      const int32_t v = ValueAt(p);
      // The record number is that of the record ValueAt has just loaded, so the call above must
      // come first.
      keyed.push_back({(9 - v % 10) * 100 + v, ClientTable(1)->shared.record});
    }
    std::sort(keyed.begin(), keyed.end());
    // Must precede the placing of records. All positions have been read by now, which matters
    // because each placement overwrites the record number that stood at that position.
    ASSERT_EQ(ClientKeepSelectionOrdered(1), 0);
    for (int32_t p = 0; p < 100; ++p) ASSERT_EQ(ClientSetSelectionRecordNumber(1, p, keyed[size_t(p)].second), 0);
    // Saving the selection under a name and using it again makes the server's list the selection
    // once more, so the values read next show what the server kept. The use answers with the
    // table's number, here 1.
    ASSERT_EQ(ClientCopyNamedSelection("sorted", 1), 0);
    ASSERT_EQ(ClientUseNamedSelection("sorted"), 1);
    std::vector<int32_t> seen, expected;
    for (int32_t p : {0, 1, 9, 10, 99}) seen.push_back(ValueAt(p));
    for (int32_t v : {9, 19, 99, 8, 90}) expected.push_back(v);
    EXPECT_EQ(seen, expected) << (afterSort ? "an ordered selection" : "a bitmap selection");
  }
  // The 100 records fill positions 0 to 99, so 100 is the first one past the end.
  EXPECT_EQ(ClientSetSelectionRecordNumber(1, 100, 0), kBadRequestData) << "a position past the selection";
}

// The statistics of a field over the selection, computed by the server; the client's current record
// counts with the value the client holds.
TEST_F(ClientSort, TheServerComputesStatisticsOverTheSelection) {
  ASSERT_EQ(ClientSelectAllRecords(1), 100);
  struct Case {
    int16_t kind;
    double value;
    int32_t record;
    double expected;
  };
  // A record of -1 means that no value is replaced. The values 0 to 99 add up to 4950 and average
  // 49.5. Record 1 holds 37 on the server, so counting it as 1000 gives 4950 - 37 + 1000 = 5913.
  // Record 2 holds 74, and counting it as -5 makes that the minimum.
  const Case cases[] = {
      {kColumnSum, 0, -1, 4950},         {kColumnAverage, 0, -1, 49.5},   {kColumnMaximum, 0, -1, 99},
      {kColumnMinimum, 0, -1, 0},        {kColumnSum, 1000, 1, 4950 - 37 + 1000},
      {kColumnMaximum, 1000, 1, 1000},   {kColumnMinimum, -5, 2, -5},
  };
  for (const Case& c : cases) {
    double result = -1;
    EXPECT_EQ(ClientComputeColumn(c.kind, 1, 1, c.value, c.record, &result), 0) << c.kind;
    EXPECT_DOUBLE_EQ(result, c.expected) << c.kind << " record " << c.record;
  }
  ASSERT_TRUE(ClientSetSelectionSize(1, 0));
  // Starts at -1 so that the 0 expected for an empty selection must have been written by the call.
  double result = -1;
  EXPECT_EQ(ClientComputeColumn(kColumnMaximum, 1, 1, 0, -1, &result), 0);
  EXPECT_EQ(result, 0) << "an empty selection";
  EXPECT_EQ(ClientComputeColumn(5, 1, 1, 0, -1, &result), kBadRequestData) << "no such statistic";
}

TEST_F(ClientSort, TheCallBacksSortReachesTheServer) {
  ASSERT_EQ(ClientSelectAllRecords(1), 100);
  const uint8_t descending[kSortEntryBytes] = {0, 1, 1, 0, 0, 0};
  EXPECT_EQ(Installed<ClientRecordServices>().sortSelection(1, descending, 1), 0);
  // Both ends are checked because the unsorted selection has 0 at position 0 and 63 at position 99
  // (99 x 37 = 3663), so each value shows that the sort took place.
  EXPECT_EQ(ValueAt(0), 99);
  EXPECT_EQ(ValueAt(99), 0);
  const uint8_t formula[kSortEntryBytes] = {1, 0, 1, 0, 0, 0};
  EXPECT_EQ(Installed<ClientRecordServices>().sortSelection(1, formula, 1), kBadRequestData)
      << "formulas do not travel";
}

// Request 178: the process's locks on a table's records given back, but the one on the record it
// names when the process held it (and the engine's current record's); no lock is taken for a record
// it did not hold.
TEST_F(ClientSearch, OtherLocksAreGivenBackButTheCurrentRecords) {
  TestClient holder, other;
  ASSERT_EQ(holder.Open(server), 0);
  ASSERT_EQ(holder.Session("holder"), 0);
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("other"), 0);
  // Probes a lock from a second connection: the word at offset 8 of the load's reply is 1 when
  // another process holds the record and 0 when the load got write access. The probe unlocks the
  // record again, or it would itself hold record 9 when a later case names it.
  auto lockedElsewhere = [&](int32_t record) {
    const Reply r = other.Load(1, record);
    other.Send(kRequestUnlockRecord, Fields().L(record).W(1));
    return r.Word(8);
  };
  struct Case {
    const char* what;
    int32_t keep;
    int16_t table;
  };
  // The record the holder's process has loaded stays locked whatever the request names: the
  // engine keeps the current record's lock.
  ASSERT_EQ(holder.Load(1, 3).status, 0);
  // Record 9 is never loaded by the holder, so naming it must leave it free for the other client.
  // Table 0 stands for every table and -1 for no record to keep.
  for (const Case& c : {Case{"the current record named", 3, 1}, Case{"none named", -1, 1},
                        Case{"another record named", 9, 1}, Case{"every table", -1, 0}, Case{"another table", 9, 2}}) {
    ASSERT_EQ(lockedElsewhere(3), 1) << c.what;
    EXPECT_EQ(holder.Send(kRequestReleaseRecord, Fields().L(c.keep).W(c.table)).status, 0) << c.what;
    EXPECT_EQ(lockedElsewhere(3), 1) << c.what;
    EXPECT_EQ(lockedElsewhere(9), 0) << c.what << ": no lock taken";
  }
  // -1 is the lowest record number accepted. The last of these three requests carries the record
  // but no table word.
  EXPECT_EQ(holder.Send(kRequestReleaseRecord, Fields().L(-2).W(1)).status, kBadRequestData);
  EXPECT_EQ(holder.Send(kRequestReleaseRecord, Fields().L(1).W(9)).status, kBadTable);
  EXPECT_EQ(holder.Send(kRequestReleaseRecord, Fields().L(1)).status, kBadRequestData) << "cut short";
}

TEST_F(ClientSearch, NamedSelectionsAndSetsKeepSelectionsOnTheServer) {
  ClientAddQueryCriterion(1, TextLine("item 1@", kQueryEqual));
  ASSERT_EQ(ClientRunQuery(1), 10);
  const std::vector<int32_t> tens = Selection(1);
  ASSERT_EQ(ClientCopyNamedSelection("tens", 1), 0);
  ASSERT_EQ(ClientCreateSetFromSelection("tens set", 1), 0);
  // Replaces the selection, so that the ten records and their order can only come back from the
  // named copy.
  ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
  EXPECT_EQ(ClientUseNamedSelection("tens"), 1);
  EXPECT_EQ(Selection(1), tens) << "the copy kept the selection's order";
  ASSERT_EQ(ClientCutNamedSelection("cut", 1), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 0) << "a cut takes the selection away";
  EXPECT_EQ(ClientUseNamedSelection("cut"), 1);
  EXPECT_EQ(ClientTable(1)->shared.count, 10);
  EXPECT_EQ(ClientUseNamedSelection("cut"), -1) << "a cut is used up by its first use";
  // The use itself answers only -1; the server's reason is read from the last request's error.
  EXPECT_EQ(LastRequestError(), -9977);
  EXPECT_EQ(ClientClearNamedSelection("tens"), 0);
  EXPECT_NE(ClientClearNamedSelection("tens"), 0) << "already cleared";
  EXPECT_EQ(ClientUseNamedSelection(std::string(81, 'n')), -1) << "a name longer than 80 characters";

  // The set was made before the selection was replaced, cut and used up, and still counts its ten
  // records: it does not follow the selection.
  EXPECT_EQ(ClientCountSetRecords("tens set"), 10);
  EXPECT_EQ(ClientIsRecordInSet("tens set", tens[0]), 1);
  ClientAddQueryCriterion(1, TextLine("item @5", kQueryEqual));
  ASSERT_EQ(ClientRunQuery(1), 10);
  ASSERT_EQ(ClientCreateSetFromSelection("fives", 1), 0);
  struct Combination {
    int16_t operation;
    int32_t count;
  };
  // "item 1@" and "item @5" find ten records each and share only item 15. The intersection has 1,
  // the union 10 + 10 - 1 = 19 and the difference 10 - 1 = 9. Each pass stores its outcome under
  // the same name, replacing the one before.
  for (const Combination& c : {Combination{kSetIntersection, 1}, {kSetUnion, 19}, {kSetDifference, 9}}) {
    ASSERT_EQ(ClientCombineSets(c.operation, "tens set", "fives", "result"), 0) << c.operation;
    EXPECT_EQ(ClientCountSetRecords("result"), c.count) << c.operation;
    EXPECT_EQ(ClientUseSet("result"), 1);
    EXPECT_EQ(ClientTable(1)->shared.count, c.count) << c.operation;
  }
  EXPECT_NE(ClientCombineSets(4, "tens set", "fives", "result"), 0) << "no such operation";
  ASSERT_EQ(ClientCopySet("fives", "copy"), 0);
  EXPECT_EQ(ClientCountSetRecords("copy"), 10);
  ASSERT_EQ(ClientCreateEmptySet("empty", 2), 0);
  EXPECT_EQ(ClientCountSetRecords("empty"), 0);
  // Using a set answers with the number of the table it belongs to, so an empty set still gives 2,
  // while an unknown name gives -1.
  EXPECT_EQ(ClientUseSet("empty"), 2);
  EXPECT_EQ(ClientTable(2)->shared.count, 0);
  EXPECT_EQ(ClientDeleteSet("copy"), 0);
  EXPECT_EQ(ClientCountSetRecords("copy"), -1) << "deleted";
  EXPECT_EQ(ClientUseSet("copy"), -1);
}

// Requests that the handlers refuse before anything is read beyond them.
TEST_F(ClientSearch, MalformedSearchRequestsAreRefused) {
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("plain"), 0);
  // Builds a name field of 81 bytes: the length, then up to 80 characters padded with zeros. The
  // length is passed apart from the text so that a case can make them disagree, as with 200 for
  // "x".
  auto name = [](const std::string& text, uint8_t length) {
    Fields f;
    std::vector<uint8_t> b(81, 0);
    b[0] = length;
    std::memcpy(b.data() + 1, text.data(), text.size());
    return f.Put(b.data(), b.size());
  };
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // Some cases also fix the order of the checks. Table 9 with one line counted but none sent gives
  // kBadTable, so the table is checked before the lines. Record -4 is refused as bad data although
  // no set "s" exists, so the number is checked before the set is looked up.
  const Case cases[] = {
      {"query without lines", kRequestQuery, Fields().W(1).W(0), kBadRequestData},
      {"query counting more lines than sent", kRequestQuery, Fields().W(1).W(30000), kBadRequestData},
      {"query of a table outside", kRequestQuery, Fields().W(9).W(1), kBadTable},
      {"query with a bad operator", kRequestQuery, Fields().W(1).W(1).Put(std::vector<uint8_t>(108, 0).data(), 108),
       kBadRequestData},
      {"sort counting more than sent", kRequestSortSelection, Fields().W(1).W(100).L(0), kBadRequestData},
      {"sort by a formula", kRequestSortSelection, Fields().W(1).W(1).Put("\1\0", 2).W(1).W(0), kBadRequestData},
      {"a name's length past its field", kRequestCountSetRecords, name("x", 200), kBadRequestData},
      {"a name cut short", kRequestCountSetRecords, Fields().W(1), kBadRequestData},
      {"a set of an unknown table", kRequestEmptySet, name("s", 1).W(9), kBadTable},
      {"a set that does not exist", kRequestCountSetRecords, name("none", 4), kNoSuchSet},
      {"membership of a negative record", kRequestIsRecordInSet, name("s", 1).L(-4), kBadRequestData},
      {"combine without names", kRequestCombineSets, Fields().W(1), kBadRequestData},
      {"a sum cut short", kRequestColumnSum, Fields().W(1).W(1).L(0), kBadRequestData},
      {"a sum of a field the table lacks", kRequestColumnSum, Fields().W(1).W(2).Put(std::vector<uint8_t>(10, 0).data(), 10).L(-1),
       kBadRequestData},
      {"a maximum of a table outside", kRequestColumnMaximum, Fields().W(9).W(1).Put(std::vector<uint8_t>(10, 0).data(), 10).L(-1),
       kBadTable},
      {"an average with a record below -1", kRequestColumnAverage,
       Fields().W(1).W(1).Put(std::vector<uint8_t>(10, 0).data(), 10).L(-2), kBadRequestData},
  };
  // All requests go over one connection, so a refusal that left unread bytes behind or broke the
  // session would disturb the cases after it and the final count.
  for (const Case& c : cases) EXPECT_EQ(client.Send(c.code, c.data).status, c.status) << c.what;
  EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(1)).Long(), kRecords) << "the connection still serves";
}

}  // namespace
