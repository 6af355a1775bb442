// Reports computed over random tables of people and written as text files, held to SQLite's GROUP
// BY of the same rows: the break rows' sums, counts and extremes per city and for the grand total,
// and the cells, row totals and bottom totals of a cross table of names by cities.
#include <gtest/gtest.h>

#include <set>

#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/tests/QuickReportFixture.h"

namespace {

// Names and cities are pasted between single quotes into SQL text and read back from tab-separated
// lines, so a new one must hold no quote, tab or line break.
const std::vector<std::string> kNames = {"Ann", "Bob", "Cyd", "Dee"};
// The list test sorts lines by their first cell, so no city may be called "City" or "All" or begin
// with "Total ". Inside this namespace the plain name means this vector and hides the global
// constant that is also called kCities.
const std::vector<std::string> kCities = {"Lyon", "Oslo", "Rome", "Kiev", "Bonn"};

class ReportComputationTest : public QuickReportFixture {};

// City (sorted), Name counted, Age summed, Salary's maximum: one break row per city, then the total.
void MakeListReport(CQR_Document& r) {
  // A failing assertion leaves only this function; the caller still goes on to run the report,
  // though the test is already marked as failed.
  ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
  ASSERT_TRUE(r.InsertColumn(1, T("[People]Name")));
  ASSERT_TRUE(r.InsertColumn(2, T("[People]Age")));
  ASSERT_TRUE(r.InsertColumn(3, T("[People]Salary")));
  // Sort columns are numbered from 1 while InsertColumn counts from 0, so 1 here is the City
  // column at index 0.
  r.SetSortOrder({1});
  // One level for the sorted column and one for the grand total.
  ASSERT_EQ(r.BreakLevels(), 2);
  for (int32_t level = 0; level < 2; ++level) {
    // Level 0 closes each city and its "#" becomes the sort value, giving "Total Lyon"; level 1
    // closes the whole report with "All". The test tells the rows apart by these texts.
    r.SetBreakText(0, level, T(level == 0 ? "Total #" : "All"));
    r.SetBreakOperations(1, level, kQRCount);
    r.SetBreakOperations(2, level, kQRSum);
    r.SetBreakOperations(3, level, kQRMaximum);
  }
}

TEST_F(ReportComputationTest, BreakRowsOfARandomTableAgreeWithTheGroupByOfSQLite) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    // FillPeople adds to what is there, so both databases are emptied before each seed; rows left
    // in only one of them would make the sums disagree.
    Exec("DELETE FROM people");
    RunInProcess([](LanguageTask*) {
      SelectEveryRecord(kPeople);
      // Each pass deletes the first selected record and selects everyone again, so index 0 is
      // looked up in a fresh selection; a negative record number ends the loop.
      for (int32_t r = GetSelectionRecordNumber(0, kPeople); r >= 0; r = GetSelectionRecordNumber(0, kPeople)) {
        DeleteRecordNumber(kPeople, r);
        SelectEveryRecord(kPeople);
      }
    });
    FillPeople(200 + int(seed) * 37, seed, kNames, kCities);
    const std::string file = Path("list" + std::to_string(seed) + ".txt");
    // Stays false if the body is left early by a failed assertion, which the check after the
    // process then catches.
    bool ran = false;
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      MakeListReport(area.Report());
      area.Report().SetOutput(new CQR_FileOutput(area.Report(), file));
      ran = area.Report().Run();
    });
    ASSERT_TRUE(ran);
    std::map<std::string, std::vector<std::string>> groups;
    std::vector<std::string> all;
    int details = 0;
    for (const auto& line : Lines(file)) {
      ASSERT_EQ(line.size(), 4u) << line[0];
      // "Total " is six characters long, so substr(6) of "Total Lyon" leaves "Lyon", the key
      // SQLite's rows are looked up by.
      if (line[0].rfind("Total ", 0) == 0)
        groups[line[0].substr(6)] = line;
      else if (line[0] == "All")
        all = line;
      else if (line[0] != "City")
        ++details;
    }
    // One detail line per person: seed 1 makes 200 + 37 = 237 of them.
    EXPECT_EQ(details, int(fPeople.size()));
    const auto expected = Query("SELECT city, COUNT(*), SUM(age), MAX(salary) FROM people GROUP BY city");
    ASSERT_EQ(groups.size(), expected.size());
    for (const auto& row : expected) {
      // A city missing from the report yields an empty row here, which the size check below
      // rejects before its cells are read.
      const auto& got = groups[row[0]];
      ASSERT_EQ(got.size(), 4u) << row[0];
      EXPECT_EQ(got[1], row[1]) << row[0];
      // Counts are compared as text, but sums and extremes by value, since the two sides may write
      // a number differently. For an expected 5000 the margin is 0.005, and an empty cell fails.
      EXPECT_TRUE(Near(got[2], row[2])) << row[0] << ": " << got[2] << " against " << row[2];
      EXPECT_TRUE(Near(got[3], row[3])) << row[0] << ": " << got[3] << " against " << row[3];
    }
    const auto total = Query("SELECT COUNT(*), SUM(age), MAX(salary) FROM people")[0];
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], total[0]);
    EXPECT_TRUE(Near(all[2], total[1])) << all[2] << " against " << total[1];
    EXPECT_TRUE(Near(all[3], total[2])) << all[3] << " against " << total[2];
  }
}

