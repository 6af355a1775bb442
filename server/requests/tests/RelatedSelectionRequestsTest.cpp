// The related-selection requests on a real server: a selection of the client's process there
// carried to the one table along a field, to the many table along it, between two tables, and the
// first or last records of a field's order; the selection the server leaves, and the state it
// answers, checked against the records' own values. Refusals leave the selections as they were.
#include <string>
#include <vector>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/requests/tests/TestServer.h"

namespace {

using namespace related_tables;

// Sends relation requests through a test client to a running server and compares the selection
// each one leaves with a list that RelatedTables.h works out from the formulas that filled the
// records. The fixture starts a server, opens a session and saves the records before each test, so
// that record numbers equal the loop indexes of SaveRecords. A test sets a source with Select,
// sends its request and reads the result back with Selected. The rights test has its own server,
// since it needs two users and installed rights.
void DescribeOnServer() { Describe(); }

class RelatedSelectionRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(client.Open(server), 0);
    ASSERT_EQ(client.Session("Designer"), 0);
    ASSERT_TRUE(SaveRecords(client));
  }

  // Records are appended one by one in the order given, so {3, 1} keeps that order and an empty
  // list appends nothing. The ASSERT_ macros need a void function; a failure leaves this helper
  // but not the calling test.
  void Select(int16_t table, const std::vector<int32_t>& records) {
    ASSERT_EQ(client.Send(kRequestSetSelectionSize, Fields().W(table)).status, 0);
    for (int32_t r : records) ASSERT_EQ(client.Send(kRequestAppendToSelection, Fields().L(r).W(table)).status, 0);
  }
  std::vector<int32_t> Selected(int16_t table) {
    const Reply r = client.Send(kRequestSelectionPage, Fields().W(table).L(0));
    std::vector<int32_t> records;
    for (size_t at = 0; at + 4 <= r.data.size(); at += 4) records.push_back(r.Long(at));
    return records;
  }

  // Members are destroyed in reverse order, so the client goes before the server it is connected
  // to.
  TestServer server{TestServerSettings{.describe = DescribeOnServer}};
  TestClient client;
};

// Each number is followed by a space, the last one too: {1, 2} becomes "1 2 " and an empty list an
// empty string. Literals compared with it need that closing space.
std::string Text(const std::vector<int32_t>& records) {
  std::string s;
  for (int32_t r : records) s += std::to_string(r) + " ";
  return s;
}

TEST_F(RelatedSelectionRequests, TheServerRelatesTheSelectionsOfTheClientsProcess) {
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t from;
    int16_t to;
    bool fromPeople;  // the source selection is of people (else of cities)
  };
  // kCity and kCities are both 2, so the second and third cases send the same first two words, 1
  // and 2; the last word alone tells a field (1) from a second table (2).
  const Case cases[] = {
      {"to the one table along the field", kRequestFieldOperation, Fields().W(3).W(kPeople).W(kCity), kPeople,
       kCities, true},
      {"to the many table along the field", kRequestRelatedSelection, Fields().W(kPeople).W(kCity).W(1), kCities,
       kPeople, false},
      {"people to cities", kRequestRelatedSelection, Fields().W(kPeople).W(kCities).W(2), kPeople, kCities, true},
      {"cities to people", kRequestRelatedSelection, Fields().W(kCities).W(kPeople).W(2), kCities, kPeople, false},
  };
  // Person 4 has city code 99, which no city has, so {4} must give an empty result. {0, 3, 4, 9}
  // has codes 0, 10, 99 and 99 and gives cities 0 and 1; {3, 1} gives cities 1 and 3, in record
  // order although the source is not.
  const std::vector<std::vector<int32_t>> sources = {{}, {0}, {4}, {1, 2}, {0, 3, 4, 9}, {3, 1}};
  for (const Case& c : cases) {
    for (const std::vector<int32_t>& source : sources) {
      // For a source of cities, {4} and {0, 3, 4, 9} are skipped, since record 4 lies past the
      // last city, 3; the other four lists run.
      if (!c.fromPeople && (source.size() > 2 || (!source.empty() && source[0] >= kCityCount))) continue;
      const std::string what = std::string(c.what) + " from " + Text(source);
      Select(c.from, source);
      const Reply r = client.SendLong(c.code, c.data, kSelectionStateBytes);
      ASSERT_EQ(r.status, 0) << what;
      const std::vector<int32_t> expected = c.fromPeople ? CitiesOf(source) : PeopleOf(source);
      EXPECT_EQ(Text(Selected(c.to)), Text(expected)) << what;
      ASSERT_EQ(r.data.size(), 12u) << what;
      EXPECT_EQ(r.Long(0), int32_t(expected.size())) << what << ": the selection size";
      EXPECT_EQ(r.Long(4), c.to == kPeople ? kPersons : kCityCount) << what << ": the record count";
      EXPECT_EQ(Text(Selected(c.from)), Text(source)) << what << ": the source is left as it was";
    }
  }
}

