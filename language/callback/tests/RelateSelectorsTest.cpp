// The related-selection selectors in the server, through the one entry, over a data file of people
// whose city names relate to a table of cities: the selection of one table gives the other its
// related records, checked against the records' own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "language/callback/SelectorDatabase.h"
#include "language/commands/tests/TestRecordForm.h"
#include "language/core/LanguageTask.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// Table and field numbers count from 1, while record numbers in these tests count from 0.
constexpr int16_t kPeople = 1;
constexpr int16_t kCities = 2;
constexpr int16_t kName = 1;
constexpr int16_t kCity = 2;
constexpr int16_t kCityName = 1;
// The index of a name here is also its record number in the city table, because SetUp saves the
// cities in this order into an empty table. Reordering the list moves the expected record numbers
// with it.
const char* const kCityNames[] = {"Oslo", "Rome", "Bern", "Kyiv"};
constexpr int kPersons = 12;

// Persons 4 and 9 get Lima, which has no city record, so their relation leads nowhere. The rest
// spread over the four cities: person 1 gives 3 % 4 = 3, Kyiv, and person 2 gives 6 % 4 = 2, Bern.
// Several people share each city, which the way back from cities to people needs in order to show
// more than one record.
std::string CityOf(int i) { return i % 5 == 4 ? "Lima" : kCityNames[(i * 3) % 4]; }

// Sets up two related tables in server mode and fills them through the same save path a program
// uses. The relation is stored on the people's city field alone, so a call starting from the
// cities has to find it from the other side.
class RelateSelectors : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SetProgramIsServer(true);
    // The descriptors registered so far are disposed before the two tables get new ones under the
    // same numbers.
    for (int16_t t : {kPeople, kCities}) TbDisposeHandle(GetTableDescriptor(t));
    TbHandle people = NewTableDescriptor(kPeople, 2);
    for (int16_t f : {kName, kCity}) {
      SetFieldType(people, f, kFieldAlpha);
      SetFieldWord(people, f, kFieldEntryAlphaLength, 20);
    }
    // Both words are needed for a relation: the related table and the field in it that holds the
    // matching value. kName gets neither, and the refusal test uses it as the field without a
    // relation.
    SetFieldWord(people, kCity, kFieldEntryRelatedTable, kCities);
    SetFieldWord(people, kCity, kFieldEntryRelatedField, kCityName);
    TbHandle cities = NewTableDescriptor(kCities, 1);
    SetFieldType(cities, kCityName, kFieldAlpha);
    SetFieldWord(cities, kCityName, kFieldEntryAlphaLength, 20);
    // Each descriptor is laid out once its field types and lengths are complete, and only then
    // registered. The records saved below depend on that layout.
    for (auto [t, d] : {std::pair{kPeople, people}, std::pair{kCities, cities}}) {
      command_records::LayOut(d);
      SetTableDescriptor(t, d);
      SetTableFieldList(t, d);
    }
    command_records::Install();
    SetCurrentProcessForContext(kProcess);
    // Save answers the record number, so any answer of 0 or more is a success and -1 stops the
    // setup.
    for (const char* city : kCityNames) ASSERT_GE(Save(kCities, {city}), 0);
    for (int i = 0; i < kPersons; ++i) ASSERT_GE(Save(kPeople, {"P" + std::to_string(i), CityOf(i)}), 0);
  }

  void TearDown() override {
    // Both tables let go of their current record while the engine processes still exist; the
    // processes, the record hook and server mode are undone after that.
    ServerSelectorDatabase().load(kPeople, kNoCurrentRecord);
    ServerSelectorDatabase().load(kCities, kNoCurrentRecord);
    ReleaseAllEngineProcesses();
    InstallHook<RecordFormServices>(RecordFormServices{});
    SetProgramIsServer(false);
    EngineFixture::TearDown();
  }

  // Makes a new record, sets its fields from number 1 upwards in the order of the values, and
  // saves it. Answers the number of the saved record, or -1 when the save reports an error.
  int32_t Save(int16_t table, const std::vector<std::string>& values) {
    const SelectorDatabase& db = ServerSelectorDatabase();
    db.load(table, kNewCurrentRecord);
    for (size_t f = 0; f < values.size(); ++f) {
      LangValue v{};
      v.tag = kLangShortString;
      // The value is a counted string: the length goes into byte 0 and the characters follow
      // without a closing zero, so a value can have at most 255 characters.
      v.string[0] = uint8_t(values[f].size());
      values[f].copy(reinterpret_cast<char*>(v.string + 1), values[f].size());
      db.setFieldValue(table, int16_t(f + 1), v);
    }
    if (db.save(table) != 0) return -1;
    return TableState(table)->currentRecord;
  }

  // Makes the given record numbers the table's selection. An empty list goes in as a count of 0
  // and has to leave an empty selection.
  static void Select(int16_t table, std::vector<int32_t> records) {
    ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
  }
  // Reads the selection position by position from 0, so comparing the result checks the order of
  // the records as well as which ones are there.
  static std::vector<int32_t> Selected(int16_t table) {
    std::vector<int32_t> records;
    for (int32_t p = 0; p < TableState(table)->selectionCount; ++p) records.push_back(SelectionGetRecord(p, table));
    return records;
  }
  // The last argument goes into the block's field slot for both selectors: a field number for
  // kSelRelateOneSelection, a table number for kSelRelateSelection.
  static EngineBlock Call(int16_t selector, int16_t table, int16_t second) {
    EngineBlock block;
    block.table = table;
    block.field = second;
    // 7 is neither of the answers the tests expect, so a flag of 0 or 1 afterwards was written by
    // the selector.
    block.flag = 7;
    DispatchEngineCallBack(selector, &block);
    return block;
  }

  static constexpr int16_t kProcess = 2;
  LanguageTaskScope task;
};

