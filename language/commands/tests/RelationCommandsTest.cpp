// The relation commands run by methods over people related to cities by the city's name.
#include "language/commands/tests/CommandFixture.h"

namespace {

// Each test here writes its scenario as lines of method text, has the fixture run them as one
// method, and compares the variables that method leaves behind, which come back as strings. The
// helpers supply the shared pieces: the records to start from, and a walk that turns the people
// selection into one string. Tests whose relation enters or starts in a subtable build their own
// records, after writing the relation into the table descriptors.
class RelationCommandsTest : public CommandFixture {
 protected:
  // Positions matter to the callers: the people are stored in the order Ann, Bob, Cid, Dee, so
  // position 2 is Bob in Rome. Dee's Paris is deliberately absent from the cities, which gives
  // position 4 a relation that finds nothing.
  static std::vector<std::string> Town() {
    std::vector<std::string> lines;
    for (const auto& [city, population] : std::vector<std::pair<const char*, int>>{{"Oslo", 600}, {"Rome", 2800}})
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([2])", std::string("[2:1]:=\"") + city + "\"",
                                 "[2:2]:=" + std::to_string(population), "%STORE CURRENT RECORD%([2])"});
    for (const auto& [name, city] :
         std::vector<std::pair<const char*, const char*>>{{"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cid", "Oslo"}, {"Dee", "Paris"}})
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + name + "\"",
                                 std::string("[1:5]:=\"") + city + "\"", "%STORE CURRENT RECORD%([1])"});
    // The tests that jump to a position or start from the selection rely on all four people being
    // selected here.
    lines.push_back("%SELECT WHOLE TABLE%([1])");
    return lines;
  }
  // Each name is followed by a space, so Ann and Cid give "Ann Cid ". The variable is cleared
  // first, so an empty selection, whose loop runs zero times, gives an empty string.
  static std::vector<std::string> People(const std::string& into) {
    return {into + ":=\"\"", "%SELECTION TO FIRST%([1])", "For($i;1;%SELECTION SIZE%([1]))",
            into + ":=" + into + "+[1:1]+\" \"", "%SELECTION STEP FORWARD%([1])", "End for"};
  }
  // The town and the commands run as one method, so the commands start with the selection and
  // current records the town left.
  Outcome RunTown(const std::vector<std::string>& commands, const std::vector<std::string>& names) {
    std::vector<std::string> lines = Town();
    lines.insert(lines.end(), commands.begin(), commands.end());
    return RunLines(lines, names);
  }
};

