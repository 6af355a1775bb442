// The SYLK text of a report: its records as the spreadsheet reads them, and the report objects of the
// call-back's selectors, made, given columns, run into that text and freed.
#include <gtest/gtest.h>

#include "language/callback/QuickReportSelectorServices.h"
#include "services/quickreport/CQR_Q9ViewOutput.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/SylkReport.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "platform/porting/TbMemory.h"

namespace {

// Each record ends with a carriage return, and text after the last one is dropped. A final record
// without its end mark would therefore be missing from the list, and the checks on the last record
// would fail.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t end = text.find('\r'); end != std::string::npos; end = text.find('\r', start)) {
    records.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return records;
}

TEST(SylkReport, CellsCarryTheirPositionOnceAndTheFormatsAndFontsTheyName) {
  SylkReport sylk;
  sylk.WriteHeader();
  sylk.AddNumberFormat(1, "0.00");
  // The size is written in twentieths of a point, so 12 becomes M240 and 10 becomes M200. The
  // style bits 1 and 4 come out as the letters B and U after the S.
  sylk.AddFont(-1, "Geneva", 12, 1 | 4);
  sylk.AddFont(100, "Times", 10, 0);
  // The arguments are row, column, format, font and alignment. A coordinate is written only when
  // it changes: the first cell gives X1 and Y1, the cell below it only Y2, and the one to its
  // right only X2. Format 7 and font 8 were never added, so that last record names neither and
  // carries no alignment.
  sylk.WriteCellFormat(1, 1, 0, -1, 'L');
  sylk.WriteCell(1, 1, "a;b");
  sylk.WriteCellFormat(2, 1, 1, 100, 'R');
  sylk.WriteCell(2, 1, "12.5");
  sylk.WriteCellFormat(2, 2, 7, 8, 'L');
  sylk.WriteEnd();
  const std::vector<std::string> expected = {"ID;PQ9REPORT;N;E", "P;P0.00",   "P;FGeneva;M240;SBU", "P;FTimes;M200;",
                                             "F;X1;Y1;SM1L;",    "C;Ka;b",    "F;Y2;P1;SM2R;",      "C;K12.5",
                                             "F;X2;",            "E"};
  EXPECT_EQ(Records(sylk.Text()), expected);
}

class SylkOutputTest : public QuickReportFixture {};

TEST_F(SylkOutputTest, TheSelectorsBuildAReportAndRunItIntoSylkText) {
  FillPeople(30, 2, {"Ann", "Bob"}, {"Lyon", "Oslo"});
  std::string text;
  // The selectors are the client's (the server answers -1): their report objects are served here.
  InProcess([&] {
    const QuickReportSelectorServices& services = Installed<QuickReportSelectorServices>();
    const uint32_t report = services.newReport(kPeople);
    ASSERT_NE(report, 0u);
    services.addColumn(report, kPeople, kCity, true);
    services.addColumn(report, kPeople, kAge, false);
    TbHandle sylk = nullptr;
    ASSERT_TRUE(services.runReport(report, kPeople, &sylk));
    ASSERT_NE(sylk, nullptr);
    // The text is copied by the handle's size, before the handle is disposed of.
    text.assign(*sylk, size_t(TbGetHandleSize(sylk)));
    TbDisposeHandle(sylk);
    services.disposeReport(report);
  });
  const std::vector<std::string> records = Records(text);
  ASSERT_GT(records.size(), 4u) << text;
  EXPECT_EQ(records.front(), "ID;PQ9REPORT;N;E");
  EXPECT_EQ(records.back(), "E");
  // The cells by row and column, as a spreadsheet places them.
  std::map<int, std::map<int, std::string>> cells;
  // The position carries over from record to record, because a record leaves out a coordinate that
  // has not changed.
  int x = 0, y = 0;
  for (const std::string& r : records) {
    if (r.rfind("F;", 0) != 0 && r.rfind("C;", 0) != 0) continue;
    size_t at = 2;
    // Reads the leading X and Y fields and stops at any other letter. "F;Y2;P1;SM2R;" sets y to 2
    // and stops at P; "C;K12.5" changes nothing and stops at K, so the value starts one character
    // later.
    while (at < r.size() && (r[at] == 'X' || r[at] == 'Y')) {
      const size_t semicolon = r.find(';', at);
      (r[at] == 'X' ? x : y) = std::stoi(r.substr(at + 1, semicolon - at - 1));
      at = semicolon + 1;
    }
    if (r[0] == 'C') cells[y][x] = r.substr(at + 1);
  }
  // One row of titles, then one row for each person.
  ASSERT_EQ(cells.size(), 1 + fPeople.size());
  EXPECT_EQ(cells[1][1], "City");
  EXPECT_EQ(cells[1][2], "Age");
  int64_t sum = 0;
  std::string previous;
  for (int row = 2; row <= int(cells.size()); ++row) {
    EXPECT_LE(previous, cells[row][1]) << "sorted by city at row " << row;
    previous = cells[row][1];
    sum += std::stoi(cells[row][2]);
  }
  // The database's own sum would differ if the report lost, repeated or misread an age.
  EXPECT_EQ(std::to_string(sum), Query("SELECT SUM(age) FROM people")[0][0]);
  EXPECT_EQ(CurrentQuickReportState().areas.size(), 0u) << "the report was freed";
}

}  // namespace
