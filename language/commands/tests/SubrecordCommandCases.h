// SubrecordCommandCases: the subrecord commands run by methods over a record's subtable field,
// saved to a real data file, for a record form given as a type with a static Prepare() (what its
// test program needs before the fixture starts) and Install(): each test program instantiates
// them with the record form it links.
#pragma once

#include <algorithm>
#include <cmath>

#include "language/commands/CommandProcessState.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/core/ProcessEndServices.h"
#include "toolbox/system/ProcessTable.h"

namespace subrecord_cases {


// The base depends on Form, so the tests reach static helpers through TestFixture:: and inherited
// members through this->; without that the names are not found when the template is compiled.
template <class Form>
class SubrecordCommandsTest : public CommandFixture {
 protected:
  // Prepare comes first because the base SetUp may already need what it sets up.
  void SetUp() override {
    Form::Prepare();
    CommandFixture::SetUp();
  }
  void InstallRecordForm() override { Form::Install(); }

  // A person with four children: Zoe 4, Abe 9, Max 4, Ida 7, appended in that order.
  static std::vector<std::string> Family() {
    // These are only method lines; nothing runs until a test hands them to RunLines or Method. The
    // record is left unstored, so a test that needs it in the data file adds the store itself. Two
    // children share the age 4, which lets the sorts show what happens to equal keys.
    std::vector<std::string> lines{"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Parent\""};
    const std::pair<const char*, int> kids[] = {{"Zoe", 4}, {"Abe", 9}, {"Max", 4}, {"Ida", 7}};
    for (const auto& [name, age] : kids) {
      lines.push_back("%APPEND SUBRECORD%([1:6])");
      lines.push_back(std::string("[1:6:1]:=\"") + name + "\"");
      lines.push_back("[1:6:2]:=" + std::to_string(age));
    }
    return lines;
  }
  // The names of the subselection in its order.
  static std::vector<std::string> List(const std::string& into) {
    // The loop runs while "no current subrecord" differs from true, so an empty subselection gives
    // an empty text. Each name is followed by a space, the last one too. The walk ends past the
    // last subrecord, so anything that depends on the current subrecord has to be read before
    // these lines.
    return {into + ":=\"\"", "%FIRST SUBRECORD%([1:6])", "While (%NO CURRENT SUBRECORD%([1:6])#(1=1))",
            into + ":=" + into + "+[1:6:1]+\" \"", "%NEXT SUBRECORD%([1:6])", "End while"};
  }
};

// The suite is only a pattern here: a test program has to instantiate it with its record form
// before any of these tests run.
TYPED_TEST_SUITE_P(SubrecordCommandsTest);

TYPED_TEST_P(SubrecordCommandsTest, AppendingMovingAndCounting) {
  // The moves go from Zoe to Abe, then three steps on: Max, Ida and past the end, where "after"
  // becomes true. The count and the names are then read again after the store and a new selection,
  // so they come from the loaded record.
  std::vector<std::string> lines = TestFixture::Family();
  lines.insert(lines.end(), {"count:=%COUNT SUBRECORDS%([1:6])", "%FIRST SUBRECORD%([1:6])", "first:=[1:6:1]",
                             "%NEXT SUBRECORD%([1:6])", "second:=[1:6:1]", "%NEXT SUBRECORD%([1:6])",
                             "%NEXT SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])",
                             "after:=%NO CURRENT SUBRECORD%([1:6])", "%STORE CURRENT RECORD%([1])",
                             "%SELECT WHOLE TABLE%([1])", "saved:=%COUNT SUBRECORDS%([1:6])"});
  for (const std::string& l : TestFixture::List("names")) lines.push_back(l);
  auto o = this->RunLines(lines, {"count", "first", "second", "after", "saved", "names"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["count"], "4");
  EXPECT_EQ(o.values["first"], "Zoe");
  EXPECT_EQ(o.values["second"], "Abe");
  EXPECT_EQ(o.values["after"], "true");
  EXPECT_EQ(o.values["saved"], "4") << "the subrecords went to the data file with their record";
  EXPECT_EQ(o.values["names"], "Zoe Abe Max Ida ");
}

// The sort orders the subselection (equal keys of an ascending sort keep their order, those of a
// descending last key swap); a query rebuilds it from all the subrecords; selecting all brings
// every subrecord back in its own order.
TYPED_TEST_P(SubrecordCommandsTest, SortQueryAndSelectAll) {
  // Sorting the ages 4, 9, 4, 7 descending gives Abe 9, Ida 7 and then Max before Zoe, the two
  // fours swapped. With the name as a second, descending key the fours are no longer equal, and
  // Zoe comes before Max by name. The cases with two commands show that a sort keeps to the
  // queried subrecords and that selecting all undoes the query and restores the order of
  // appending.
  struct Case {
    std::vector<std::string> commands;
    const char* names;
  } cases[] = {
      {{"%SORT SUBRECORDS%([1:6];[1:6:2])"}, "Zoe Max Ida Abe "},
      {{"%SORT SUBRECORDS%([1:6];[1:6:2];<)"}, "Abe Ida Max Zoe "},
      {{"%SORT SUBRECORDS%([1:6];[1:6:1];>)"}, "Abe Ida Max Zoe "},
      {{"%SORT SUBRECORDS%([1:6];[1:6:2];>;[1:6:1];<)"}, "Zoe Max Ida Abe "},
      {{"%QUERY SUBRECORDS%([1:6];[1:6:2]>5)"}, "Abe Ida "},
      {{"%QUERY SUBRECORDS%([1:6];[1:6:2]>50)"}, ""},
      {{"%QUERY SUBRECORDS%([1:6];[1:6:2]<5)", "%SORT SUBRECORDS%([1:6];[1:6:1])"}, "Max Zoe "},
      {{"%QUERY SUBRECORDS%([1:6];[1:6:2]<5)", "%SELECT ALL SUBRECORDS%([1:6])"}, "Zoe Abe Max Ida "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = TestFixture::Family();
    lines.insert(lines.end(), c.commands.begin(), c.commands.end());
    // This is read straight after the command, before the walk of List, which would leave it true
    // in every case. It is true only where the query found nothing; otherwise the command leaves a
    // subrecord current.
    lines.push_back("none:=%NO CURRENT SUBRECORD%([1:6])");
    for (const std::string& l : TestFixture::List("names")) lines.push_back(l);
    lines.push_back("count:=%COUNT SUBRECORDS%([1:6])");
    auto o = this->RunLines(lines, {"names", "none", "count"});
    EXPECT_EQ(o.error, 0) << c.commands.back();
    EXPECT_EQ(o.values["names"], c.names) << c.commands.back();
    EXPECT_EQ(o.values["none"], std::string(c.names).empty() ? "true" : "false") << c.commands.back();
    EXPECT_EQ(o.values["count"], "4") << "the chain of all subrecords stays whole";
  }
}

TYPED_TEST_P(SubrecordCommandsTest, ApplyingAStatementToEachSubrecord) {
  std::vector<std::string> lines = TestFixture::Family();
  // The query leaves Zoe and Max, so only their ages become 40. All subrecords are selected again
  // before reading, to show that Abe and Ida kept 9 and 7.
  lines.insert(lines.end(), {"%QUERY SUBRECORDS%([1:6];[1:6:2]<5)", "%APPLY TO SUBRECORDS%([1:6];[1:6:2]:=[1:6:2]*10)",
                             "%SELECT ALL SUBRECORDS%([1:6])", "ages:=\"\"", "%FIRST SUBRECORD%([1:6])",
                             "While (%NO CURRENT SUBRECORD%([1:6])#(1=1))", "ages:=ages+%TO TEXT%([1:6:2])+\" \"",
                             "%NEXT SUBRECORD%([1:6])", "End while"});
  auto o = this->RunLines(lines, {"ages"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ages"], "40 9 40 7 ");
}

// Statistics over the subrecords, checked against the values themselves.
TYPED_TEST_P(SubrecordCommandsTest, StatisticsOverSubrecords) {
  std::vector<std::string> lines = TestFixture::Family();
  lines.insert(lines.end(), {"sum:=%SUM%([1:6:2])", "mean:=%MEAN VALUE%([1:6:2])", "max:=%MAXIMUM%([1:6:2])",
                             "min:=%MINIMUM%([1:6:2])", "var:=%VARIANCE%([1:6:2])", "squares:=%SUM SQUARES%([1:6:2])",
                             "dev:=%STANDARD DEVIATION%([1:6:2])"});
  auto o = this->RunLines(lines, {"sum", "mean", "max", "min", "var", "squares", "dev"});
  EXPECT_EQ(o.error, 0);
  const std::vector<double> v{4, 9, 4, 7};
  double sum = 0, squares = 0;
  for (double x : v) sum += x, squares += x * x;
  // This is the sample variance, dividing by n - 1. For 4, 9, 4, 7 the sum is 24 and the squares
  // add up to 162, so it is (4 * 162 - 24 * 24) / (4 * 3) = 72 / 12 = 6, and the deviation is the
  // root of 6.
  const double n = double(v.size()), variance = (n * squares - sum * sum) / (n * (n - 1));
  // The expected numbers go through RealToText, so that the digits of a value like the root of 6
  // are compared as that function writes them. Its result carries the length in byte 0 and the
  // characters from byte 1.
  auto text = [](double x) {
    unsigned char t[256];
    RealToText(x, t, true);
    return std::string(reinterpret_cast<char*>(t + 1), t[0]);
  };
  EXPECT_EQ(o.values["sum"], text(sum));
  EXPECT_EQ(o.values["mean"], text(sum / n));
  EXPECT_EQ(o.values["max"], "9");
  EXPECT_EQ(o.values["min"], "4");
  EXPECT_EQ(o.values["var"], text(variance));
  EXPECT_EQ(o.values["squares"], text(squares));
  EXPECT_EQ(o.values["dev"], text(std::sqrt(variance)));
}

// Moving to another record gives its own subrecords, the first current, whatever the subrecord
// that was current in the record before.
TYPED_TEST_P(SubrecordCommandsTest, AnotherRecordHasItsOwnSubrecords) {
  std::vector<std::string> lines = TestFixture::Family();
  // Abe is current when the first record is stored, and Max when the method later steps to the
  // second record. That one has only two subrecords, so a position carried over from Max would not
  // give Ann. The walk of List then runs past the end of the second record, and stepping back must
  // still give Zoe.
  lines.insert(lines.end(), {"%FIRST SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])", "%STORE CURRENT RECORD%([1])",
                             "%NEW CURRENT RECORD%([1])", "[1:1]:=\"Other\"", "%APPEND SUBRECORD%([1:6])",
                             "[1:6:1]:=\"Ann\"", "%APPEND SUBRECORD%([1:6])", "[1:6:1]:=\"Ben\"",
                             "%STORE CURRENT RECORD%([1])", "%SELECT WHOLE TABLE%([1])", "%SELECTION TO FIRST%([1])",
                             "%FIRST SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])", "%NEXT SUBRECORD%([1:6])",
                             "third:=[1:6:1]", "%SELECTION STEP FORWARD%([1])", "current:=[1:6:1]",
                             "count:=%COUNT SUBRECORDS%([1:6])"});
  for (const std::string& l : TestFixture::List("other")) lines.push_back(l);
  lines.insert(lines.end(), {"%SELECTION STEP BACK%([1])", "back:=[1:6:1]"});
  for (const std::string& l : TestFixture::List("first")) lines.push_back(l);
  auto o = this->RunLines(lines, {"third", "current", "count", "other", "back", "first"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["third"], "Max");
  EXPECT_EQ(o.values["current"], "Ann");
  EXPECT_EQ(o.values["count"], "2");
  EXPECT_EQ(o.values["other"], "Ann Ben ");
  EXPECT_EQ(o.values["back"], "Zoe");
  EXPECT_EQ(o.values["first"], "Zoe Abe Max Ida ");
}

TYPED_TEST_P(SubrecordCommandsTest, Refusals) {
  struct Case {
    const char* line;
    int16_t error;
  } cases[] = {
      {"%FIRST SUBRECORD%([1:2])", 6},
      {"x:=%NO CURRENT SUBRECORD%([1:1])", 6},
      {"%SORT SUBRECORDS%([1:6];[1:2])", 22},
      {"%ENTER NEW SUBRECORD%([1:6];\"Form\")", 67},
      {"x:=%MAXIMUM%([1:6:1])", 3},
  };
  for (const Case& c : cases) {
    // Each line runs with a current record and a current subrecord, so the error comes from the
    // command's arguments and not from an empty state. A plain field in place of the subtable
    // gives 6, a plain field as sort key 22, and the maximum of the text subfield 3.
    auto o = this->RunLines({"%NEW CURRENT RECORD%([1])", "%APPEND SUBRECORD%([1:6])", c.line}, {});
    EXPECT_EQ(o.error, c.error) << c.line;
  }
}

// The criteria list holds 49 subfields; a fiftieth is refused and nothing is sorted.
TYPED_TEST_P(SubrecordCommandsTest, FiftySortCriteriaAreRefused) {
  std::string fields;
  for (int i = 0; i < 50; ++i) fields += ";[1:6:2]";
  std::vector<std::string> lines = TestFixture::Family();
  lines.push_back("%SORT SUBRECORDS%([1:6]" + fields + ")");
  auto o = this->RunLines(lines, {});
  EXPECT_EQ(o.error, 25);
  std::string fortyNine;
  for (int i = 0; i < 49; ++i) fortyNine += ";[1:6:2]";
  // The lines are built anew because the earlier list still ends with the refused sort. Repeating
  // one key 49 times must order the children just as a single ascending sort by age does.
  lines = TestFixture::Family();
  lines.push_back("%SORT SUBRECORDS%([1:6]" + fortyNine + ")");
  for (const std::string& l : TestFixture::List("names")) lines.push_back(l);
  o = this->RunLines(lines, {"names"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["names"], "Zoe Max Ida Abe ");
}

// What a process held of subrecords goes with its records when it ends: the states point into
// buffers that are given back.
TYPED_TEST_P(SubrecordCommandsTest, AnEndingProcessKeepsNoSubrecordState) {
  this->Method("test", TestFixture::Family());
  // The starting values are the opposite of what is expected, so the test fails if the function
  // below never runs.
  size_t held = 0, left = 1;
  this->RunInProcess([&](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
    held = CommandState().subrecords.size();
    // The release is called by hand inside the process, so that the state can be counted before
    // and after it while the process still exists.
    ReleaseDatabaseStateOfProcess(CurrentProcessNumber());
    left = CommandState().subrecords.size();
  });
  EXPECT_GT(held, 0u);
  EXPECT_EQ(left, 0u);
}

// A new test has to be named in this list as well: googletest checks the list against the tests
// defined above and stops the program when one is left out.
REGISTER_TYPED_TEST_SUITE_P(SubrecordCommandsTest, AppendingMovingAndCounting, SortQueryAndSelectAll,
                            ApplyingAStatementToEachSubrecord, StatisticsOverSubrecords,
                            AnotherRecordHasItsOwnSubrecords, Refusals,
                            FiftySortCriteriaAreRefused, AnEndingProcessKeepsNoSubrecordState);

}  // namespace subrecord_cases