TEST_F(ReportComputationTest, ACrossTableOfARandomTableAgreesWithTheGroupByOfSQLite) {
  FillPeople(500, 7, kNames, kCities);
  const std::string file = Path("cross.txt");
  bool ran = false;
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    r.SetReportKind(kQRCrossTable);
    // Choosing the cross table kind itself supplies the three columns, so they are given
    // references here instead of being inserted.
    ASSERT_EQ(r.ColumnCount(), 3);
    ASSERT_TRUE(r.SetReferenceFromText(0, T("[People]City"), 1));
    ASSERT_TRUE(r.SetReferenceFromText(1, T("[People]Name"), 2));
    ASSERT_TRUE(r.SetReferenceFromText(2, T("[People]Salary"), 3));
    // Column and row address the table's grid: (1, 1) is the cells, (2, 1) the row totals and (1,
    // 2) the bottom totals. The corner (2, 2) gets no operation, yet the last check expects the
    // grand total there.
    r.SetBreakOperations(1, 1, kQRSum);
    r.SetBreakOperations(2, 1, kQRSum);
    r.SetBreakOperations(1, 2, kQRSum);
    r.SetBreakText(2, 0, T("All"));
    r.SetBreakText(0, 2, T("Total"));
    r.SetOutput(new CQR_FileOutput(r, file));
    ran = r.Run();
  });
  ASSERT_TRUE(ran);
  const auto lines = Lines(file);
  // A heading line, one line per name and the totals, six in all; this relies on each name being
  // drawn at least once among the 500 people.
  ASSERT_EQ(lines.size(), kNames.size() + 2) << Contents(file);
  const auto& headings = lines[0];
  ASSERT_EQ(headings.size(), kCities.size() + 2);
  EXPECT_EQ(headings.back(), "All");
  // The headings in the order the cities first appear.
  std::vector<std::string> order;
  for (const Person& p : fPeople)
    if (std::find(order.begin(), order.end(), p.city) == order.end()) order.push_back(p.city);
  // The first heading cell and the closing "All" are left out; the cities between them are
  // expected unsorted.
  EXPECT_EQ(std::vector<std::string>(headings.begin() + 1, headings.end() - 1), order);
  std::map<std::pair<std::string, std::string>, std::string> cells;
  for (const auto& row : Query("SELECT name, city, SUM(salary) FROM people GROUP BY name, city"))
    cells[{row[0], row[1]}] = row[2];
  // The bounds skip the heading line and the bottom totals, and the inner loop likewise skips the
  // name and the row total.
  for (size_t m = 1; m + 1 < lines.size(); ++m) {
    const auto& line = lines[m];
    ASSERT_EQ(line.size(), headings.size());
    for (size_t i = 1; i + 1 < line.size(); ++i) {
      const auto it = cells.find({line[0], headings[i]});
      // A name and city that no person combines must give an empty cell, not a zero.
      if (it == cells.end())
        EXPECT_EQ(line[i], "") << line[0] << " in " << headings[i];
      else
        EXPECT_TRUE(Near(line[i], it->second)) << line[0] << " in " << headings[i] << ": " << line[i];
    }
    const auto rowTotal = Query("SELECT SUM(salary) FROM people WHERE name='" + line[0] + "'")[0][0];
    EXPECT_TRUE(Near(line.back(), rowTotal)) << line[0] << ": " << line.back() << " against " << rowTotal;
  }
  const auto& bottom = lines.back();
  EXPECT_EQ(bottom[0], "Total");
  for (size_t i = 1; i + 1 < bottom.size(); ++i) {
    const auto total = Query("SELECT SUM(salary) FROM people WHERE city='" + headings[i] + "'")[0][0];
    EXPECT_TRUE(Near(bottom[i], total)) << headings[i] << ": " << bottom[i] << " against " << total;
  }
  EXPECT_TRUE(Near(bottom.back(), Query("SELECT SUM(salary) FROM people")[0][0]));
}

