// Related selections made by a client against a real server (a process of its own): the call-back's
// selectors and the commands of a client's method ask the server, which relates the selections of
// the client's process there; the client's tables then hold the selection the server made, at its
// first record. The selections are checked against the records' own values.
#include <functional>
#include <thread>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "language/callback/EngineCallBack.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "server/requests/tests/MethodStructure.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/shell/tests/RelatedClientFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VSelectionToArrayRequest.h"

namespace {

using namespace related_tables;

constexpr int16_t kEngineNoRelation = -9951;  // the engine's error for a field that starts no relation

// Puts a space after each number, the last one too, so {1, 2} gives "1 2 " and an empty list gives
// "". Literals compared with this text must end in a space as well. Comparing text instead of
// vectors makes a failure print the two lists of records.
std::string Text(const std::vector<int32_t>& records) {
  std::string s;
  for (int32_t r : records) s += std::to_string(r) + " ";
  return s;
}

class RelatedSelectionsOnAClient : public RelatedClientFixture {
 protected:
  RelatedSelectionsOnAClient() : RelatedClientFixture({}) {}

  // The selection of the client's process on the server, then the client's state brought in line.
  static void Select(int16_t table, const std::vector<int32_t>& records) {
    // The first request has to leave the server's selection empty, because the loop below only
    // appends; with an empty list nothing more is sent and the selection stays empty.
    const ClientRecordServices& client = Installed<ClientRecordServices>();
    ASSERT_EQ(client.request(kRequestSetSelectionSize, &table, 2, nullptr), 0);
    client.setSelection(table, 0, 0);  // the record numbers kept here dropped
    for (int32_t r : records) {
      // Six bytes with the record number first and the table in the last two. The order matters,
      // since the server gets nothing but these bytes.
      uint8_t block[6];
      std::memcpy(block, &r, 4);
      std::memcpy(block + 4, &table, 2);
      ASSERT_EQ(client.request(kRequestAppendToSelection, block, 6, nullptr), 0);
    }
    // Selected takes its count from the client's own table state, which the requests above went
    // past; without this refresh it would walk the wrong number of positions.
    ASSERT_TRUE(ClientRefreshSelectionInfo());
  }
  // The client's selection of the table, page by page from the server.
  static std::vector<int32_t> Selected(int16_t table) {
    std::vector<int32_t> records;
    // Positions in a selection count from 0, as record numbers do, and the order of the answer is
    // that of the selection.
    for (int32_t p = 0; p < ClientTable(table)->shared.count; ++p)
      records.push_back(ClientSelectionRecordNumber(p, table));
    return records;
  }
  static int32_t Current(int16_t table) {
    const ClientTableContext* s = ClientTable(table);
    // The record number is believed only while a record is loaded; otherwise the answer is
    // kNoRecordNumber, whatever number the state still holds.
    return s->loaded ? s->shared.record : kNoRecordNumber;
  }
  // The field member carries the second argument of either selector: a field number for
  // kSelRelateOneSelection, a table number for kSelRelateSelection.
  static EngineBlock Call(int16_t selector, int16_t table, int16_t second) {
    EngineBlock block;
    block.table = table;
    block.field = second;
    // Neither 0 nor 1, so a check for one of those values passes only if the call has written the
    // flag.
    block.flag = 7;
    DispatchEngineCallBack(selector, &block);
    return block;
  }
};

// For each way of relating and each source selection, the target must hold exactly the records
// computed from the test data, with the first one current, and the source must be unchanged.
TEST_F(RelatedSelectionsOnAClient, TheSelectorsRelateTheSelectionsOnTheServer) {
  struct Case {
    const char* what;
    int16_t selector;
    int16_t table;
    int16_t second;
    int16_t from;
    int16_t to;
  };
  const Case cases[] = {
      {"along the city field", kSelRelateOneSelection, kPeople, kCity, kPeople, kCities},
      {"people to cities", kSelRelateSelection, kPeople, kCities, kPeople, kCities},
      {"cities to people", kSelRelateSelection, kCities, kPeople, kCities, kPeople},
  };
  // The lists cover an empty source, single records, and several at once. Person 4 has a city code
  // that no city carries, so {4} must give an empty selection, while in {0, 3, 4, 9} that person
  // just adds nothing. The cities {3, 1} are out of record order.
  const std::vector<std::vector<int32_t>> people = {{}, {0}, {4}, {1, 2}, {0, 3, 4, 9}};
  const std::vector<std::vector<int32_t>> cities = {{}, {0}, {3, 1}, {0, 1, 2, 3}};
  for (const Case& c : cases) {
    for (const std::vector<int32_t>& source : c.from == kPeople ? people : cities) {
      const std::string what = std::string(c.what) + " from " + Text(source);
      Select(c.from, source);
      // A record of the target table is made current before the call, so the check on the current
      // record proves a change: when the expected selection is empty, this record must be gone and
      // not merely left loaded.
      ASSERT_TRUE(ClientLoadCurrentRecord(c.to == kPeople ? 5 : 2, c.to)) << what;
      const EngineBlock block = Call(c.selector, c.table, c.second);
      EXPECT_EQ(block.error, 0) << what;
      // The flag is checked for the table to table selector alone; nothing is asserted about it
      // for the selector that takes a field.
      if (c.selector == kSelRelateSelection) {
        EXPECT_EQ(block.flag, 1) << what;
      }
      const std::vector<int32_t> expected = c.from == kPeople ? CitiesOf(source) : PeopleOf(source);
      EXPECT_EQ(Text(Selected(c.to)), Text(expected)) << what;
      EXPECT_EQ(Current(c.to), expected.empty() ? kNoRecordNumber : expected[0]) << what << ": the first record";
      // This is the size of the whole table, not of the selection, and relating must not alter it.
      EXPECT_EQ(ClientTable(c.to)->shared.recordCount, c.to == kPeople ? kPersons : kCityCount) << what;
      EXPECT_EQ(Text(Selected(c.from)), Text(source)) << what << ": the source is left as it was";
    }
  }
}

TEST_F(RelatedSelectionsOnAClient, RefusalsAndALostConnectionLeaveTheSelections) {
  struct Case {
    const char* what;
    int16_t selector;
    int16_t table;
    int16_t second;
    int16_t error;
  };
  // The first two cases name things outside the structure. The last two name an existing field and
  // an existing table that take part in no fitting relation, and these must give a different error
  // from the bad numbers.
  const Case cases[] = {
      {"a table outside the structure", kSelRelateSelection, kPeople, 9, kEngineBadTable},
      {"a field outside the table", kSelRelateOneSelection, kPeople, 3, kEngineBadField},
      {"a field that starts no relation", kSelRelateOneSelection, kPeople, kId, kEngineNoRelation},
      {"tables no relation joins", kSelRelateSelection, kPeople, kNotes, kEngineNoRelation},
  };
  // Set once, before the loop: a refusal that disturbed a selection would fail its own case, and
  // the damage would stay visible in the cases after it.
  Select(kPeople, {1, 2});
  Select(kCities, {3});
  for (const Case& c : cases) {
    const EngineBlock block = Call(c.selector, c.table, c.second);
    EXPECT_EQ(block.error, c.error) << c.what;
    if (c.selector == kSelRelateSelection) {
      EXPECT_EQ(block.flag, 0) << c.what;
    }
    EXPECT_EQ(Text(Selected(kPeople)), "1 2 ") << c.what;
    EXPECT_EQ(Text(Selected(kCities)), "3 ") << c.what;
  }
  // With the connection gone the record numbers can no longer be asked from the server, so the
  // last check reads just the count kept by the client, still 1 from the selection {3}.
  CloseAllServerConnections();
  const EngineBlock lost = Call(kSelRelateSelection, kPeople, kCities);
  EXPECT_EQ(lost.error, kConnectionFailed);
  EXPECT_EQ(lost.flag, 0);
  EXPECT_EQ(ClientTable(kCities)->shared.count, 1);
}

// Reads one column of the answer, counted from 1. A column that is absent or not of long integers
// gives {-1}, which cannot be confused with an empty column, a valid result for a range outside
// the selection.
std::vector<int32_t> Longs(TbHandle answer, int16_t column) {
  int16_t tag = 0;
  LangArrayPayload a{};
  std::vector<int32_t> out;
  if (!VSelectionToArrayRequest::GetColumn(answer, column, &tag, &a) || tag != kLangLongArray) return {-1};
  // The elements run from 1 to count; element 0 is not part of the values.
  for (int32_t n = 1; n <= a.count; ++n) out.push_back(reinterpret_cast<const int32_t*>(*a.handle)[n]);
  return out;
}

// Ranges of a client's selection read into arrays through the call-back (504): the record numbers
// and both fields of the records at those positions, in selection order, clipped to the selection.
TEST_F(RelatedSelectionsOnAClient, ASelectionsFieldsComeIntoArraysFromTheServer) {
  const std::vector<int32_t> selection = {9, 0, 4, 3, 11, 5};
  Select(kPeople, selection);
  // Columns are numbered from 1 in the order they are added, so 1 is the record number (asked for
  // as field 0), 2 the identifier and 3 the city code.
  VSelectionToArrayRequest request(kPeople);
  ASSERT_TRUE(request.AddColumn(kPeople, 0));
  ASSERT_TRUE(request.AddColumn(kPeople, kId));
  ASSERT_TRUE(request.AddColumn(kPeople, kCity));
  struct Case {
    int32_t first, count;
    size_t from, to;  // positions from 0, to excluded
  } cases[] = {{0, 0, 0, 6}, {1, 6, 0, 6}, {2, 3, 1, 4}, {5, 10, 4, 6}, {7, 2, 6, 6}, {3, 0, 2, 2}};
  // The first position counts from 1. {2, 3} covers indexes 1 to 3, records 0, 4 and 3; {5, 10} is
  // cut to the last two, 11 and 5; {7, 2} starts past the six records and {3, 0} asks for none,
  // and both must still give an answer, with empty columns. {0, 0} stands for the whole selection.
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.first) + " " + std::to_string(c.count);
    TbHandle answer = request.Execute(c.first, c.count);
    ASSERT_NE(answer, nullptr) << what;
    std::vector<int32_t> records, ids, cities;
    for (size_t p = c.from; p < c.to; ++p) {
      records.push_back(selection[p]);
      ids.push_back(IdOf(selection[p]));
      cities.push_back(CityOf(selection[p]));
    }
    EXPECT_EQ(Text(Longs(answer, 1)), Text(records)) << what;
    EXPECT_EQ(Text(Longs(answer, 2)), Text(ids)) << what;
    EXPECT_EQ(Text(Longs(answer, 3)), Text(cities)) << what;
    // The answer belongs to the caller, so it is released in every round, after the last column
    // has been read.
    VSelectionToArrayRequest::DisposeResult(answer);
  }
  CloseAllServerConnections();
  EXPECT_EQ(request.Execute(0, 0), nullptr) << "without the server nothing is read";
}

