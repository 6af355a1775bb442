// Selections carried along the people's relation to cities (both ways, with and without the
// indexes of the two ends) and the ends of a field's order, checked against the same answers
// computed here from the records the method made.
#include <algorithm>
#include <set>

#include "language/commands/tests/CommandFixture.h"

namespace {

constexpr int kPersons = 40;
const char* const kCityNames[] = {"Oslo", "Rome", "Paris", "Bern", "Kyiv"};
constexpr int kCityCount = 5;

// The city of person i: one of the cities, or a name no city has.
std::string CityOf(int i) { return i % 7 == 6 ? "Lima" : kCityNames[(i * 3) % kCityCount]; }
int AgeOf(int i) { return (i * 17) % kPersons; }

class RelatedSelectionCommandsTest : public CommandFixture {
 protected:
  static std::vector<std::string> Town() {
    std::vector<std::string> lines;
    for (int c = 0; c < kCityCount; ++c)
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([2])", std::string("[2:1]:=\"") + kCityNames[c] + "\"",
                                 "[2:2]:=" + std::to_string(c), "%STORE CURRENT RECORD%([2])"});
    for (int i = 0; i < kPersons; ++i)
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"P" + std::to_string(i) + "\"",
                                 "[1:2]:=" + std::to_string(AgeOf(i)), "[1:5]:=\"" + CityOf(i) + "\"",
                                 "%STORE CURRENT RECORD%([1])"});
    return lines;
  }
  // Lists a table's selection by a field, in selection order, with the record count and current record.
  static std::vector<std::string> List(const std::string& into, const std::string& table, const std::string& field) {
    return {into + ":=\"\"", "%SELECTION TO FIRST%(" + table + ")",
            "For($i;1;%SELECTION SIZE%(" + table + "))", into + ":=" + into + "+%TO TEXT%(" + field + ")+\" \"",
            "%SELECTION STEP FORWARD%(" + table + ")", "End for", "%SELECTION TO FIRST%(" + table + ")"};
  }
  // Takes away the indexes of the relation's two ends, so that the records are read one by one.
  void WithoutIndexes() {
    for (auto [table, field] : {std::pair<int16_t, int16_t>{kPeople, kCity}, {kCities, kCityName}}) {
      TbHandle d = fDescriptors[size_t(table - 1)];
      SetFieldWord(d, field, kFieldEntryFlags, int16_t(FieldWord(d, field, kFieldEntryFlags) | 0x0200));
    }
  }
};

// Many to one: the cities of the people of a selection; one to many: the people of a selection of cities.
TEST_F(RelatedSelectionCommandsTest, SelectionsFollowTheRelationBothWays) {
  for (bool indexed : {true, false}) {
    for (int below : {0, 1, 5, 13, 40}) {
      std::vector<std::string> lines = Town();
      lines.push_back("%QUERY BY CRITERIA%([1];[1:2];<;" + std::to_string(below) + ")");
      lines.push_back("%SELECTION THROUGH RELATION%([1:5])");
      lines.push_back("ok1:=OK");
      for (const std::string& l : List("cities", "[2]", "[2:1]")) lines.push_back(l);
      lines.push_back("%SELECTION FIELD REQUEST%([1:5])");
      lines.push_back("ok2:=OK");
      for (const std::string& l : List("people", "[1]", "[1:1]")) lines.push_back(l);
      Method("test", lines);
      if (!indexed) WithoutIndexes();
      Outcome o = Run("test", {"cities", "people", "ok1", "ok2"});
      // The same computed here: cities in record order, then the people of those cities.
      std::set<std::string> reached;
      for (int i = 0; i < kPersons; ++i)
        if (AgeOf(i) < below) reached.insert(CityOf(i));
      std::string cities, people;
      for (int c = 0; c < kCityCount; ++c)
        if (reached.count(kCityNames[c])) cities += std::string(kCityNames[c]) + " ";
      for (int i = 0; i < kPersons; ++i)
        if (reached.count(CityOf(i)) && CityOf(i) != "Lima") people += "P" + std::to_string(i) + " ";
      const std::string what = std::string(indexed ? "indexed" : "unindexed") + ", ages below " + std::to_string(below);
      EXPECT_EQ(o.error, 0) << what;
      EXPECT_EQ(o.values["cities"], cities) << what;
      EXPECT_EQ(o.values["people"], people) << what;
      EXPECT_EQ(o.values["ok1"], "1") << what;
      EXPECT_EQ(o.values["ok2"], "1") << what;
      CommandFixture::TearDown();
      CommandFixture::SetUp();
    }
  }
}

