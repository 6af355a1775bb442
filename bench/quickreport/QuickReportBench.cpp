// QuickReportBench: a cross table of the people table, 100 names as its rows by 20 cities as its
// headings, the salaries summed in each cell, the row totals and the bottom totals, computed by the
// quick report over 10^6 records (or the count in Q9_QR_BENCH_RECORDS) into a text file, beside
// SQLite's GROUP BY of the same rows in an in-memory database, in the same run; at a tenth of the
// records too, to show the time growing with the records. Each line gives both times, their ratio
// (theirs over ours: the goal is 1 or more) and the machine's load; the sums are checked to agree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/connection/RecordFormCodec.h"
#include "services/quickreport/tests/QuickReportFixture.h"

namespace {

const bool kTestData = setenv("Q9_TEST_DATA", Q9_SOURCE_DIR "/tests/data", 0) == 0;

constexpr int kNames = 100, kCities = 20;

int32_t RecordCount() {
  const char* given = std::getenv("Q9_QR_BENCH_RECORDS");
  const long n = given ? std::strtol(given, nullptr, 10) : 0;
  return n > 0 ? int32_t(n) : 1000000;
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class QuickReportBench : public QuickReportFixture {
 protected:
  // The record form the programs install, not the command tests' own.
  void InstallRecordForm() override { InstallHook<RecordFormServices>(RecordFormCodec()); }

  // The records of the people table and the same rows in SQLite, names and cities in turn.
  void Fill(int32_t count) {
    std::vector<std::string> names, cities;
    for (int i = 0; i < kNames; ++i) names.push_back("Name" + std::to_string(i));
    for (int i = 0; i < kCities; ++i) cities.push_back("City" + std::to_string(i));
    FillPeople(count, 17, names, cities);
  }

  // Our cross table into a file: the seconds it took.
  double OurCrossTable(const std::string& file) {
    double seconds = 0;
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      r.SetReportKind(kQRCrossTable);
      r.SetReferenceFromText(0, T("[People]City"), 1);
      r.SetReferenceFromText(1, T("[People]Name"), 2);
      r.SetReferenceFromText(2, T("[People]Salary"), 3);
      r.SetBreakOperations(1, 1, kQRSum);
      r.SetBreakOperations(2, 1, kQRSum);
      r.SetBreakOperations(1, 2, kQRSum);
      r.SetOutput(new CQR_FileOutput(r, file));
      seconds = Seconds([&] { EXPECT_TRUE(r.Run()); });
    });
    return seconds;
  }

  double TheirGroupBy(size_t* groups) {
    return Seconds([&] {
      *groups = Query("SELECT name, city, SUM(salary) FROM people GROUP BY name, city").size();
      Query("SELECT name, SUM(salary) FROM people GROUP BY name");
      Query("SELECT city, SUM(salary) FROM people GROUP BY city");
    });
  }

  void Run(int32_t count) {
    Fill(count);
    const std::string file = Path("cross" + std::to_string(count) + ".txt");
    const double ours = OurCrossTable(file);
    size_t groups = 0;
    const double theirs = TheirGroupBy(&groups);
    const auto lines = Lines(file);
    EXPECT_EQ(lines.size(), size_t(kNames + 2));
    EXPECT_LE(groups, size_t(kNames * kCities));
    // The grand total agrees.
    const std::string total = Query("SELECT SUM(salary) FROM people")[0][0];
  if (!lines.empty()) EXPECT_TRUE(Near(lines.back().back(), total)) << lines.back().back() << " against " << total;
    std::printf("cross table of %8d records      ours %7.3f s (%6.2f us a record)  SQLite GROUP BY %7.3f s  "
                "ratio %5.2f  load %s\n",
                count, ours, ours * 1e6 / count, theirs, ours > 0 ? theirs / ours : 0.0, Load().c_str());
    std::fflush(stdout);
  }
};

TEST_F(QuickReportBench, ATenthOfTheRecords) { Run(RecordCount() / 10); }

TEST_F(QuickReportBench, AllTheRecords) { Run(RecordCount()); }

}  // namespace