// People numbered 0 to 11 in saving order, cities 0 to 3.
TEST_F(RelateSelectors, TheRelatedRecordsOfASelectionEitherWay) {
  // For people 1 and 2 the cities are Kyiv and Bern, records 3 and 2, expected as 2, 3. Going back
  // from those cities gives everyone living there: 1, 2, 5, 6 and 10. Person 4 alone reaches no
  // city, and so nobody on the way back.
  for (std::vector<int32_t> people : {std::vector<int32_t>{}, {0}, {4}, {1, 2}, {0, 3, 4, 9}}) {
    std::set<std::string> reached;
    for (int32_t p : people) reached.insert(CityOf(p));
    std::vector<int32_t> cities;
    for (int32_t c = 0; c < 4; ++c)
      if (reached.count(kCityNames[c])) cities.push_back(c);
    std::vector<int32_t> related;
    // Lima is left out because the way back starts from city records and there is none for it.
    // With people 0, 3, 4 and 9 the result is 0, 3, 7, 8 and 11, without 4 and 9.
    for (int32_t p = 0; p < kPersons; ++p)
      if (reached.count(CityOf(p)) && CityOf(p) != "Lima") related.push_back(p);
    const std::string what = std::to_string(people.size()) + " people";

    Select(kPeople, people);
    EngineBlock along = Call(kSelRelateOneSelection, kPeople, kCity);
    EXPECT_EQ(along.error, 0) << what;
    EXPECT_EQ(Selected(kCities), cities) << what;

    // The people are selected again so that the second selector starts from the same records as
    // the first.
    Select(kPeople, people);
    EngineBlock between = Call(kSelRelateSelection, kPeople, kCities);
    EXPECT_EQ(between.error, 0) << what;
    EXPECT_EQ(between.flag, 1) << what;
    EXPECT_EQ(Selected(kCities), cities) << what;

    // This call starts from the city selection the previous one left, so it has to follow
    // directly. It replaces the selection of people, which can become larger than the one the
    // round began with.
    EngineBlock back = Call(kSelRelateSelection, kCities, kPeople);
    EXPECT_EQ(back.error, 0) << what;
    EXPECT_EQ(Selected(kPeople), related) << what;
  }
}

TEST_F(RelateSelectors, RefusalsLeaveTheSelectionsAsTheyWere) {
  // Table 9 and field 3 fail the checks on the numbers themselves. The cases with -9951 name a
  // field or table that gets past those checks but has no relation: kName was given none, and
  // nothing ties people to table 3.
  const struct {
    int16_t selector;
    int16_t table;
    int16_t second;
    int16_t error;
  } cases[] = {
      {kSelRelateOneSelection, 9, kCity, kEngineBadTable},
      {kSelRelateOneSelection, kPeople, 3, kEngineBadField},
      {kSelRelateOneSelection, kPeople, kName, -9951},
      {kSelRelateSelection, kPeople, 9, kEngineBadTable},
      {kSelRelateSelection, kPeople, 3, -9951},
  };
  // These two selections do not match each other: people 1 and 2 relate to cities 2 and 3. Had a
  // refused call carried out the relation after all, the city selection would no longer be just 3.
  Select(kPeople, {1, 2});
  Select(kCities, {3});
  for (const auto& c : cases) {
    EngineBlock block = Call(c.selector, c.table, c.second);
    EXPECT_EQ(block.error, c.error) << c.selector << " " << c.table << " " << c.second;
    // Only kSelRelateSelection has its flag checked: it is 1 after a success and 0 after a
    // refusal.
    if (c.selector == kSelRelateSelection) EXPECT_EQ(block.flag, 0) << c.table << " " << c.second;
    EXPECT_EQ(Selected(kPeople), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Selected(kCities), (std::vector<int32_t>{3}));
  }
}

// A client asks the server, which it cannot reach here: the lost connection is answered, after the
// block's own checks.
TEST(RelateSelectorsInAClient, WithoutTheServerTheLostConnectionIsAnswered) {
  // Two fields for each table are enough for the checks on the block, so no records or relations
  // are set up. Field 3 and table 9 are then out of range.
  for (int16_t t : {kPeople, kCities}) SetTableDescriptor(t, NewTableDescriptor(t, 2));
  const struct {
    int16_t selector;
    int16_t table;
    int16_t second;
    int16_t error;
  } cases[] = {
      {kSelRelateSelection, kPeople, kCities, -10002},
      {kSelRelateOneSelection, kPeople, kCity, -10002},
      {kSelRelateSelection, kPeople, 9, kEngineBadTable},
      {kSelRelateOneSelection, 9, kCity, kEngineBadTable},
      {kSelRelateOneSelection, kPeople, 3, kEngineBadField},
  };
  // The bad numbers give their own errors instead of -10002, which shows that they are found
  // before the server is asked.
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.field = c.second;
    block.flag = 7;
    DispatchEngineCallBack(c.selector, &block);
    EXPECT_EQ(block.error, c.error) << c.selector << " " << c.table << " " << c.second;
    if (c.selector == kSelRelateSelection) {
      EXPECT_EQ(block.flag, 0) << c.table << " " << c.second;
    }
  }
  // The table's entry is set to null after its descriptor is disposed, so that later tests do not
  // find a handle that is gone.
  for (int16_t t : {kPeople, kCities}) {
    TbDisposeHandle(TableDescriptor(t));
    SetTableDescriptor(t, nullptr);
  }
}

}  // namespace