TEST_F(RelatedSelectionRequests, TheFirstOrLastRecordsOfAFieldsOrder) {
  for (int32_t n : {0, 1, 5, 12, 40}) {
    for (bool fromEnd : {false, true}) {
      const std::string what = std::to_string(n) + (fromEnd ? " last" : " first");
      // Person 2 alone is no expected answer for any n here, so a request that left the selection
      // as it was would fail, even for n = 0.
      Select(kPeople, {2});
      // A negative table number asks for the order from its end. For n = 5 the identifiers 0 to 4
      // belong to people 0, 7, 2, 9, 4, and 11 down to 7 to people 5, 10, 3, 8, 1; n = 40 gives
      // all 12.
      const Reply r = client.SendLong(kRequestFieldOrderSelection,
                                      Fields().L(n).W(kId).W(int16_t(fromEnd ? -kPeople : kPeople)),
                                      kSelectionStateBytes);
      ASSERT_EQ(r.status, 0) << what;
      const std::vector<int32_t> expected = PeopleInIdOrder(n, fromEnd);
      EXPECT_EQ(Text(Selected(kPeople)), Text(expected)) << what;
      EXPECT_EQ(r.Long(0), int32_t(expected.size())) << what;
    }
  }
}

TEST_F(RelatedSelectionRequests, RefusalsLeaveTheSelectionsAsTheyWere) {
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // People have fields 1 and 2, so 3 and 7 are outside; the tables end at 3, so 9 and -9 are
  // outside; the notes exist but take part in no relation.
  const Case cases[] = {
      {"another kind of field operation", kRequestFieldOperation, Fields().W(2).W(kPeople).W(kCity),
       kBadRequestData},
      {"a field that starts no relation", kRequestFieldOperation, Fields().W(3).W(kPeople).W(kId), kEngineNoRelation},
      {"a table outside the structure", kRequestFieldOperation, Fields().W(3).W(9).W(kCity), kBadTable},
      {"a field outside the table", kRequestRelatedSelection, Fields().W(kPeople).W(3).W(1), kBadRequestData},
      {"no relation along the field", kRequestRelatedSelection, Fields().W(kPeople).W(kId).W(1), kEngineNoRelation},
      {"another form", kRequestRelatedSelection, Fields().W(kPeople).W(kCities).W(3), kBadRequestData},
      {"tables no relation joins", kRequestRelatedSelection, Fields().W(kPeople).W(kNotes).W(2), kEngineNoRelation},
      {"a second table outside", kRequestRelatedSelection, Fields().W(kPeople).W(9).W(2), kBadTable},
      {"a short request", kRequestRelatedSelection, Fields().W(kPeople).W(kCities), kBadRequestData},
      {"a short order request", kRequestFieldOrderSelection, Fields().L(3).W(kId), kBadRequestData},
      {"an order of a table outside", kRequestFieldOrderSelection, Fields().L(3).W(kId).W(-9), kBadTable},
      {"an order of a field outside", kRequestFieldOrderSelection, Fields().L(3).W(7).W(kPeople), kBadRequestData},
  };
  // People 1 and 2 live in cities 3 and 2, and city 3 holds people 1 and 5, so neither selection
  // is the other's related one. A refused request that still wrote its result would show.
  Select(kPeople, {1, 2});
  Select(kCities, {3});
  for (const Case& c : cases) {
    EXPECT_EQ(client.SendLong(c.code, c.data, kSelectionStateBytes).status, c.status) << c.what;
    EXPECT_EQ(Text(Selected(kPeople)), "1 2 ") << c.what;
    EXPECT_EQ(Text(Selected(kCities)), "3 ") << c.what;
  }
}