// Gives a variable's value as text, so that numbers and booleans compare alike: a long 1, a real
// 1.0 and true all read "1". The fraction of a real is cut off, and another type shows as its tag
// number.
std::string Interprocess(const std::string& name) {
  unsigned char p[32];
  // The name is passed as a length byte followed by its characters, which leaves room for 31
  // characters in the buffer.
  p[0] = uint8_t(name.size());
  std::memcpy(p + 1, name.data(), name.size());
  LangValue v;
  GetNamedVariable(kScopeInterprocess, p, v, 0);
  const std::string text = v.tag == kLangLong      ? std::to_string(v.longValue)
                           : v.tag == kLangReal    ? std::to_string(int64_t(v.real))
                           : v.tag == kLangBoolean ? (v.boolean ? "1" : "0")
                                                   : "tag " + std::to_string(v.tag);
  DisposeValue(v);
  return text;
}

// A body run in a language process of this client, with its own table states.
std::function<void()>* gBody = nullptr;
// The process starts at a function without arguments, so the body reaches it through gBody. The
// task scope has to be in place before the body runs and lasts until it returns.
void RunBody() {
  LanguageTaskScope scope;
  (*gBody)();
}
bool InAProcess(std::function<void()> body) {
  // gBody points at this call's own parameter, so it holds only while the call runs, and one body
  // can be run at a time.
  gBody = &body;
  // The literal is split because a \x escape takes in every hexadecimal digit that follows: in
  // "\x04Body" the B would become part of the length byte.
  const int16_t process =
      NewLanguageProcess(RunBody, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x04" "Body"));
  // The new process advances through the scheduler passes made here. Up to 4000 passes with a
  // pause of a millisecond bound the wait to some seconds, so a body that never ends fails the
  // test instead of hanging it.
  for (int i = 0; i < 4000 && process > 0 && ProcessIsAlive(process); ++i) {
    RunSchedulerPass(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // True only if the process was created and has ended; a creation that failed skips the loop and
  // gives false.
  return process > 0 && !ProcessIsAlive(process);
}

// The method "Relate" run in a process of this client: its runtime error (-3 when it did not start,
// -2 when it did not end).
int16_t RunInAProcess() {
  int16_t error = -2;
  InAProcess([&] {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "Relate"), &started);
    error = started ? PendingRuntimeError() : int16_t(-3);
  });
  return error;
}

TEST_F(RelatedSelectionsOnAClient, TheCommandsOfAClientsMethodAskTheServer) {
  // The client's services are copied before the syntax is prepared and installed again afterwards,
  // so the methods run with the services the client had, whatever the preparation installs.
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  struct Case {
    const char* what;
    const char* line;
    int16_t from;
    std::vector<int32_t> source;
    int16_t to;
    std::vector<int32_t> expected;
  };
  // The two #350 cases start from a selection of one person and expect five and three records, so
  // that command must draw on the whole table and not on the current selection.
  const Case cases[] = {
      {"through the relation", "#340([1:2])", kPeople, {0, 3, 4, 9}, kCities,
       CitiesOf({0, 3, 4, 9})},
      {"none through the relation", "#340([1:2])", kPeople, {4}, kCities, {}},
      {"the people of the cities", "#349([1:2])", kCities, {3, 1}, kPeople, PeopleOf({3, 1})},
      {"the first five identifiers", "#350([1:1];5)", kPeople, {2}, kPeople,
       PeopleInIdOrder(5, false)},
      {"the last three identifiers", "#350([1:1];3;<)", kPeople, {2}, kPeople,
       PeopleInIdOrder(3, true)},
  };
  for (const Case& c : cases) {
    // The same method is given new lines for each case. It clears vOK first, so a 1 left by the
    // case before cannot pass for success, and copies OK only after the command has run.
    structure.Add(1, "Relate", {"<>vOK:=0", c.line, "<>vOK:=OK"});
    Select(c.from, c.source);
    EXPECT_EQ(RunInAProcess(), 0) << c.what;
    EXPECT_EQ(Interprocess("<>vOK"), "1") << c.what;
    // The method's process shares this connection, and with it the selections on the server.
    ASSERT_TRUE(ClientRefreshSelectionInfo());
    EXPECT_EQ(Text(Selected(c.to)), Text(c.expected)) << c.what;
  }
  CloseAllServerConnections();
  for (const char* line : {"#340([1:2])", "#349([1:2])", "#350([1:1];2)"}) {
    structure.Add(1, "Relate", {"<>vOK:=0", line, "<>vOK:=OK"});
    EXPECT_EQ(RunInAProcess(), kConnectionFailed) << line << ": without the server";
    EXPECT_EQ(Interprocess("<>vOK"), "0") << line;
  }
  DisposeSchedulerTables();
}

// The relation commands of a client's method: the related one record from a many field (found,
// none, created, from the value as last saved), the related many records of a one field, and a
// field without relation refused.
TEST_F(RelatedSelectionsOnAClient, TheRelationCommandsOfAClientsMethodFindTheRelatedRecords) {
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  InitSchedulerSettings();
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int16_t from;
    int32_t current;  // the record made current first, -1 none
    int16_t to;
    std::vector<int32_t> expected;
    int16_t error;
  };
  // Person 3 is saved with the code of city 1. Assigning 30 without saving changes only the loaded
  // record: #42 follows the new value to city 3, while #44 still goes by the saved one to city 1.
  // #262 and #263 differ in the same way for a city. In the last case a city is created, and as
  // records count from 0 its number is kCityCount.
  const Case cases[] = {
      {"the city of a person", {"#42([1:2])"}, kPeople, 3, kCities, {1}, 0},
      {"the city of a changed person", {"[1:2]:=30", "#42([1:2])"}, kPeople, 3, kCities, {3}, 0},
      {"the city as last saved", {"[1:2]:=30", "#44([1:2])"}, kPeople, 3, kCities, {1}, 0},
      {"no city of that code", {"#42([1:2])"}, kPeople, 4, kCities, {}, 0},
      {"the people of a city", {"#262([2:1])"}, kCities, 1, kPeople, PeopleOf({1}), 0},
      {"the people of a changed city", {"[2:1]:=0", "#262([2:1])"}, kCities, 1, kPeople, PeopleOf({0}), 0},
      {"the people as last saved", {"[2:1]:=0", "#263([2:1])"}, kCities, 1, kPeople, PeopleOf({1}), 0},
      {"no city current", {"#262([2:1])"}, kCities, -1, kPeople, {}, 0},
      {"a field without relation", {"#42([1:1])"}, kPeople, 3, kCities, {}, 16},
      {"the automatic relations of a person's table", {"#310(1=1;1=0)", "#42([1])", "#310(1=0;1=0)"}, kPeople, 3,
       kCities, {1}, 0},
      {"every relation to a city's table", {"#262([2])"}, kCities, 2, kPeople, PeopleOf({2}), 0},
      {"a city made for a person", {"#65([1:2])"}, kPeople, 9, kCities, {kCityCount}, 0},
  };
  for (const Case& c : cases) {
    structure.Add(1, "Relate", c.lines);
    // These starting values match no expected result, so a body that stops before setting them
    // fails the checks below.
    std::vector<int32_t> selected;
    int32_t current = -2;
    int16_t error = -1;
    ASSERT_TRUE(InAProcess([&] {
      // The process has its own table states, so the record must be loaded inside the body, and
      // the selection and current record must be read there too, before the process ends.
      ClientLoadCurrentRecord(c.current, c.from);  // -1: none
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x06" "Relate"), &started);
      error = started ? PendingRuntimeError() : int16_t(-3);
      selected = Selected(c.to);
      current = Current(c.to);
    })) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    // For a refused command the error is the whole expectation; the selection it leaves is not
    // checked.
    if (c.error != 0) continue;
    EXPECT_EQ(Text(selected), Text(c.expected)) << c.what;
    EXPECT_EQ(current, c.expected.empty() ? kNoRecordNumber : c.expected[0]) << c.what << ": the first record";
  }
  CloseAllServerConnections();
  DisposeSchedulerTables();
}