// The edge cases of the break text: "#" the sort value, "##S" the formatted sum, "##C" the count,
// "##9" naming no column stays as it is; a column of texts has a count and no sum; a group of one
// record has no standard deviation.
TEST_F(ReportComputationTest, BreakTextsTakeTheSortValueAndTheResultsInTheirPlaceHolders) {
  // With a count of 0 this adds no record and only empties fPeople. The three people below go into
  // the data file alone, as the expected texts are written out by hand.
  FillPeople(0, 1, kNames, kCities);
  fPeople = {{"Ann", 10, 1.5, "Lyon"}, {"Bob", 20, 2.5, "Lyon"}, {"Cyd", 30, 4, "Oslo"}};
  RunInProcess([this](LanguageTask*) {
    for (const Person& p : fPeople) {
      MakeNewRecord(kPeople);
      LangValue name = Text(p.name), city = Text(p.city), age;
      age.tag = kLangLong;
      age.longValue = p.age;
      WriteCurrentField(kPeople, kName, name);
      WriteCurrentField(kPeople, kCity, city);
      WriteCurrentField(kPeople, kAge, age);
      DisposeValueContents(name);
      DisposeValueContents(city);
      ASSERT_EQ(SaveRecord(kPeople), 0);
    }
  });
  const std::string file = Path("texts.txt");
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Age")));
    r.SetSortOrder({1});
    r.SetBreakText(0, 0, T("# has ##C, sum ##S ##9"));
    r.SetBreakText(1, 0, T("##S/##D"));
    // With this row hidden no grand total is written: the six lines are the headings, two people
    // and the break for Lyon, then one person and the break for Oslo.
    r.SetRowHidden(-3, true);
    r.SetOutput(new CQR_FileOutput(r, file));
    ASSERT_TRUE(r.Run());
  });
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 6u) << Contents(file);
  // The sum of a text column is empty, which leaves two spaces before "##9".
  EXPECT_EQ(lines[3][0], "Lyon has 2, sum  ##9");
  // Ages 10 and 20 sum to 30 and lie 5 either side of their mean, so the deviation is the root of
  // 50 / (2 - 1), about 7.071; dividing by 2 would give 5.
  EXPECT_EQ(lines[3][1], "30/7.07106781186548");
  EXPECT_EQ(lines[5][0], "Oslo has 1, sum  ##9");
  EXPECT_EQ(lines[5][1], "30/");
}

TEST_F(ReportComputationTest, AReportThatCannotRunBeginsNoOutput) {
  FillPeople(3, 1, kNames, kCities);
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    // Both failing runs share this output, so the file must be absent after creating it, setting
    // it and running twice.
    r.SetOutput(new CQR_FileOutput(r, Path("none.txt")));
    EXPECT_FALSE(r.Run()) << "a report without columns";
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    r.SetHidden(0, true);
    EXPECT_FALSE(r.Run()) << "a report whose every column is hidden";
  });
  EXPECT_FALSE(std::filesystem::exists(Path("none.txt")));
}

}  // namespace

namespace {

// A column of the cities table in a report of people shows, on each person's line, the field of the
// city the person's City field names: the many-to-one relation is followed for every record.
TEST_F(ReportComputationTest, AColumnOfARelatedTableShowsTheRelatedRecordsField) {
  RunInProcess([](LanguageTask*) {
    const std::pair<const char*, int32_t> kCitiesOf[] = {{"Lyon", 513275}, {"Oslo", 709037}};
    for (const auto& [name, population] : kCitiesOf) {
      // The leading colons select the global table constant; without them the name would be this
      // file's vector of cities.
      MakeNewRecord(::kCities);
      LangValue city = Text(name), count;
      count.tag = kLangLong;
      count.longValue = population;
      WriteCurrentField(::kCities, kCityName, city);
      WriteCurrentField(::kCities, kPopulation, count);
      ASSERT_EQ(SaveRecord(::kCities), 0);
    }
  });
  // Rome is drawn for people but has no record in the cities table, so its lines test a relation
  // that finds nothing.
  FillPeople(25, 6, kNames, {"Lyon", "Oslo", "Rome"});
  const std::string file = Path("related.txt");
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[Cities]Population")));
    r.SetOutput(new CQR_FileOutput(r, file));
    ASSERT_TRUE(r.Run());
  });
  const auto lines = Lines(file);
  // Without a sort order there are no break rows, so the headings and 25 people make 26 lines.
  ASSERT_EQ(lines.size(), 1 + fPeople.size());
  const std::map<std::string, std::string> expected = {{"Lyon", "513275"}, {"Oslo", "709037"}, {"Rome", ""}};
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i][1], expected.at(lines[i][0])) << lines[i][0];
}

}  // namespace