// The changed table starts at its first record; an empty result leaves none loaded.
TEST_F(RelatedSelectionCommandsTest, TheNewSelectionStartsAtItsFirstRecord) {
  struct Case {
    const char* query;
    const char* loaded;
    const char* first;
  } cases[] = {
      {"%QUERY BY CRITERIA%([1];[1:1];=;\"P1\")", "true", "Bern"},
      {"%QUERY BY CRITERIA%([1];[1:1];=;\"P6\")", "false", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Town();
    lines.insert(lines.end(), {c.query, "%SELECTION THROUGH RELATION%([1:5])", "loaded:=%IS RECORD LOADED%([2])",
                               "first:=\"\"", "If (loaded)", "first:=[2:1]", "End if"});
    Outcome o = RunLines(lines, {"loaded", "first"});
    EXPECT_EQ(o.error, 0) << c.query;
    EXPECT_EQ(o.values["loaded"], c.loaded) << c.query;
    EXPECT_EQ(o.values["first"], c.first) << c.query;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// The first or last records of a field's order, by its index or by a sort when it has none.
TEST_F(RelatedSelectionCommandsTest, TheEndsOfAFieldsOrder) {
  struct Case {
    const char* field;
    int count;
    bool fromEnd;
  } cases[] = {
      {"[1:2]", 5, false}, {"[1:2]", 5, true}, {"[1:2]", 0, false}, {"[1:2]", 100, true},
      {"[1:3]", 4, false}, {"[1:3]", 3, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Town();
    // Salaries without an index: the reverse of the ages.
    lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "For($i;1;%SELECTION SIZE%([1]))",
                               "[1:3]:=100-[1:2]", "%STORE CURRENT RECORD%([1])", "%SELECTION STEP FORWARD%([1])",
                               "End for"});
    lines.push_back(std::string("%SELECTION VALUE REQUEST%(") + c.field + ";" + std::to_string(c.count) +
                    (c.fromEnd ? ";<)" : ")"));
    for (const std::string& l : List("out", "[1]", "[1:2]")) lines.push_back(l);
    Outcome o = RunLines(lines, {"out"});
    std::vector<int> ages;
    for (int i = 0; i < kPersons; ++i) ages.push_back(AgeOf(i));
    const bool bySalary = std::string(c.field) == "[1:3]";
    std::sort(ages.begin(), ages.end());
    if (c.fromEnd != bySalary) std::reverse(ages.begin(), ages.end());
    std::string expected;
    for (int i = 0; i < std::min(c.count, kPersons); ++i) expected += std::to_string(ages[size_t(i)]) + " ";
    const std::string what = std::string(c.field) + " " + std::to_string(c.count) + (c.fromEnd ? " from the end" : "");
    EXPECT_EQ(o.error, 0) << what;
    EXPECT_EQ(o.values["out"], expected) << what;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// A relation into the people's subtable of children: a log entry relates to every person with a
// child of that age.
TEST_F(RelatedSelectionCommandsTest, ARelationIntoASubtableOfTheOneTable) {
  const std::vector<std::vector<int>> kids = {{3, 7}, {9}, {}, {7, 12}};
  const std::vector<int> entries = {3, 9, 12, 20};
  struct Case {
    std::string query;
    std::string command;
    std::string list;
    std::string expected;
  } cases[] = {
      {"%QUERY BY CRITERIA%([3];[3:1];<;10)", "%SELECTION THROUGH RELATION%([3:1])", "people", "P0 P1 "},
      {"%QUERY BY CRITERIA%([3];[3:1];>;10)", "%SELECTION THROUGH RELATION%([3:1])", "people", "P3 "},
      {"%QUERY BY CRITERIA%([1];[1:1];=;\"P3\")", "%SELECTION FIELD REQUEST%([3:1])", "log", "12 "},
      {"%QUERY BY CRITERIA%([1];[1:1];#;\"P3\")", "%SELECTION FIELD REQUEST%([3:1])", "log", "3 9 "},
  };
  for (const Case& c : cases) {
    TbHandle log = fDescriptors[kLog - 1];
    SetFieldWord(log, kEntry, kFieldEntryRelatedTable, kPeople);
    SetFieldWord(log, kEntry, kFieldEntryRelatedField, kKidAge);
    SetFieldWord(log, kEntry, kFieldEntryPathLength, 1);
    SetFieldWord(log, kEntry, kFieldEntryPathLength + 2, kKids);
    std::vector<std::string> lines;
    for (size_t p = 0; p < kids.size(); ++p) {
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"P" + std::to_string(p) + "\""});
      for (int age : kids[p])
        lines.insert(lines.end(), {"%APPEND SUBRECORD%([1:6])", "[1:6:2]:=" + std::to_string(age)});
      lines.push_back("%STORE CURRENT RECORD%([1])");
    }
    for (int e : entries)
      lines.insert(lines.end(),
                   {"%NEW CURRENT RECORD%([3])", "[3:1]:=" + std::to_string(e), "%STORE CURRENT RECORD%([3])"});
    lines.insert(lines.end(), {c.query, c.command});
    for (const std::string& l : List("people", "[1]", "[1:1]")) lines.push_back(l);
    for (const std::string& l : List("log", "[3]", "[3:1]")) lines.push_back(l);
    Outcome o = RunLines(lines, {c.list});
    EXPECT_EQ(o.error, 0) << c.query;
    EXPECT_EQ(o.values[c.list], c.expected) << c.query;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

TEST_F(RelatedSelectionCommandsTest, Refusals) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"%SELECTION THROUGH RELATION%([1:1])", 63},
      {"%SELECTION THROUGH RELATION%([1:6])", 63},
      {"%SELECTION THROUGH RELATION%([1:6:1])", 62},
      {"%SELECTION FIELD REQUEST%([1:2])", 63},
      {"%SELECTION VALUE REQUEST%([1:6:2];3)", 62},
  };
  for (const Case& c : cases) {
    Outcome o = RunLines({c.line}, {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
}

}  // namespace