// People whose street relates to the streets of a city (a subtable of the cities): a person's
// street makes the matching street of the current city its current subrecord, or with 65 a new
// street appended when none matches.
constexpr int16_t kStreets = 2, kStreetNumber = 1, kStreetTable = 100;
// Run by the server and again by the client, since both sides must describe the same structure.
// The counts are the fields of the three tables: two, two and one.
void DescribeStreets() {
  SetStructureCounts({2, 2, 1});
  TbHandle people = NewTableDescriptor(kPeople, 2);
  SetFieldType(people, kId, kFieldLong);
  SetFieldType(people, kCity, kFieldLong);
  SetFieldWord(people, kCity, kFieldEntryRelatedTable, kCities);
  SetFieldWord(people, kCity, kFieldEntryRelatedField, kStreetNumber);
  // The related field lies inside a subtable, so the table and field numbers do not suffice. A
  // path of one step follows: its length, then, one two-byte word further, the subtable field
  // kStreets. Together they lead from the person's field to [2:2:1].
  SetFieldWord(people, kCity, kFieldEntryPathLength, 1);
  SetFieldWord(people, kCity, kFieldEntryPathLength + 2, kStreets);
  SetTableDescriptor(kPeople, people);
  // The descriptor is made with table number 0 and reached in two ways: through the cities' field
  // and under kStreetTable. The number stored in that field must be the one it is registered with
  // below.
  TbHandle streets = NewTableDescriptor(0, 1);
  SetFieldType(streets, kStreetNumber, kFieldLong);
  TbHandle cities = NewTableDescriptor(kCities, 2);
  SetFieldType(cities, kCode, kFieldLong);
  SetFieldType(cities, kStreets, kFieldSubtable);
  SetDescriptorSubtable(cities, kStreets, streets);
  SetFieldWord(cities, kStreets, kFieldEntrySubtableNumber, kStreetTable);
  (*cities)[kDescriptorHasSubtables] = 1;
  SetTableDescriptor(kCities, cities);
  SetSubtableDescriptor(kStreetTable, streets);
  TbHandle notes = NewTableDescriptor(kNotes, 1);
  SetFieldType(notes, 1, kFieldText);
  SetTableDescriptor(kNotes, notes);
}

