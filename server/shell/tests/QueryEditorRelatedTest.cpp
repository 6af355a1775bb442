// The query editor's lines on a related table, against a real server holding people whose city
// field relates to a table of cities: people found by their city's code, cities by their people's
// identifiers, compared with the same test made here over the records' own values.
#include <algorithm>
#include <cstring>

#include "app/dataentry/QueryEditor.h"
#include "server/shell/tests/RelatedClientFixture.h"
#include "server/shell/tests/ServerSelection.h"

namespace {

using namespace related_tables;

class QueryEditorRelated : public RelatedClientFixture {
 protected:
  QueryEditorRelated() : RelatedClientFixture(TestServerSettings{}) {}

  // Sorted because the tests build their expected lists in ascending order. Those lists hold the
  // loop indexes themselves, so a person or city must be stored under the record number equal to
  // its index.
  static std::vector<int32_t> Selection(int16_t table) {
    std::vector<int32_t> records = ServerSelectionOf(table);
    std::sort(records.begin(), records.end());
    return records;
  }

  struct Line {
    int16_t table, field;
    uint8_t op, conjunction;
    const char* value;
  };
  // Builds the lines through the editor's model, without its dialog, and returns what PerformQuery
  // gives. The error is dropped, so a failed query shows only as a count that differs from the
  // expected one. The field is set before the text because a value is read by its field's type.
  static int32_t Query(int16_t table, const std::vector<Line>& lines) {
    QueryEditorState state;
    state.table = table;
    for (const Line& l : lines) {
      AddQueryLine(state);
      EXPECT_TRUE(SetQueryLineField(state, l.table, l.field)) << l.table << ":" << l.field;
      SetQueryLineOperator(state, l.op);
      SetQueryLineConjunction(state, l.conjunction);
      unsigned char text[256];
      text[0] = uint8_t(std::strlen(l.value));
      std::memcpy(text + 1, l.value, text[0]);
      SetQueryLineText(state, text);
    }
    int16_t error = 0;
    return PerformQuery(state, &error);
  }

  // A person's city field may hold a code that no city has; such a person relates to no record and
  // must not be expected, even when the number itself passes the test.
  static bool CityExists(int32_t code) {
    for (int32_t c = 0; c < kCityCount; ++c)
      if (CodeOf(c) == code) return true;
    return false;
  }
};

TEST_F(QueryEditorRelated, TheRelatedTablesAreThoseOneRelationAway) {
  // The relation is followed both ways, from people to their city and from a city to its people.
  EXPECT_EQ(QueryRelatedTables(kPeople), std::vector<int16_t>{kCities});
  EXPECT_EQ(QueryRelatedTables(kCities), std::vector<int16_t>{kPeople});
  EXPECT_TRUE(QueryRelatedTables(kNotes).empty());
  QueryEditorState notes;
  notes.table = kNotes;
  AddQueryLine(notes);
  EXPECT_FALSE(SetQueryLineField(notes, kPeople, kId)) << "a table no relation reaches";
}

TEST_F(QueryEditorRelated, PeopleAreFoundByTheirCitysCode) {
  std::vector<int32_t> expected;
  for (int32_t p = 0; p < kPersons; ++p)
    if (CityExists(CityOf(p)) && CityOf(p) >= 20) expected.push_back(p);
  EXPECT_EQ(Query(kPeople, {{kCities, kCode, 4, 0, "20"}}), int32_t(expected.size()));
  EXPECT_EQ(Selection(kPeople), expected);

  expected.clear();
  // There is no CityExists test here, so the expected list relies on a city having code 0.
  for (int32_t p = 0; p < kPersons; ++p)
    if (IdOf(p) >= 6 && CityOf(p) == 0) expected.push_back(p);
  // Operator 4 is "at least" and 1 is "equal"; conjunction 1 joins the second line by "and".
  EXPECT_EQ(Query(kPeople, {{kPeople, kId, 4, 0, "6"}, {kCities, kCode, 1, 1, "0"}}), int32_t(expected.size()));
  EXPECT_EQ(Selection(kPeople), expected);
}

TEST_F(QueryEditorRelated, CitiesAreFoundByTheirPeoplesIdentifiers) {
  std::vector<int32_t> expected;
  for (int32_t c = 0; c < kCityCount; ++c) {
    // One person with an identifier below 4 is enough, and several still give the city once.
    bool any = false;
    for (int32_t p = 0; p < kPersons; ++p) any = any || (CityOf(p) == CodeOf(c) && IdOf(p) < 4);
    if (any) expected.push_back(c);
  }
  EXPECT_EQ(Query(kCities, {{kPeople, kId, 5, 0, "4"}}), int32_t(expected.size()));
  EXPECT_EQ(Selection(kCities), expected);
}

}  // namespace
