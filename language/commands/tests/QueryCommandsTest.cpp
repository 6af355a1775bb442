// Queries, sorts and statistics run by methods over a real data file, each checked against the
// same computation done here over the records the test wrote.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "language/commands/tests/CommandFixture.h"

namespace {

// One row of the reference data. Fill writes name to field 1 of table 1, age to field 2, salary to
// field 3, city to field 5 and active to field 8, so a predicate on a member stands for a
// criterion on that field.
struct Person {
  std::string name;
  int age;
  double salary;
  std::string city;
  bool active;
};

// Built on the first call and shared by all tests, so nothing may change it; a test that needs
// other values copies it first. The order of the vector is the order in which Fill creates the
// records, and the expected lists depend on that.
const std::vector<Person>& People() {
  static const std::vector<Person> people = [] {
    const char* names[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon", "Kim", "Lou"};
    const char* cities[] = {"Paris", "Oslo", "Rome"};
    std::vector<Person> p;
    // The values follow from the index, so each run gets the same data. 37 and 50 share no factor,
    // so no two ages are equal: i = 3 gives 111 % 50 + 10 = 21. Cities repeat as Paris, Oslo,
    // Rome, and active is false for each third person from Ann on, which makes the inactive ones
    // exactly those in Paris. Changing a constant changes what the boundary cases below select.
    for (int i = 0; i < 12; ++i)
      p.push_back({names[i], (i * 37) % 50 + 10, 1000 + (i * 53) % 700 + 0.25 * (i % 4), cities[(i * 7) % 3], i % 3 != 0});
    return p;
  }();
  return people;
}

// Each test states its expectation twice: as command lines run by a method over the records from
// Fill, and as a C++ computation over People. Both sides end as one string of names, each followed
// by a space, so one comparison checks both membership and order.
class QueryCommandsTest : public CommandFixture {
 protected:
  // Adds the twelve people to table 1 and ends with all of them selected, so later lines start
  // from the full table. It doesn't empty the table first: a second run against the same data file
  // adds twelve more. Names and cities are pasted between quotes, so they must not contain one.
  static std::vector<std::string> Fill() {
    std::vector<std::string> lines;
    for (const Person& p : People()) {
      char salary[32];
      // %g keeps six significant digits, just enough for four before the point and two after, as
      // in 1583.75. A salary of 10000 or more with quarters would be rounded in the record but not
      // in People, and the two sides would differ.
      std::snprintf(salary, sizeof salary, "%g", p.salary);
      // The boolean is written as a comparison, (1=1) or (1=0), which the method evaluates to true
      // or false.
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"" + p.name + "\"",
                                 "[1:2]:=" + std::to_string(p.age), std::string("[1:3]:=") + salary,
                                 "[1:5]:=\"" + p.city + "\"", std::string("[1:8]:=") + (p.active ? "(1=1)" : "(1=0)"),
                                 "%STORE CURRENT RECORD%([1])"});
    }
    lines.push_back("%SELECT WHOLE TABLE%([1])");
    return lines;
  }
  // The names of the selection in its order, and its size.
  static std::vector<std::string> ListSelection() {
    // Moving to the first record matters, because a query or an earlier step may leave another
    // record current and the loop only steps forward. The space after each name matches what Names
    // builds; an empty selection leaves the text empty.
    return {"out:=\"\"", "%SELECTION TO FIRST%([1])", "For($i;1;%SELECTION SIZE%([1]))", "out:=out+[1:1]+\" \"",
            "%SELECTION STEP FORWARD%([1])", "End for", "size:=%SELECTION SIZE%([1])"};
  }
  // Gives the kept names in record order, so it suits queries, whose results are expected in that
  // order. Sorted selections need the expectation built from a sorted copy instead.
  static std::string Names(const std::function<bool(const Person&)>& keep) {
    std::string out;
    for (const Person& p : People())
      if (keep(p)) out += p.name + " ";
    return out;
  }
  // Filling, the commands under test and the listing run as one method, so the listing sees the
  // selection just as the commands left it. Only the variables out and size come back; a variable
  // set within the commands isn't returned.
  Outcome Query(const std::vector<std::string>& commands) {
    std::vector<std::string> lines = Fill();
    lines.insert(lines.end(), commands.begin(), commands.end());
    for (const std::string& l : ListSelection()) lines.push_back(l);
    return RunLines(lines, {"out", "size"});
  }
};