// A server whose guests may not reach the cities: every request that would read or change them
// is refused for a guest, and the guest's selections stay as they were.
int16_t CheckUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "guest" ? 5 : 2;
  return 0;
}
// Refuses one combination, the cities for user 5. With no current process there is no user to
// judge, and the table counts as available.
bool ReachesCities(int16_t table) {
  const ServerProcessRecord* p = CurrentServerProcess();
  return table != kCities || !p || p->user != 5;
}
bool Always(int16_t) { return true; }
bool Never(int16_t) { return false; }
int16_t Owner() { return 1; }
void InstallRights() {
  InstallHook<EngineSecurityServices>({
      .mayCreateRecords = Always,
      .mayModifyRecords = Always,
      .mayDeleteRecords = Always,
      .tableAvailable = ReachesCities,
      .tableReadOnly = Never,
      .ownerGroup = Owner,
  });
}

TEST(RelatedSelectionRights, ATableTheUserMayNotReachIsNeitherReadNorChanged) {
  static ServerSessionServices users{
      .checkSessionUser = CheckUser,
      .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
      .connectionClosed = [](int32_t, int32_t, int32_t) {},
  };
  TestServerSettings settings;
  settings.session = &users;
  settings.prepare = InstallRights;
  settings.describe = DescribeOnServer;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  TestClient owner, guest;
  ASSERT_EQ(owner.Open(server), 0);
  ASSERT_EQ(owner.Session("owner"), 0);
  ASSERT_TRUE(SaveRecords(owner));
  ASSERT_EQ(guest.Open(server), 0);
  ASSERT_EQ(guest.Session("guest"), 0);
  ASSERT_EQ(guest.Send(kRequestSelectAll, Fields().W(kPeople)).status, 0);
  struct Case {
    const char* what;
    int16_t code;
    Fields data;
  };
  const Case cases[] = {
      {"to the cities along the field", kRequestFieldOperation, Fields().W(3).W(kPeople).W(kCity)},
      {"from the cities along the field", kRequestRelatedSelection, Fields().W(kPeople).W(kCity).W(1)},
      {"people to cities", kRequestRelatedSelection, Fields().W(kPeople).W(kCities).W(2)},
      {"cities to people", kRequestRelatedSelection, Fields().W(kCities).W(kPeople).W(2)},
      {"the order of the cities", kRequestFieldOrderSelection, Fields().L(2).W(kCode).W(kCities)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guest.SendLong(c.code, c.data, kSelectionStateBytes).status, kEngineTableNotAvailable) << c.what;
    // All 12 people make 48 bytes. People 4 and 9 live in no saved city, so a relation from the
    // cities could select 10 people at most, 40 bytes, and would not pass for the old selection.
    EXPECT_EQ(guest.Send(kRequestSelectionPage, Fields().W(kPeople).L(0)).data.size(), size_t(4 * kPersons))
        << c.what << ": the people's selection is left";
  }
  // The first of the refused requests succeeds for the owner, so the refusal comes from the user's
  // rights and not from the request's form.
  const Reply allowed = owner.SendLong(kRequestFieldOperation, Fields().W(3).W(kPeople).W(kCity), kSelectionStateBytes);
  EXPECT_EQ(allowed.status, 0) << "the owner reaches the cities";
}

}  // namespace