// From a person to the city of the person's city name: found, not found, or made.
TEST_F(RelationCommandsTest, TheRelatedOneRecord) {
  // Dee at position 4 separates the two commands. Plain loading leaves no city selected and the
  // count at 2; creating gives a selection of one and a count of 3. The made city's name is still
  // empty, so only size and count tell it from a failed load.
  struct Case {
    int position;
    const char* command;
    const char* size;
    const char* city;
    const char* cities;
  } cases[] = {
      {2, "%LOAD RELATED ONE%([1:5])", "1", "Rome", "2"},
      {1, "%LOAD RELATED ONE%([1:5])", "1", "Oslo", "2"},
      {4, "%LOAD RELATED ONE%([1:5])", "0", "", "2"},
      {4, "%LOAD OR CREATE RELATED ONE%([1:5])", "1", "", "3"},
      {2, "%LOAD RELATED ONE FROM OLD VALUE%([1:5])", "1", "Rome", "2"},
  };
  for (const Case& c : cases) {
    // The city name is read only when a record is loaded; setting it to an empty string beforehand
    // gives the variable a value in the other case too.
    Outcome o = RunTown({"%JUMP TO SELECTION POSITION%([1];" + std::to_string(c.position) + ")", c.command,
                         "size:=%SELECTION SIZE%([2])", "city:=\"\"", "If (%IS RECORD LOADED%([2]))", "city:=[2:1]",
                         "End if", "cities:=%RECORD COUNT%([2])"},
                        {"size", "city", "cities"});
    EXPECT_EQ(o.error, 0) << c.command << " at " << c.position;
    EXPECT_EQ(o.values["size"], c.size) << c.command << " at " << c.position;
    EXPECT_EQ(o.values["city"], c.city) << c.command << " at " << c.position;
    EXPECT_EQ(o.values["cities"], c.cities) << c.command << " at " << c.position;
    // Without a fresh data file each pass would add the two cities again, and the expected counts
    // of 2 and 3 would no longer hold.
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// The old value is the one last saved: a changed city name still leads to the old city.
TEST_F(RelationCommandsTest, TheOldValueLeadsWhereTheSavedRecordLed) {
  // Bob was saved with Rome, and the change to Oslo is never stored. The same field therefore
  // leads to Oslo by its present value and to Rome by its saved one.
  Outcome o = RunTown({"%JUMP TO SELECTION POSITION%([1];2)", "[1:5]:=\"Oslo\"", "%LOAD RELATED ONE%([1:5])",
                       "now:=[2:1]", "%LOAD RELATED ONE FROM OLD VALUE%([1:5])", "before:=[2:1]"},
                      {"now", "before"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["now"], "Oslo");
  EXPECT_EQ(o.values["before"], "Rome");
}

// From a city to its people, by the field or by the whole table, and nothing without a record.
TEST_F(RelationCommandsTest, TheRelatedManyRecords) {
  // The last case starts with all four people selected, so its empty result shows that the command
  // empties the selection instead of leaving it as it was.
  struct Case {
    std::vector<std::string> commands;
    const char* people;
  } cases[] = {
      {{"%QUERY BY CRITERIA%([2:1];=;\"Oslo\")", "%LOAD RELATED MANY%([2:1])"}, "Ann Cid "},
      {{"%QUERY BY CRITERIA%([2:1];=;\"Rome\")", "%LOAD RELATED MANY%([2])"}, "Bob "},
      {{"%RELEASE CURRENT RECORD%([2])", "%LOAD RELATED MANY%([2:1])"}, ""},
  };
  for (const Case& c : cases) {
    // Working on a copy keeps the command under test as the last entry of the case, which the
    // failure messages print.
    std::vector<std::string> commands = c.commands;
    for (const std::string& l : People("out")) commands.push_back(l);
    Outcome o = RunTown(commands, {"out"});
    EXPECT_EQ(o.error, 0) << c.commands.back();
    EXPECT_EQ(o.values["out"], c.people) << c.commands.back();
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// The related one record is saved through the many field; the bare forms follow only the
// relations made automatic.
TEST_F(RelationCommandsTest, StoringTheRelatedOneAndAutomaticRelations) {
  // Rome was stored second, so moving to the last city reads its population back through a new
  // selection, not from the record just edited. The bare command then runs twice from Ann: with
  // the relation as it stood it loads nothing, and after the relation is set it loads Oslo.
  Outcome o = RunTown({"%JUMP TO SELECTION POSITION%([1];2)", "%LOAD RELATED ONE%([1:5])", "[2:2]:=2900",
                       "%STORE RELATED ONE%([1:5])", "%SELECT WHOLE TABLE%([2])", "%SELECTION TO LAST%([2])",
                       "saved:=[2:2]", "%DEFAULT TABLE%([1])", "%JUMP TO SELECTION POSITION%([1];1)",
                       "%RELEASE CURRENT RECORD%([2])", "%LOAD RELATED ONE%", "manual:=%IS RECORD LOADED%([2])",
                       "%SET FIELD RELATION%([1:5];3;0)", "%LOAD RELATED ONE%", "auto:=[2:1]"},
                      {"saved", "manual", "auto"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["saved"], "2900");
  EXPECT_EQ(o.values["manual"], "false");
  EXPECT_EQ(o.values["auto"], "Oslo");
  // The default table chosen in the run above must not carry over, so the bare command fails in
  // this new run.
  Outcome none = RunLines({"%LOAD RELATED ONE%"}, {});
  EXPECT_EQ(none.error, 5) << "no default table";
}

// A log entry related to the age of a child of the people: following it makes the first child of
// that age the current subrecord of the current person, or, when made, a new child at the end.
TEST_F(RelationCommandsTest, ARelationIntoASubtableLeadsToASubrecord) {
  // Ben and Cyd are both 7, so entry 7 must stop at Ben, the first. No child is 5: loading leaves
  // no current subrecord and three children, while creating adds a fourth with an empty name.
  // Creating for 7 adds nothing, since a match exists.
  struct Case {
    int entry;
    const char* command;
    const char* none;
    const char* kid;
    const char* count;
  } cases[] = {
      {7, "%LOAD RELATED ONE%([3:1])", "false", "Ben", "3"},
      {9, "%LOAD RELATED ONE%([3:1])", "false", "Ann", "3"},
      {5, "%LOAD RELATED ONE%([3:1])", "true", "", "3"},
      {5, "%LOAD OR CREATE RELATED ONE%([3:1])", "false", "", "4"},
      {7, "%LOAD OR CREATE RELATED ONE%([3:1])", "false", "Ben", "3"},
  };
  for (const Case& c : cases) {
    // The related field lies inside a subtable, so the relation also needs a path: one step,
    // through the children field, written just after the path length.
    TbHandle log = fDescriptors[kLog - 1];
    SetFieldWord(log, kEntry, kFieldEntryRelatedTable, kPeople);
    SetFieldWord(log, kEntry, kFieldEntryRelatedField, kKidAge);
    SetFieldWord(log, kEntry, kFieldEntryPathLength, 1);
    SetFieldWord(log, kEntry, kFieldEntryPathLength + 2, kKids);
    std::vector<std::string> lines = {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Pat\""};
    for (auto [kid, age] : std::vector<std::pair<const char*, int>>{{"Ann", 9}, {"Ben", 7}, {"Cyd", 7}})
      lines.insert(lines.end(), {"%APPEND SUBRECORD%([1:6])", std::string("[1:6:1]:=\"") + kid + "\"",
                                 "[1:6:2]:=" + std::to_string(age)});
    // One step to the first child and three further steps pass the end of the three children. No
    // subrecord is current when the command runs, so a current one afterwards is the command's
    // doing.
    lines.insert(lines.end(), {"%STORE CURRENT RECORD%([1])", "%NEW CURRENT RECORD%([3])",
                               "[3:1]:=" + std::to_string(c.entry), "%STORE CURRENT RECORD%([3])",
                               "%FIRST SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])",
                               "%NEXT SUBRECORD%([1:6])", c.command, "none:=%NO CURRENT SUBRECORD%([1:6])",
                               "kid:=\"\"", "If (none=(1=2))", "kid:=[1:6:1]", "End if",
                               "count:=%COUNT SUBRECORDS%([1:6])"});
    Outcome o = RunLines(lines, {"none", "kid", "count"});
    const std::string what = std::string(c.command) + " " + std::to_string(c.entry);
    EXPECT_EQ(o.error, 0) << what;
    EXPECT_EQ(o.values["none"], c.none) << what;
    EXPECT_EQ(o.values["kid"], c.kid) << what;
    EXPECT_EQ(o.values["count"], c.count) << what;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// A relation field inside the people's subtable: a city's population leads to the people with a
// child of that age (the people's own fields relate to the city's name, not to its population).
TEST_F(RelationCommandsTest, TheManyRecordsOfARelationFieldInASubtable) {
  // Pat has two children aged 7 but must be listed once. Age 4 matches nobody, and Lee, who has no
  // children, must never appear.
  struct Case {
    int population;
    const char* people;
  } cases[] = {{7, "Pat Sam "}, {9, "Pat "}, {4, ""}};
  for (const Case& c : cases) {
    // Here the subtable holds the many end, so the relation is written into the subtable's own
    // descriptor.
    TbHandle kids = fSubtables[0];
    SetFieldWord(kids, kKidAge, kFieldEntryRelatedTable, kCities);
    SetFieldWord(kids, kKidAge, kFieldEntryRelatedField, kPopulation);
    std::vector<std::string> lines;
    for (auto [name, ages] : std::vector<std::pair<const char*, std::vector<int>>>{
             {"Pat", {9, 7, 7}}, {"Kim", {3}}, {"Sam", {7}}, {"Lee", {}}}) {
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + name + "\""});
      for (int age : ages)
        lines.insert(lines.end(), {"%APPEND SUBRECORD%([1:6])", "[1:6:2]:=" + std::to_string(age)});
      lines.push_back("%STORE CURRENT RECORD%([1])");
    }
    // The city just stored is still the current record, and its population is the value the
    // command follows.
    lines.insert(lines.end(), {"%NEW CURRENT RECORD%([2])", "[2:1]:=\"Oslo\"",
                               "[2:2]:=" + std::to_string(c.population), "%STORE CURRENT RECORD%([2])",
                               "%LOAD RELATED MANY%([2:2])"});
    for (const std::string& l : People("out")) lines.push_back(l);
    Outcome o = RunLines(lines, {"out"});
    EXPECT_EQ(o.error, 0) << c.population;
    EXPECT_EQ(o.values["out"], c.people) << c.population;
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// A field without a relation gives 16. The optional second field must belong to the related table:
// [1:1] is a people field and gives 36, while [2:1] is a city field and is accepted.
TEST_F(RelationCommandsTest, Refusals) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"%LOAD RELATED ONE%([1:1])", 16},
      {"%STORE RELATED ONE%([1:2])", 16},
      {"%LOAD RELATED ONE%([1:5];[1:1])", 36},
      {"%LOAD RELATED ONE%([1:5];[2:1])", 0},
  };
  // The fixture is not reset between cases, so towns pile up; that does no harm as only the error
  // is compared.
  for (const Case& c : cases) {
    Outcome o = RunTown({c.line}, {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
}

}  // namespace
