// Sets a client keeps itself and sets the server keeps, query destinations and queries by formula
// of a client's process on a real server. Each sequence runs once on server sets and once on local
// sets ("$" names): the server's engine answers the first, the client the second, and the two must
// agree record for record.
#include <algorithm>
#include <set>

#include "app/connection/ClientLocalSets.h"
#include "language/core/ClientRecordServices.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/tests/GuestRights.h"
#include "server/requests/tests/ItemsOnServer.h"
#include "toolbox/values/InterprocessPrefix.h"

namespace {

// The codes that ClientCombineSets takes as its first argument. The order of the operands matters
// for the difference, which keeps the records of the first set that the second lacks.
enum : int16_t { kSetIntersection = 1, kSetUnion = 2, kSetDifference = 3 };
// The answer when a named set does not exist, the same from a local copy in the client and from
// the server's handlers.
constexpr int16_t kNoSuchSet = 39;
// ClientCombineSets answers this when its two operands hold records of different tables, because
// record numbers of two tables cannot be mixed in one set.
constexpr int16_t kDifferentTables = 35;
// The status a guest gets for a request that touches a table outside its rights, even when the set
// itself exists.
constexpr int16_t kTableNotReached = -9991;
constexpr int kRecords = kItemRecords;

// Selections are compared by the record numbers they hold, so the order in which the client or the
// server lists them does not matter.
std::set<int32_t> Sorted(const std::vector<int32_t>& records) { return {records.begin(), records.end()}; }

// Runs a one-criterion query on table 1 and returns the number found. "@" stands for any text.
// Where the records go depends on the last ClientSetQuerySettings, which stays in force from one
// query to the next.
int32_t Query(const std::string& pattern) {
  ClientAddQueryCriterion(1, TextLine(pattern));
  return ClientRunQuery(1);
}

// The text of the current record of table 1 (a packed record of one text field).
std::string CurrentText() {
  // The text's length is a 32-bit number at offset 4 and its characters start at offset 8, so a
  // record under 8 bytes has no readable length and gives an empty text.
  const std::vector<uint8_t>& r = ClientTable(1)->record;
  if (r.size() < 8) return {};
  int32_t length;
  std::memcpy(&length, r.data() + 4, 4);
  // The sign is tested before the conversion to size_t: a length of -1 would wrap, 8 + size_t(-1)
  // giving 7, and pass the size test. "item 17" has length 7 and needs a record of at least 15
  // bytes.
  return length >= 0 && r.size() >= 8 + size_t(length) ? std::string(r.begin() + 8, r.begin() + 8 + length) : "";
}

class ClientSets : public ItemsOnServer {};

// A query's destination, its limit and what it found.
struct DestinationCase {
  const char* what;
  // 0 replaces the current selection, 1 fills a set, 2 fills a named selection and 3 only counts.
  int16_t destination;
  std::string name;
  // 0 means no limit. Otherwise the query stops at this many records, and both the count and the
  // destination hold no more than that.
  int32_t limit;
  int32_t found;
};

// What one sequence of set operations answered, to compare the two kinds of sets.
struct SetOutcome {
  // In order: intersection, union, difference, "picked", its copy, and the copy once deleted.
  std::vector<int32_t> counts;
  // Entries 0 to 2 come from the three combinations and entry 3 from "picked"; the test reads
  // entry 3 by its index.
  std::vector<std::set<int32_t>> selections;
  std::vector<int16_t> members;
  // Compares the three vectors element by element, so both runs must push their answers in the
  // same order.
  bool operator==(const SetOutcome&) const = default;
};

// Runs the same steps for either kind of set; only the prefix p changes, "" for the server's sets
// and "$" for the client's. Answers that must agree go into the outcome, while return codes are
// checked on the spot.
SetOutcome RunSetSequence(const std::string& p) {
  SetOutcome o;
  EXPECT_EQ(Query("item 1@"), 10);
  EXPECT_EQ(ClientCreateSetFromSelection(p + "tens", 1), 0);
  // Taken now, because the next query replaces the selection. It is a record known to be in "tens"
  // and serves for a membership question later.
  const int32_t first = ClientSelectionRecordNumber(0, 1);
  EXPECT_EQ(Query("item @5"), 10);
  EXPECT_EQ(ClientCreateSetFromSelection(p + "fives", 1), 0);
  // The two sets of ten share one record, "item 15": the intersection has 1, the union 10 + 10 - 1
  // = 19 and the difference 10 - 1 = 9. Each round overwrites "result".
  for (int16_t op : {kSetIntersection, kSetUnion, kSetDifference}) {
    EXPECT_EQ(ClientCombineSets(op, p + "tens", p + "fives", p + "result"), 0) << p << op;
    o.counts.push_back(ClientCountSetRecords(p + "result"));
    // ClientUseSet returns the number of the set's table, here 1, and makes the set the current
    // selection.
    EXPECT_EQ(ClientUseSet(p + "result"), 1) << p << op;
    o.selections.push_back(Sorted(Selection(1)));
  }
  EXPECT_EQ(ClientCreateEmptySet(p + "picked", 1), 0);
  // With all records selected, positions 3, 40 and 77 lead to the records with those same numbers,
  // which the membership questions below rely on.
  EXPECT_EQ(ClientSelectAllRecords(1), kRecords);
  for (int32_t position : {3, 40, 77}) {
    EXPECT_TRUE(ClientGoToSelectedRecord(1, position));
    // Membership is changed for the table's current record, so the move to the position has to
    // come first.
    EXPECT_EQ(ClientSetRecordMembership(p + "picked", 1, true), 0);
  }
  // Record 40 is put in and then taken out again, leaving 3 and 77 in the set.
  EXPECT_TRUE(ClientGoToSelectedRecord(1, 40));
  EXPECT_EQ(ClientSetRecordMembership(p + "picked", 1, false), 0);
  o.counts.push_back(ClientCountSetRecords(p + "picked"));
  // Asks about a record kept, one removed, another kept, one that came from a query, and -1, which
  // is no record and must answer 0 rather than fail.
  o.members = {ClientIsRecordInSet(p + "picked", 3), ClientIsRecordInSet(p + "picked", 40),
               ClientIsRecordInSet(p + "picked", 77), ClientIsRecordInSet(p + "tens", first),
               ClientIsRecordInSet(p + "tens", -1)};
  EXPECT_EQ(ClientCopySet(p + "picked", p + "copy"), 0);
  o.counts.push_back(ClientCountSetRecords(p + "copy"));
  EXPECT_EQ(ClientDeleteSet(p + "copy"), 0);
  // A deleted set counts -1, which tells it apart from an existing empty set.
  o.counts.push_back(ClientCountSetRecords(p + "copy"));
  EXPECT_EQ(ClientUseSet(p + "picked"), 1);
  o.selections.push_back(Sorted(Selection(1)));
  return o;
}

TEST_F(ClientSets, LocalSetsAnswerAsTheServersSets) {
  const SetOutcome onServer = RunSetSequence("");
  const SetOutcome local = RunSetSequence("$");
  // The server's answers are held to fixed numbers and the local ones to the server's, so a
  // mistake common to both engines would still show.
  EXPECT_EQ(onServer.counts, (std::vector<int32_t>{1, 19, 9, 2, 2, -1}));
  EXPECT_EQ(onServer.members, (std::vector<int16_t>{1, 0, 1, 1, 0}));
  EXPECT_TRUE(local == onServer) << "the client's sets and the server's gave different answers";
  EXPECT_EQ(onServer.selections[3], (std::set<int32_t>{3, 77}));
}

TEST_F(ClientSets, SetsTravelBetweenTheClientAndTheServer) {
  ASSERT_EQ(Query("item 2@"), 10);
  const std::set<int32_t> twenties = Sorted(Selection(1));
  ASSERT_EQ(ClientCreateSetFromSelection("$local", 1), 0);
  struct Case {
    const char* what;
    std::string source, destination;
  };
  // Each case copies from the destination of the one before, so the order matters: the ten records
  // pass through all four directions and end up in "$again".
  const Case cases[] = {
      {"local to server", "$local", "server"},
      {"server to server", "server", "server 2"},
      {"server to local", "server 2", "$back"},
      {"local to local", "$back", "$again"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ClientCopySet(c.source, c.destination), 0) << c.what;
    EXPECT_EQ(ClientCountSetRecords(c.destination), 10) << c.what;
    // Selecting everything first makes sure that the twenties seen afterwards come from the set
    // and are not left over from the previous round.
    ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
    EXPECT_EQ(ClientUseSet(c.destination), 1) << c.what;
    EXPECT_EQ(Sorted(Selection(1)), twenties) << c.what;
  }
  const std::vector<uint8_t> fetched = ClientFetchSet("server");
  // The table and the count are read from the record's head, so its size is asserted before either
  // is looked at.
  ASSERT_GE(fetched.size(), size_t(kSetRecordHeadBytes));
  EXPECT_EQ(SetRecordTable(fetched), 1);
  EXPECT_EQ(SetRecordCount(fetched), 10);
  EXPECT_EQ(ClientFetchSet("missing").size(), 0u);
  EXPECT_EQ(ClientCopySet("$missing", "x"), kNoSuchSet);
  // An empty set still belongs to a table, which is enough for the union below to be refused.
  ASSERT_EQ(ClientCreateEmptySet("$other table", 2), 0);
  EXPECT_EQ(ClientCombineSets(kSetUnion, "$local", "$other table", "$r"), kDifferentTables);
  // Neither engine holds both operands here. The call reports no error but makes no set, as the
  // count of -1 for "$r" shows.
  EXPECT_EQ(ClientCombineSets(kSetUnion, "$local", "server", "$r"), 0) << "a local and a server set: nothing";
  EXPECT_EQ(ClientCountSetRecords("$r"), -1);
}

TEST_F(ClientSets, QueriesDeliverToTheirDestination) {
  ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
  // A full selection and a position other than the first are set up so that the loop can see
  // whether a query disturbed either.
  ASSERT_TRUE(ClientGoToSelectedRecord(1, 5));
  const DestinationCase cases[] = {
      {"into a set", 1, "hits", 0, 10},
      {"into a named selection", 2, "named", 0, 10},
      {"only counted", 3, "", 0, 10},
      {"into a set, limited", 1, "few", 4, 4},
  };
  for (const DestinationCase& c : cases) {
    // The settings hold for later queries too, so each case replaces those of the previous one,
    // and destination 0 is put back after the loop.
    ASSERT_EQ(ClientSetQuerySettings(c.destination, c.name, c.limit), 0) << c.what;
    EXPECT_EQ(Query("item 3@"), c.found) << c.what;
    EXPECT_EQ(ClientTable(1)->shared.count, kRecords) << c.what << ": the selection stays";
    EXPECT_EQ(ClientTable(1)->shared.position, 5) << c.what;
  }
  EXPECT_EQ(ClientCountSetRecords("hits"), 10);
  // The limit applies to what is stored as well as to what is counted: four of the ten matches are
  // in the set.
  EXPECT_EQ(ClientCountSetRecords("few"), 4);
  ASSERT_EQ(ClientSetQuerySettings(0, "", 0), 0);
  EXPECT_EQ(ClientUseNamedSelection("named"), 1);
  EXPECT_EQ(ClientTable(1)->shared.count, 10);
  EXPECT_EQ(Query("item 3@"), 10);
  EXPECT_EQ(ClientTable(1)->shared.count, 10) << "destination 0: the selection";
  // Destinations run from 0 to 3, and a name of 81 characters is too long for its field; both are
  // refused with the same code.
  EXPECT_EQ(ClientSetQuerySettings(4, "", 0), kBadRequestData);
  EXPECT_EQ(ClientSetQuerySettings(1, std::string(81, 'n'), 0), kBadRequestData);
}

// The formula gets no record passed to it: it reads the current record of table 1, so the walk
// must load each record before calling it.
bool EndsInSeven(int16_t, void*) {
  const std::string text = CurrentText();
  // The test for an empty text comes first because back() on an empty string is undefined.
  return !text.empty() && text.back() == '7';
}

TEST_F(ClientSets, AQueryByFormulaKeepsTheRecordsItAnswersTrueFor) {
  std::set<int32_t> sevens;
  // Works out the expected answer without the engine: (i * 37) % kRecords is the number in record
  // i's text, so record 1 holds "item 37" and belongs to the set.
  for (int i = 0; i < kRecords; ++i)
    if ((i * 37) % kRecords % 10 == 7) sevens.insert(i);
  // Marked before the query, to show that the walk clears only its own mark and leaves that of
  // another table.
  ClientSetTableUnderEntry(2, true);
  EXPECT_EQ(QueryByFormula(1, false, EndsInSeven, nullptr), 10);
  uint8_t mask[32];
  Installed<ClientRecordServices>().processInformation(mask);
  // The mask has one bit per table number, so table 2 alone gives 4; with table 1 still marked the
  // byte would be 6.
  EXPECT_EQ(mask[0], 1 << 2) << "table 2 stays under entry, table 1 was only during the walk";
  EXPECT_EQ(Sorted(Selection(1)), sevens);
  EXPECT_EQ(ClientTable(1)->shared.record, kNoRecordNumber) << "the walk's last record is unloaded";

  ASSERT_EQ(Query("item 1@"), 10);
  // The second argument limits the walk to the current selection: of "item 10" to "item 19" only
  // "item 17" ends in 7.
  EXPECT_EQ(QueryByFormula(1, true, EndsInSeven, nullptr), 1) << "within the selection";
  ASSERT_TRUE(ClientGoToSelectedRecord(1, 0));
  EXPECT_EQ(CurrentText(), "item 17");

  const DestinationCase cases[] = {
      {"into a server set", 1, "sevens", 0, 10},
      {"into a local set", 1, "$sevens", 0, 10},
      {"into a named selection", 2, "seven list", 0, 10},
      {"counted, limited", 3, "", 3, 3},
  };
  // The formula query above left one record selected; the full selection is restored so that the
  // loop can show that it stays.
  ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
  for (const DestinationCase& c : cases) {
    ASSERT_EQ(ClientSetQuerySettings(c.destination, c.name, c.limit), 0) << c.what;
    EXPECT_EQ(QueryByFormula(1, false, EndsInSeven, nullptr), c.found) << c.what;
    EXPECT_EQ(ClientTable(1)->shared.count, kRecords) << c.what << ": the selection stays";
  }
  // Back to the current selection as destination, so that later queries do not go on counting with
  // a limit of 3.
  ASSERT_EQ(ClientSetQuerySettings(0, "", 0), 0);
  for (const char* name : {"sevens", "$sevens"}) {
    ASSERT_EQ(ClientUseSet(name), 1) << name;
    EXPECT_EQ(Sorted(Selection(1)), sevens) << name;
  }
  ASSERT_EQ(ClientUseNamedSelection("seven list"), 1);
  EXPECT_EQ(Sorted(Selection(1)), sevens);
}

// The call-back's set and named-selection operations in a client, through the language core's client
// record services: local and server sets alike, in the forms the server reads.
TEST_F(ClientSets, TheCallBacksSetOperationsReachTheClientDatabaseAccess) {
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  // Makes a length byte followed by the characters. The vector is a temporary of the call
  // expression, so the pointer from data() stays valid until the operation returns.
  auto pascal = [](const std::string& text) {
    std::vector<unsigned char> p(text.size() + 1);
    p[0] = uint8_t(text.size());
    std::memcpy(p.data() + 1, text.data(), text.size());
    return p;
  };
  for (const std::string& name : {std::string("picked"), std::string("$picked")}) {
    ASSERT_EQ(Query("item 4@"), 10) << name;
    EXPECT_EQ(client.setOperation(kClientSetFromSelection, pascal(name).data(), 1, nullptr, nullptr), 0) << name;
    ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
    // Record 0 is not among the "item 4@" matches, so adding it makes eleven records and not ten.
    ASSERT_TRUE(ClientGoToSelectedRecord(1, 0));
    EXPECT_EQ(client.setOperation(kClientAddToSet, pascal(name).data(), 1, nullptr, nullptr), 0) << name;
    int16_t table = 0;
    // Starts at a value no position can have, so that the check for 0 or more proves the operation
    // wrote it.
    int32_t position = -5;
    EXPECT_EQ(client.setOperation(kClientUseSet, pascal(name).data(), 0, &table, &position), 0) << name;
    EXPECT_EQ(table, 1) << name;
    EXPECT_GE(position, 0) << name;
    EXPECT_EQ(ClientTable(1)->shared.count, 11) << name << ": the query's ten and record 0";
    EXPECT_EQ(client.setOperation(kClientDeleteSet, pascal(name).data(), 0, nullptr, nullptr), 0) << name;
    EXPECT_NE(client.setOperation(kClientUseSet, pascal(name).data(), 0, &table, &position), 0) << name << ": deleted";
  }
  // The selection still holds the eleven records of the last set used, as deleting a set does not
  // touch the selection made from it.
  ASSERT_EQ(ClientCopyNamedSelection("kept", 1), 0);
  ASSERT_EQ(ClientSelectAllRecords(1), kRecords);
  int16_t table = 0;
  int32_t position = 0;
  EXPECT_EQ(client.setOperation(kClientUseNamedSelection, pascal("kept").data(), 0, &table, &position), 0);
  EXPECT_EQ(ClientTable(1)->shared.count, 11);
  EXPECT_EQ(client.setOperation(kClientClearNamedSelection, pascal("kept").data(), 0, nullptr, nullptr), 0);
  // A named selection that was cleared answers with its own code, not with the one for a missing
  // set.
  EXPECT_EQ(client.setOperation(kClientUseNamedSelection, pascal("kept").data(), 0, &table, &position), -9977);
  EXPECT_EQ(client.setOperation(99, pascal("kept").data(), 0, nullptr, nullptr), kBadRequestData);
}

// Requests that the handlers refuse before anything is read beyond them.
TEST_F(ClientSets, MalformedSetRequestsAreRefused) {
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("plain"), 0);
  auto name = [](const std::string& text) { return Fields().Name(text, kSelectionNameBytes); };
  // Builds a set record whose parts may contradict each other: the bit count and the name length
  // are written as given, whatever number of bytes really follows the head.
  auto setRecord = [](int16_t table, int32_t bits, uint8_t nameLength, size_t bitBytes) {
    std::vector<uint8_t> r(size_t(kSetRecordHeadBytes) + bitBytes, 0);
    std::memcpy(r.data() + kSetRecordTable, &table, 2);
    std::memcpy(r.data() + kSetRecordBitCount, &bits, 4);
    r[kSetRecordName] = nameLength;
    return Fields().Put(r.data(), r.size());
  };
  // The set "s" of table 1 must exist, so that the membership cases on it fail for their own fault
  // and not for a missing set.
  ASSERT_EQ(client.Send(kRequestEmptySet, name("s").W(1)).status, 0);
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // Each case breaks one rule. For example, 30000 bits need 3750 bytes but only 2 are sent, and a
  // name length of 200 runs past its field. The limit of 40 is well formed and must pass.
  const Case cases[] = {
      {"membership cut short", kRequestSetMembership, name("s").W(1).L(0), kBadRequestData},
      {"membership of a negative record", kRequestSetMembership, name("s").W(1).L(-2).W(1), kBadRequestData},
      {"membership with a flag outside", kRequestSetMembership, name("s").W(1).L(0).W(7), kBadRequestData},
      {"membership of a table outside", kRequestSetMembership, name("s").W(9).L(0).W(1), kBadTable},
      {"membership of a missing set", kRequestSetMembership, name("none").W(1).L(0).W(1), kNoSuchSet},
      {"a set record cut short", kRequestStoreSet, Fields().L(0).L(-1), kBadRequestData},
      {"more bits than sent", kRequestStoreSet, setRecord(1, 30000, 1, 2), kBadRequestData},
      {"a negative bit count", kRequestStoreSet, setRecord(1, -8, 1, 2), kBadRequestData},
      {"a name past its field", kRequestStoreSet, setRecord(1, 8, 200, 1), kBadRequestData},
      {"a set of a table outside", kRequestStoreSet, setRecord(9, 8, 1, 1), kBadTable},
      {"a fetch of a missing set", kRequestFetchSet, name("none"), kNoSuchSet},
      {"a fetch cut short", kRequestFetchSet, Fields().W(3), kBadRequestData},
      {"a bitmap of a table outside", kRequestSelectionBitmap, Fields().W(0), kBadTable},
      {"a selection from a record without position", kRequestBitmapToSelection, setRecord(1, 8, 1, 1), kBadRequestData},
      {"a selection from a transaction part", kRequestBitmapToSelection, setRecord(-1, 8, 1, 1).L(0), kBadRequestData},
      {"query settings cut short", kRequestQuerySettings, Fields().W(1).W(0).L(0), kBadRequestData},
      {"a destination outside", kRequestQuerySettings,
       Fields().W(5).W(0).L(0).Put(std::vector<uint8_t>(124, 0).data(), 124), kBadRequestData},
      {"an index-scan limit cut short", kRequestIndexScanLimit, Fields().W(1), kBadRequestData},
      {"an index-scan limit with bytes after it", kRequestIndexScanLimit, Fields().L(40).W(0), kBadRequestData},
      {"an index-scan limit", kRequestIndexScanLimit, Fields().L(40), 0},
      {"a table mask of 31 bytes", kRequestProcessInformation, Fields().Put(std::string(31, '\0').data(), 31),
       kBadRequestData},
  };
  // The cases share one connection, so a handler that left unread bytes behind would upset the
  // requests after it.
  for (const Case& c : cases) EXPECT_EQ(client.Send(c.code, c.data).status, c.status) << c.what;
  const Reply bitmap = client.Send(kRequestSelectionBitmap, Fields().W(1));
  EXPECT_EQ(bitmap.status, 0);
  // One bit per record, rounded up to whole bytes, after the head.
  EXPECT_EQ(bitmap.data.size(), size_t(kSetRecordHeadBytes + (kRecords + 7) / 8)) << "the table's records' bits";
  EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(1)).Long(), kRecords) << "the connection still serves";
}