// Starts its own server instead of using the fixture, because the structure differs, and so it has
// to undo the description and stop the server itself.
TEST(RelationIntoASubtableOnAClient, TheMatchingStreetBecomesCurrent) {
  TestServer server{TestServerSettings{.describe = DescribeStreets}};
  ASSERT_TRUE(server.started);
  DescribeStreets();
  SetProgramIsServer(false);
  const ApplicationServices application = Installed<ApplicationServices>();
  shipped_syntax::Prepare();
  InstallHook<ApplicationServices>(application);
  InitSchedulerSettings();
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  MethodStructure structure;
  ASSERT_TRUE(structure.Open());
  // The method saves a city with streets 5 and 6, a person with street 6 and one with street 9.
  // With the city and the first person loaded, #42 makes street 6 current. For the second person
  // no street is 9, so #65 appends one; its number reads 0, not 9, as the person's value is not
  // copied into it. The city then has three streets.
  structure.Add(1, "Relate",
                {"#68([2])", "[2:1]:=0", "#72([2:2])", "[2:2:1]:=5", "#72([2:2])", "[2:2:1]:=6", "#53([2])",
                 "#68([1])", "[1:1]:=1", "[1:2]:=6", "#53([1])", "#68([1])", "[1:1]:=2", "[1:2]:=9", "#53([1])",
                 "#242([2];0)", "#242([1];0)", "#42([1:2])", "<>vFound:=[2:2:1]", "#242([1];1)", "#65([1:2])",
                 "<>vMade:=[2:2:1]", "<>vCount:=#7([2:2])"});
  EXPECT_EQ(RunInAProcess(), 0);
  EXPECT_EQ(Interprocess("<>vFound"), "6") << "the street the person's field names";
  EXPECT_EQ(Interprocess("<>vMade"), "0") << "a new street";
  EXPECT_EQ(Interprocess("<>vCount"), "3") << "appended to the city's streets";
  CloseAllServerConnections();
  DisposeSchedulerTables();
  // The structure belongs to the whole process, so it is emptied for the tests that run
  // afterwards.
  SetStructureCounts({});
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
