// The table, field and record state commands, the relation settings and the variables of another
// process set from this one's, as methods call them.
#include "language/commands/CommandSupport.h"
#include "language/commands/tests/CommandFixture.h"

namespace {

// Runs lines over the fixture's tables and compares the variables they leave, by name. Check
// serves single expressions. For longer methods one map of expected values gives both the names to
// read back, through Names, and the values to compare, through Expect, so the two cannot drift
// apart. The last two tests also work below the language, with a second process and with the table
// descriptors themselves.
class TableFieldCommandsTest : public CommandFixture {
 protected:
  struct Case {
    const char* expression;
    const char* expected;
  };
  // All the expressions run as one method, each into its own variable: the second case of a list
  // becomes r1:=%TABLE NAME%(2). The error is checked once for the whole method.
  void Check(const std::vector<Case>& cases) {
    std::vector<std::string> lines, names;
    for (size_t i = 0; i < cases.size(); ++i) {
      names.push_back("r" + std::to_string(i));
      lines.push_back(names.back() + ":=" + cases[i].expression);
    }
    Outcome o = RunLines(lines, names);
    EXPECT_EQ(o.error, 0);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(o.values[names[i]], cases[i].expected) << cases[i].expression;
  }
  void Expect(const Outcome& o, const std::map<std::string, std::string>& expected, int16_t error = 0) {
    EXPECT_EQ(o.error, error);
    // at() does not take a name that was never read back for an empty value.
    for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  }
  static std::vector<std::string> Names(const std::map<std::string, std::string>& expected) {
    std::vector<std::string> names;
    for (const auto& e : expected) names.push_back(e.first);
    return names;
  }
};

// %TABLE POINTER OR NUMBER% works both ways: a number gives a pointer and a pointer gives its
// number, so applied twice to 3 it answers 3. A third argument of %FIELD NAME% picks a field
// inside a subtable, here field 2 of field 6. A pointer to a table instead of a field gives an
// empty name, not an error.
TEST_F(TableFieldCommandsTest, TablesAndFieldsByNumberNameAndPointer) {
  Check({{"%TABLE COUNT%", "3"},
         {"%TABLE NAME%(2)", "Cities"},
         {"%TABLE NAME%(%TABLE POINTER OR NUMBER%(3))", "Log"},
         {"%TABLE NUMBER%(%TABLE POINTER OR NUMBER%(2))", "2"},
         {"%TABLE POINTER OR NUMBER%(%TABLE POINTER OR NUMBER%(3))", "3"},
         {"%FIELD NAME%(1;2)", "Age"},
         {"%FIELD NAME%(1;6;2)", "KidAge"},
         {"%FIELD NAME%(->[1:5])", "City"},
         {"%FIELD NAME%(%TABLE POINTER OR NUMBER%(1))", ""},
         {"%FIELD POINTER OR NUMBER%(->[1:5])", "5"},
         {"%FIELD NAME%(%FIELD POINTER OR NUMBER%(2;2))", "Population"}});
}

TEST_F(TableFieldCommandsTest, NumbersOutsideTheStructureRaiseError53) {
  // Past the last table, below the first, past the last field, a subfield of a field that is no
  // subtable, and past the last subfield. Each runs alone, so the error belongs to its line.
  for (const char* line : {"x:=%TABLE NAME%(4)", "x:=%TABLE NAME%(0)", "x:=%FIELD NAME%(1;11)",
                           "x:=%FIELD NAME%(1;2;1)", "x:=%FIELD NAME%(1;6;3)"}) {
    Outcome o = RunLines({line}, {"x"});
    EXPECT_EQ(o.error, 53) << line;
  }
}

TEST_F(TableFieldCommandsTest, FieldAndTableProperties) {
  std::map<std::string, std::string> expected{
      {"t1", "0"},       {"l1", "20"},     {"i1", "true"},  {"u1", "false"}, {"v1", "false"},
      {"t3", "1"},       {"l3", "0"},      {"i3", "false"}, {"tk", "7"},     {"ik", "false"},
      {"tp", "true"},    {"inv", "false"}, {"m", "false"},  {"choice", ""},  {"tv", "9"}};
  // tk is not declared, and the command leaves it with value type 1; tv0 is declared as a long
  // first and keeps type 9 after the same command.
  Outcome o = RunLines({"%GET FIELD PROPERTIES%(1;1;t1;l1;i1;u1;v1)", "%GET FIELD PROPERTIES%(->[1:3];t3;l3;i3)",
                        "%GET FIELD PROPERTIES%(1;6;tk;lk;ik)", "tp:=%VALUE TYPE%(tk)=1",
                        "%GET FIELD ENTRY PROPERTIES%(1;2;choice;m)", "%GET TABLE PROPERTIES%(2;inv)",
                        "%DECLARE LONG%(tv0)", "%GET FIELD PROPERTIES%(1;2;tv0)", "tv:=%VALUE TYPE%(tv0)"},
                       Names(expected));
  Expect(o, expected);
}

// The state of a table through a record's life: new, saved, changed, its old value, and its
// sequence number (taken once per record: asked again for the same record it is the same).
TEST_F(TableFieldCommandsTest, RecordStateAndOldValues) {
  // Once the record is stored, the old values are the stored ones: [1:2] goes from 41 to 42, so
  // old is 41 and now is 42. The first record of a table has number 0. Only the difference of the
  // two sequence numbers is checked here, not their value.
  std::map<std::string, std::string> expected{
      {"loaded0", "false"}, {"new", "true"},      {"loaded1", "true"}, {"saved", "false"},  {"number", "0"},
      {"changed", "true"},  {"old", "41"},        {"now", "42"},       {"oldName", "Ann"},  {"kids", "0"},
      {"step", "0"},        {"locked", "false"}, {"count", "1"}};
  Outcome o = RunLines({"loaded0:=%IS RECORD LOADED%([1])", "%NEW CURRENT RECORD%([1])", "new:=%IS NEW RECORD%([1])",
                        "loaded1:=%IS RECORD LOADED%([1])", "[1:1]:=\"Ann\"", "[1:2]:=41",
                        "%STORE CURRENT RECORD%([1])", "saved:=%IS NEW RECORD%([1])",
                        "number:=%CURRENT RECORD NUMBER%([1])", "[1:2]:=42", "[1:1]:=\"Bea\"",
                        "changed:=%IS RECORD MODIFIED%([1])", "old:=%OLD VALUE%([1:2])", "now:=[1:2]",
                        "oldName:=%OLD VALUE%([1:1])", "kids:=%COUNT SUBRECORDS%([1:6])",
                        "seq1:=%NEXT SEQUENCE NUMBER%([1])", "seq2:=%NEXT SEQUENCE NUMBER%([1])", "step:=seq2-seq1",
                        "locked:=%IS LOCKED ELSEWHERE%([1])", "count:=%RECORD COUNT%([1])"},
                       Names(expected));
  Expect(o, expected);
}

// The same lines a client runs against a server give the same numbers in the server program.
TEST_F(TableFieldCommandsTest, SequenceNumbersOncePerRecordAndNoSegmentProblem) {
  // The second record never asks for its number but uses one up when it is stored, so the third
  // record gets 3. Table 2 counts by itself and starts at 1.
  std::map<std::string, std::string> expected{
      {"first", "1"}, {"again", "1"}, {"third", "3"}, {"other", "1"}, {"problem", "false"}};
  Outcome o = RunLines({"%NEW CURRENT RECORD%([1])", "first:=%NEXT SEQUENCE NUMBER%([1])",
                        "again:=%NEXT SEQUENCE NUMBER%([1])", "[1:1]:=\"A\"", "%STORE CURRENT RECORD%([1])",
                        "%NEW CURRENT RECORD%([1])", "[1:1]:=\"B\"", "%STORE CURRENT RECORD%([1])",
                        "%NEW CURRENT RECORD%([1])", "third:=%NEXT SEQUENCE NUMBER%([1])", "[1:1]:=\"C\"",
                        "%STORE CURRENT RECORD%([1])", "other:=%NEXT SEQUENCE NUMBER%([2])",
                        "problem:=%DATA SEGMENT PROBLEM%"},
                       Names(expected));
  Expect(o, expected);
}

// The process's switches and a relation's own settings, read back as stored (plus one) and as in
// effect (with the star).
TEST_F(TableFieldCommandsTest, AutomaticRelationSwitchesAndSettings) {
  // A 0 given to %SET FIELD RELATION% leaves that setting as it is: after 3;2 and then 0;1 the
  // first still reads 3 and the second reads 1.
  std::map<std::string, std::string> expected{
      {"a1", "false"}, {"b1", "false"}, {"a2", "true"}, {"b2", "false"},
      {"m0", "1"},     {"o0", "1"},     {"m1", "3"},    {"o1", "2"},     {"e1", "3"},
      {"f1", "2"},     {"m2", "3"},     {"o2", "1"}, {"OK", "1"}};
  Outcome o = RunLines({"%GET AUTOMATIC RELATIONS%(a1;b1)", "%GET FIELD RELATION SETTINGS%([1:5];m0;o0)",
                        "%SET FIELD RELATION%([1:5];3;2)", "%GET FIELD RELATION SETTINGS%([1:5];m1;o1)",
                        "%GET FIELD RELATION SETTINGS%([1:5];e1;f1;*)", "%SET FIELD RELATION%([1:5];0;1)",
                        "%GET FIELD RELATION SETTINGS%([1:5];m2;o2)", "%SET AUTOMATIC RELATIONS%((1=1);(1=0))",
                        "%GET AUTOMATIC RELATIONS%(a2;b2)"},
                       Names(expected));
  Expect(o, expected);
}

TEST_F(TableFieldCommandsTest, RelationSettingsOfAFieldWithoutRelation) {
  // A field without a relation raises error 16 and a setting out of range, here 4, raises 48. Two
  // zeros change nothing: no error, but OK is still 0.
  struct Case {
    const char* line;
    int16_t error;
    const char* ok;
  } cases[] = {
      {"%GET FIELD RELATION SETTINGS%([1:1];m;o)", 16, "0"},
      {"%GET FIELD RELATION SETTINGS%([1:6];m;o)", 16, "0"},
      {"%SET FIELD RELATION%([1:2];1;1)", 16, "0"},
      {"%SET FIELD RELATION%([1:5];0;0)", 0, "0"},
      {"%SET FIELD RELATION%([1:5];4;0)", 48, "0"},
  };
  for (const Case& c : cases) {
    // OK starts as 1, so the 0 is the command's own.
    Outcome o = RunLines({"OK:=1", c.line}, {"OK"});
    EXPECT_EQ(o.error, c.error) << c.line;
    EXPECT_EQ(o.values["OK"], c.ok) << c.line;
  }
}

// A second process's variables take this process's values, converted to their present kinds; an
// odd last variable and a process that does not exist change nothing.
TEST_F(TableFieldCommandsTest, SetProcessVariablesFromOwnVariables) {
  bool release = false;
  std::string held, untouched;
  // The process uses this test's locals by reference, so the test must not return before the
  // process has ended. It makes both variables longs of value 1, waits for release, and then reads
  // them itself.
  int16_t other = Spawn([&](LanguageTask*) {
    unsigned char name[32];
    LangValue v;
    v.tag = kLangLong;
    v.longValue = 1;
    CStringToPString("held", name);
    SetNamedVariable(kScopeProcess, name, v, 0);
    CStringToPString("untouched", name);
    SetNamedVariable(kScopeProcess, name, v, 0);
    while (!release) YieldToScheduler();
    held = Read("held");
    untouched = Read("untouched");
  });
  ASSERT_GT(other, 0);
  // One pass lets the process run up to its wait, so that its variables exist before the lines
  // below set them.
  RunSchedulerPass(false);
  const std::string n = std::to_string(other);
  // mine goes into held, while untouched has no value beside it. 7.6 becomes 7 in a long: the
  // fraction is cut, as rounding would give 8. Had either of the last two calls reached the
  // process, held would be 5.
  Outcome o = RunLines({"mine:=7.6", "odd:=5", "%SET PROCESS VARIABLES%(" + n + ";held;mine;untouched)",
                        "%SET PROCESS VARIABLES%(0;held;odd)", "%SET PROCESS VARIABLES%(999;held;odd)"},
                       {});
  EXPECT_EQ(o.error, 0);
  release = true;
  // held and untouched are filled only after the release, so they are compared once the process is
  // gone.
  Pass([other] { return !ProcessIsAlive(other); });
  EXPECT_EQ(held, "7") << "a long stays a long";
  EXPECT_EQ(untouched, "1");
}

}  // namespace

namespace {

// The table owning a subtable is found through the field list holding it, at any depth.
TEST_F(TableFieldCommandsTest, ASubtablesOwnerAndTableAreFoundThroughItsHolder) {
  TbHandle people = TableDescriptor(kPeople);
  TbHandle kids = DescriptorSubtable(people, kKids);
  ASSERT_NE(kids, nullptr);
  // The parent is searched for from a given list downwards; the owner is found from the subtable
  // alone.
  EXPECT_EQ(FindSubtableParent(people, kids), people);
  EXPECT_EQ(FindSubtableOwner(kids), people);
  EXPECT_EQ(FindSubtableOwner(people), nullptr) << "a table's own list is held by none";
  EXPECT_EQ(GetTableOfFieldList(kids), kPeople);
  EXPECT_EQ(GetTableOfFieldList(people), kPeople);
  // A field list that no table holds: its table is 0 and its owner null. Nothing else refers to
  // it, so the test disposes of it.
  TbHandle stray = NewTableDescriptor(0, 1);
  EXPECT_EQ(GetTableOfFieldList(stray), 0);
  EXPECT_EQ(FindSubtableOwner(stray), nullptr);
  TbDisposeHandle(stray);
}

}  // namespace