// A server whose guests may not reach table 2: sets and named selections shared by every process
// (the interprocess prefix) hold records of it, and the guest is refused whatever the request.
TEST(ClientSetRights, ASetOrNamedSelectionOfATableTheUserMayNotReachIsRefused) {
  const TestServerSettings settings = guest_rights::Settings();
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  const std::string shared = "<>two";
  auto name = [](const std::string& text) { return Fields().Name(text, kSelectionNameBytes); };
  TestClient owner, guest;
  ASSERT_EQ(owner.Open(server), 0);
  ASSERT_EQ(owner.Session("owner"), 0);
  // The only record of table 2, which is why the owner's count at the end is 1.
  ASSERT_GE(owner.Create(2, "secret"), 0);
  ASSERT_EQ(owner.Send(kRequestSelectAll, Fields().W(2)).status, 0);
  // The owner makes the set and the named selection before the guest arrives, so the refusals
  // concern things that exist.
  ASSERT_EQ(owner.Send(kRequestSetFromSelection, name(shared).W(2).L(0)).status, 0);
  ASSERT_EQ(owner.Send(kRequestCopyNamedSelection, name(shared).W(2)).status, 0);
  ASSERT_EQ(guest.Open(server), 0);
  ASSERT_EQ(guest.Session("guest"), 0);
  // A well-formed record of table 2 with 8 bits in one byte and the name "g", so that the rights
  // alone can be the reason for refusing it. Setting single bytes is enough because the numbers
  // are small and stored low byte first.
  std::vector<uint8_t> record(size_t(kSetRecordHeadBytes) + 1, 0);
  record[kSetRecordTable] = 2;
  record[kSetRecordBitCount] = 8;
  record[kSetRecordName] = 1;
  record[kSetRecordName + 1] = 'g';
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
  };
  const Case cases[] = {
      {"use the set", kRequestUseSet, name(shared)},
      {"count the set", kRequestCountSetRecords, name(shared)},
      {"ask about a record of the set", kRequestIsRecordInSet, name(shared).L(0)},
      {"fetch the set", kRequestFetchSet, name(shared)},
      {"use the named selection", kRequestUseNamedSelection, name(shared)},
      {"store a set of the table", kRequestStoreSet, Fields().Put(record.data(), record.size())},
      {"the selection's bitmap", kRequestSelectionBitmap, Fields().W(2)},
      {"a record into a set", kRequestSetMembership, name("g").W(2).L(0).W(1)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guest.Send(c.code, c.data).status, kTableNotReached) << "the guest may not " << c.what;
  // The same count that the guest was refused works for the owner, so the set was there and the
  // guest's attempts left it intact.
  EXPECT_EQ(owner.Send(kRequestCountSetRecords, name(shared)).Long(), 1) << "the owner reaches it";
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