// Each case's selection holds exactly the records the predicate keeps, in record order.
TEST_F(QueryCommandsTest, CriteriaLinesAgainstABruteForceScan) {
  // A case may hold several lines, where a trailing star keeps a criterion pending for the next
  // line. Kim is exactly 30, so the cases at 30 tell > from >= and <= from <. The pattern b@ must
  // find Bob, which also shows that case is ignored.
  struct Case {
    std::vector<std::string> commands;
    std::function<bool(const Person&)> keep;
  } cases[] = {
      {{"%QUERY BY CRITERIA%([1];[1:2];\">\";30)"}, [](const Person& p) { return p.age > 30; }},
      {{"%QUERY BY CRITERIA%([1:2];\"<=\";30)"}, [](const Person& p) { return p.age <= 30; }},
      {{"%QUERY BY CRITERIA%([1:2];#;30)"}, [](const Person& p) { return p.age != 30; }},
      {{"%QUERY BY CRITERIA%([1];[1:5];=;\"Oslo\")"}, [](const Person& p) { return p.city == "Oslo"; }},
      {{"%QUERY BY CRITERIA%([1:1];=;\"@o@\")"},
       [](const Person& p) { return p.name.find_first_of("oO") != std::string::npos; }},
      {{"%QUERY BY CRITERIA%([1:1];=;\"b@\")"}, [](const Person& p) { return p.name[0] == 'B'; }},
      {{"%QUERY BY CRITERIA%([1:3];\">=\";1300)"}, [](const Person& p) { return p.salary >= 1300; }},
      {{"%QUERY BY CRITERIA%([1:8];=;(1=1))"}, [](const Person& p) { return p.active; }},
      {{"%QUERY BY CRITERIA%([1:2];\">=\";20;*)", "%QUERY BY CRITERIA%([1];&;[1:2];\"<\";40)"},
       [](const Person& p) { return p.age >= 20 && p.age < 40; }},
      {{"%QUERY BY CRITERIA%([1:5];=;\"Rome\";*)", "%QUERY BY CRITERIA%(|;[1:2];<;15)"},
       [](const Person& p) { return p.city == "Rome" || p.age < 15; }},
      {{"%QUERY BY CRITERIA%([1:8];=;(1=1);*)", "%QUERY BY CRITERIA%(#;[1:5];=;\"Paris\")"},
       [](const Person& p) { return p.active && p.city != "Paris"; }},
      {{"%QUERY BY CRITERIA%([1:2];=;\"27\")"}, [](const Person& p) { return p.age == 27; }},
      {{"%QUERY BY CRITERIA%([1:2];\">\";99)"}, [](const Person&) { return false; }},
  };
  for (const Case& c : cases) {
    Outcome o = Query(c.commands);
    EXPECT_EQ(o.error, 0) << c.commands.back();
    const std::string expected = Names(c.keep);
    EXPECT_EQ(o.values["out"], expected) << c.commands.back();
    // Each name brings one space and contains none itself, so counting spaces gives the number of
    // records: "Bob Jon Lou " gives 3.
    EXPECT_EQ(o.values["size"], std::to_string(std::count(expected.begin(), expected.end(), ' ')))
        << c.commands.back();
    // Fill adds to whatever the table holds, so without a new fixture the second case would list
    // each match twice. GoogleTest runs this pair just once per test; ending on SetUp leaves a
    // live fixture for its own final TearDown.
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// Criteria given as code that each record makes true or false.
TEST_F(QueryCommandsTest, QueriesByCodeAgainstABruteForceScan) {
  // The combined conditions each have someone who meets just one half: Hal lives in Oslo but is
  // 19, so the second case leaves Bob, Eve and Kim, and Lou in Rome is 17, so the query in the
  // selection leaves Cid, Fay and Ida.
  struct Case {
    std::vector<std::string> commands;
    std::function<bool(const Person&)> keep;
  } cases[] = {
      {{"%QUERY%([1];[1:2]>30)"}, [](const Person& p) { return p.age > 30; }},
      {{"%QUERY%([1];([1:2]>20)&([1:5]=\"Oslo\"))"}, [](const Person& p) { return p.age > 20 && p.city == "Oslo"; }},
      {{"%QUERY%([1];[1:1]=\"@o@\")"}, [](const Person& p) { return p.name.find_first_of("oO") != std::string::npos; }},
      {{"%QUERY%([1];[1:2]>20)", "%QUERY IN SELECTION%([1];[1:5]=\"Rome\")"},
       [](const Person& p) { return p.age > 20 && p.city == "Rome"; }},
      {{"%QUERY BY CRITERIA%([1:8];=;(1=1))", "%QUERY BY FORMULA%([1];[1:3]<1300)"},
       [](const Person& p) { return p.active && p.salary < 1300; }},
  };
  for (const Case& c : cases) {
    Outcome o = Query(c.commands);
    EXPECT_EQ(o.error, 0) << c.commands.back();
    EXPECT_EQ(o.values["out"], Names(c.keep)) << c.commands.back();
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// A query within the selection narrows what an earlier query found; a trailing star keeps the
// selection until the last line comes, and the lines then run together.
TEST_F(QueryCommandsTest, QueriesInTheSelectionAndPendingLines) {
  // The first query leaves the nine people over 20. The starred Oslo line then waits, and the last
  // line joins Paris to it with or and searches within those nine, giving Bob, Dee, Eve, Gus, Jon
  // and Kim. Ann and Hal live in the right cities but are too young, so they show that the earlier
  // selection still counts.
  Outcome o = Query({"%QUERY BY CRITERIA%([1:2];\">\";20)", "after:=%SELECTION SIZE%([1])",
                     "%QUERY BY CRITERIA%([1:5];=;\"Oslo\";*)", "before:=%SELECTION SIZE%([1])",
                     "same:=before=after", "%QUERY BY CRITERIA IN SELECTION%(|;[1:5];=;\"Paris\")"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["out"],
            Names([](const Person& p) { return p.age > 20 && (p.city == "Oslo" || p.city == "Paris"); }));
  // The second line has no operator, so it is joined by and, and nobody lives in two cities. This
  // call fills the same data file again, which doesn't matter here because the expected result is
  // empty however many records there are.
  Outcome whole = Query({"%QUERY BY CRITERIA%([1:5];=;\"Oslo\";*)", "%QUERY BY CRITERIA%([1:5];=;\"Paris\")"});
  EXPECT_EQ(whole.values["out"], "") << "both lines joined by and";
}

// These commands are stricter than a criteria line. Text given for the age is refused with error
// 18 in an index query, while the criteria line above accepts it; a text array against the age
// gives 54, and the salary field gives 19 both by index and with an array. An array value that no
// record holds, such as 99, is simply not found. A field compared with itself takes the value of
// the current record, so after moving to the first record it finds everyone in Ann's city.
TEST_F(QueryCommandsTest, QueriesByIndexAndWithAnArray) {
  struct Case {
    std::vector<std::string> commands;
    std::function<bool(const Person&)> keep;
    // The error the method must end with, 0 for success. A case that expects an error has a null
    // predicate.
    int16_t error;
  } cases[] = {
      {{"%QUERY BY INDEX%([1:2];=;27)"}, [](const Person& p) { return p.age == 27; }, 0},
      {{"%QUERY BY INDEX%([1:2];=;27;[1:5];=;\"Oslo\")"},
       [](const Person& p) { return p.age == 27 && p.city == "Oslo"; }, 0},
      {{"%QUERY BY INDEX%([1:5];=;\"Rome\";[1:1];=;\"@i@\")"},
       // Texts compare without regard to case.
       [](const Person& p) { return p.city == "Rome" && p.name.find_first_of("iI") != std::string::npos; }, 0},
      {{"%QUERY BY INDEX%([1:3];=;1000)"}, nullptr, 19},
      {{"%QUERY BY INDEX%([1:2];=;\"27\")"}, nullptr, 18},
      {{"%DECLARE TEXT ARRAY%(t;2)", "t{1}:=\"Ann\"", "t{2}:=\"Kim\"", "%QUERY WITH ARRAY%([1:1];t)"},
       [](const Person& p) { return p.name == "Ann" || p.name == "Kim"; }, 0},
      {{"%DECLARE LONG ARRAY%(a;3)", "a{1}:=10", "a{2}:=47", "a{3}:=99", "%QUERY WITH ARRAY%([1:2];a)"},
       [](const Person& p) { return p.age == 10 || p.age == 47; }, 0},
      {{"%DECLARE TEXT ARRAY%(t;1)", "%QUERY WITH ARRAY%([1:2];t)"}, nullptr, 54},
      {{"%DECLARE REAL ARRAY%(r;1)", "%QUERY WITH ARRAY%([1:3];r)"}, nullptr, 19},
      // Pairs of a field and a variable or a field, on the default table, all of them holding.
      {{"%DEFAULT TABLE%([1])", "v:=27", "%QUERY BY VALUES%([1:2];v)"}, [](const Person& p) { return p.age == 27; }, 0},
      {{"%DEFAULT TABLE%([1])", "v:=27", "w:=\"Oslo\"", "%QUERY BY VALUES%([1:2];v;[1:5];w)"},
       [](const Person& p) { return p.age == 27 && p.city == "Oslo"; }, 0},
      {{"%DEFAULT TABLE%([1])", "%SELECTION TO FIRST%([1])", "%QUERY BY VALUES%([1:5];[1:5])"},
       [](const Person& p) { return p.city == People().front().city; }, 0},
      {{"%DEFAULT TABLE%([1])", "%QUERY BY VALUES%()"}, [](const Person&) { return false; }, 0},
  };
  for (const Case& c : cases) {
    Outcome o = Query(c.commands);
    EXPECT_EQ(o.error, c.error) << c.commands.back();
    // Calling an empty std::function throws std::bad_function_call, so a case with an expected
    // error stops at the error check and its listing isn't compared.
    if (c.keep) EXPECT_EQ(o.values["out"], Names(c.keep)) << c.commands.back();
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// Sorts on one or two fields, each way, against a stable sort done here.
TEST_F(QueryCommandsTest, SortsAgainstAStableSortOfTheRecords) {
  using Less = std::function<bool(const Person&, const Person&)>;
  // The comparison must be a strict ordering, as std::stable_sort requires. A descending key is
  // written by swapping the sides with >, not by reversing the sorted list, so records with equal
  // keys stay in record order both ways.
  struct Case {
    std::vector<std::string> commands;
    Less less;
  } cases[] = {
      {{"%ORDER BY%([1];[1:2];>)"}, [](const Person& a, const Person& b) { return a.age < b.age; }},
      {{"%ORDER BY%([1:2];<)"}, [](const Person& a, const Person& b) { return a.age > b.age; }},
      {{"%ORDER BY%([1:1])"}, [](const Person& a, const Person& b) { return a.name < b.name; }},
      {{"%ORDER BY%([1:5];>;[1:3];<)"},
       [](const Person& a, const Person& b) {
         // City decides first and salary only within a city, from high to low: Oslo comes out as
         // Kim, Hal, Eve, Bob, then Paris as Jon, Gus, Dee, Ann.
         return a.city != b.city ? a.city < b.city : a.salary > b.salary;
       }},
      {{"%ORDER BY INDEX%([1:2];<)"}, [](const Person& a, const Person& b) { return a.age > b.age; }},
      {{"%ORDER BY%([1:5];*)", "%ORDER BY%([1:2])"},
       [](const Person& a, const Person& b) { return a.city != b.city ? a.city < b.city : a.age < b.age; }},
      {{"%ORDER BY%([1:5];*)", "%ORDER BY%([1:3];<;*)", "%ORDER BY%([1:2])"},
       [](const Person& a, const Person& b) {
         // Starred lines collect keys, the first line being the most significant, and the line
         // without a star runs them together. Once run they are used up: in the next case the sort
         // by name starts afresh and owes nothing to the city line.
         return a.city != b.city ? a.city < b.city : a.salary != b.salary ? a.salary > b.salary : a.age < b.age;
       }},
      {{"%ORDER BY%([1:5];*)", "%ORDER BY%([1:2])", "%ORDER BY%([1:1])"},
       [](const Person& a, const Person& b) { return a.name < b.name; }},
      {{"%ORDER BY EXPRESSION%([1];[1:2])"}, [](const Person& a, const Person& b) { return a.age < b.age; }},
      {{"%ORDER BY EXPRESSION%([1];[1:2]\\10;<)"},
       [](const Person& a, const Person& b) { return a.age / 10 > b.age / 10; }},
      {{"%ORDER BY EXPRESSION%([1];[1:5];>;[1:2]*-1)"},
       [](const Person& a, const Person& b) { return a.city != b.city ? a.city < b.city : a.age > b.age; }},
  };
  for (const Case& c : cases) {
    Outcome o = Query(c.commands);
    EXPECT_EQ(o.error, 0) << c.commands.back();
    std::vector<Person> sorted = People();
    // Stability decides where keys tie. Dividing ages by ten puts Bob (47), Fay (45) and Jon (43)
    // in one group, and they must keep that record order; a plain std::sort could return them in
    // another.
    std::stable_sort(sorted.begin(), sorted.end(), c.less);
    std::string expected;
    for (const Person& p : sorted) expected += p.name + " ";
    EXPECT_EQ(o.values["out"], expected) << c.commands.back();
    CommandFixture::TearDown();
    CommandFixture::SetUp();
  }
}

// 1,024 pending lines are held; the 1,025th raises error 80.
TEST_F(QueryCommandsTest, CriteriaLinesEndAt1024) {
  // The assignment follows the query in the loop, so held records the last line that was accepted:
  // the error in round 1025 stops the method before held changes from 1024. The lines stay pending
  // and never run, so no records are needed.
  Outcome o = RunLines({"For($i;1;1025)", "%QUERY BY CRITERIA%([1:2];=;$i;*)", "held:=$i", "End for"}, {"held"});
  EXPECT_EQ(o.error, 80);
  EXPECT_EQ(o.values["held"], "1024");
}

TEST_F(QueryCommandsTest, ThirtyOneSortFieldsRaiseError25) {
  // The same field is named again and again, giving one command of the form [1];[1:2];[1:2] and so
  // on. Repeats count towards the limit, so thirty-one different fields aren't needed.
  std::string fields;
  for (int i = 0; i < 31; ++i) fields += ";[1:2]";
  Outcome o = Query({"%ORDER BY%([1]" + fields + ")"});
  EXPECT_EQ(o.error, 25);
}

// Sums, means and extremes over the selection, after a query, against the records' values.
TEST_F(QueryCommandsTest, StatisticsOverTheSelection) {
  std::vector<std::string> lines = Fill();
  // The order matters: the first four results cover all twelve records, and the query that follows
  // empties the selection because nobody lives in Zagreb. The five results after it are therefore
  // those of an empty selection.
  lines.insert(lines.end(), {"sum:=%SUM%([1:2])", "mean:=%MEAN VALUE%([1:3])", "max:=%MAXIMUM%([1:2])",
                             "min:=%MINIMUM%([1:3])", "%QUERY BY CRITERIA%([1:5];=;\"Zagreb\")",
                             "emptyMax:=%MAXIMUM%([1:2])", "emptyMin:=%MINIMUM%([1:2])", "emptyMean:=%MEAN VALUE%([1:2])",
                             "varNone:=%VARIANCE%([1:2])", "devNone:=%STANDARD DEVIATION%([1:2])"});
  Outcome o = RunLines(lines, {"sum", "mean", "max", "min", "emptyMax", "emptyMin", "emptyMean", "varNone", "devNone"});
  EXPECT_EQ(o.error, 0);
  // The extremes start far outside the data so that the first record replaces them. The ages sum
  // to 412 and run up to 58.
  double sum = 0, salaries = 0, largest = -1e300, smallest = 1e300;
  for (const Person& p : People()) {
    sum += p.age;
    salaries += p.salary;
    largest = std::max(largest, double(p.age));
    smallest = std::min(smallest, p.salary);
  }
  // Results come back as text, so the expected numbers go through RealToText to be spelled alike;
  // std::to_string would turn 412 into 412.000000. The buffer receives a length byte followed by
  // the characters, and 256 bytes hold the longest such string.
  auto text = [](double x) {
    unsigned char t[256];
    RealToText(x, t, true);
    return std::string(reinterpret_cast<char*>(t + 1), t[0]);
  };
  EXPECT_EQ(o.values["sum"], text(sum));
  // Salaries are whole quarters, which a double holds exactly, so the order of adding can't change
  // the total: 15502.5 over 12 is exactly 1291.875.
  EXPECT_EQ(o.values["mean"], text(salaries / double(People().size())));
  EXPECT_EQ(o.values["max"], text(largest));
  EXPECT_EQ(o.values["min"], text(smallest));
  // The engine answers 0 for the extremes of an empty selection (a subtable's start at -1e50 and 1e50).
  EXPECT_EQ(o.values["emptyMax"], "0");
  EXPECT_EQ(o.values["emptyMin"], "0");
  EXPECT_EQ(o.values["emptyMean"], "0");
  // Fewer than two values have no spread: 0, not a value that is not a number.
  EXPECT_EQ(o.values["varNone"], "0");
  EXPECT_EQ(o.values["devNone"], "0");
}

// The current record, at the selection's position, counts with its value in memory, changed and
// not saved.
TEST_F(QueryCommandsTest, StatisticsTakeTheCurrentRecordAsItIsInMemory) {
  struct Case {
    const char* command;
    // Each case picks what it needs from the same four totals. The lambdas capture nothing, which
    // is what lets them convert to a plain function pointer.
    double (*expected)(double sum, double largest, double smallest, double count);
  } cases[] = {
      {"%SUM%([1:2])", [](double s, double, double, double) { return s; }},
      {"%MEAN VALUE%([1:2])", [](double s, double, double, double n) { return s / n; }},
      {"%MAXIMUM%([1:2])", [](double, double l, double, double) { return l; }},
      {"%MINIMUM%([1:2])", [](double, double, double m, double) { return m; }},
  };
  // The two values lie on either side of the stored ages, 10 to 58, so 1000 must become the
  // maximum and -5 the minimum. A statistic that read the stored 47 instead would miss both.
  for (int changed : {1000, -5}) {
    for (const Case& c : cases) {
      std::vector<std::string> lines = Fill();
      // Jumping to position 2 loads Bob, and his new age is assigned without storing the record,
      // so the file still holds 47 when the statistic runs.
      lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%JUMP TO SELECTION POSITION%([1];2)",
                                 "[1:2]:=" + std::to_string(changed), "out:=" + std::string(c.command)});
      Outcome o = RunLines(lines, {"out"});
      double sum = 0, largest = -1e300, smallest = 1e300, n = 0;
      std::vector<Person> people = People();
      for (size_t i = 0; i < people.size(); ++i) {
        // Positions in the selection count from 1 and the vector from 0, so position 2 is index 1.
        // With 1000 the sum is 412 - 47 + 1000 = 1365 and the mean 113.75.
        const double age = i == 1 ? changed : people[i].age;
        sum += age;
        largest = std::max(largest, age);
        smallest = std::min(smallest, age);
        ++n;
      }
      unsigned char t[256];
      RealToText(c.expected(sum, largest, smallest, n), t, true);
      EXPECT_EQ(o.error, 0) << c.command;
      EXPECT_EQ(o.values["out"], std::string(reinterpret_cast<char*>(t + 1), t[0])) << c.command << " " << changed;
      CommandFixture::TearDown();
      CommandFixture::SetUp();
    }
  }
}

// The destination of queries: a variable that receives the count while the selection stays, a
// text where a variable is needed falling back to the selection; a limit stops a query early.
TEST_F(QueryCommandsTest, QueryDestinationsAndLimits) {
  // Seven people are over 30; Kim, at exactly 30, isn't one of them.
  const std::string over30 = std::to_string(std::count_if(People().begin(), People().end(),
                                                          [](const Person& p) { return p.age > 30; }));
  std::vector<std::string> lines = Fill();
  // The steps build on each other. The first query must leave twelve selected while found receives
  // 7. The text then sends the destination back to the selection, and the later queries rely on
  // that, since their results are read as selection sizes. Setting the limit without a number
  // lifts it, and the last query finds all seven again although only two were selected, because it
  // searches the whole table.
  lines.insert(lines.end(), {"%SET QUERY DESTINATION%(3;found)", "%QUERY BY CRITERIA%([1:2];\">\";30)",
                             "kept:=%SELECTION SIZE%([1])", "%SET QUERY DESTINATION%(3;\"text\")",
                             "%QUERY BY CRITERIA%([1:2];\">\";30)", "back:=%SELECTION SIZE%([1])",
                             "%SELECT WHOLE TABLE%([1])", "%SET QUERY LIMIT%(2)", "%QUERY BY CRITERIA%([1:2];\">\";30)",
                             "limited:=%SELECTION SIZE%([1])", "%SET QUERY LIMIT%",
                             "%QUERY BY CRITERIA%([1:2];\">\";30)", "unlimited:=%SELECTION SIZE%([1])"});
  Outcome o = RunLines(lines, {"found", "kept", "back", "limited", "unlimited"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["found"], over30);
  EXPECT_EQ(o.values["kept"], std::to_string(People().size()));
  EXPECT_EQ(o.values["back"], over30);
  EXPECT_EQ(o.values["limited"], "2");
  EXPECT_EQ(o.values["unlimited"], over30);
}

// The key look-up answers the record number of the first record holding the value, -1 for none;
// an alpha key comes back as stored.
TEST_F(QueryCommandsTest, FindKey) {
  std::vector<std::string> lines = Fill();
  // The variable v serves both ways: it goes in as kim and must come back as Kim, the spelling in
  // the record.
  lines.insert(lines.end(), {"v:=\"kim\"", "k:=%FIND KEY%([1:1];v)", "n:=45", "a:=%FIND KEY%([1:2];n)",
                             "none:=\"Zed\"", "z:=%FIND KEY%([1:1];none)"});
  Outcome o = RunLines(lines, {"k", "v", "a", "z"});
  EXPECT_EQ(o.error, 0);
  // Record numbers start at 0 and follow the order of creation in a new table, so a person's index
  // is the record number: Kim gives 10, and Fay, aged 45, gives 5. For no match this helper would
  // give 12, not -1, so the missing key is compared with a literal.
  const auto at = [](const std::function<bool(const Person&)>& f) {
    return std::to_string(std::find_if(People().begin(), People().end(), f) - People().begin());
  };
  EXPECT_EQ(o.values["k"], at([](const Person& p) { return p.name == "Kim"; }));
  EXPECT_EQ(o.values["v"], "Kim");
  EXPECT_EQ(o.values["a"], at([](const Person& p) { return p.age == 45; }));
  EXPECT_EQ(o.values["z"], "-1");
  // The look-up refuses the salary field with the same error 19 as the index queries do.
  Outcome refused = RunLines({"s:=1000", "x:=%FIND KEY%([1:3];s)"}, {});
  EXPECT_EQ(refused.error, 19);
}

}  // namespace
