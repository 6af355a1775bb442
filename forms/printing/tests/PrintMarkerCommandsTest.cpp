// The print-marker commands in the methods of a printed form: the markers read by their codes, a
// marker moved within its neighbours, and a marker moved with the star taking the areas and objects
// below it along, seen on the rendered page.
#include <gtest/gtest.h>

#include "forms/printing/PrintMarkerCommands.h"
#include "forms/printing/tests/PrintFixture.h"
#include "language/core/tests/MethodAssembler.h"

namespace {

const std::vector<std::pair<std::string, int>> kPeople{{"Ann", 30}, {"Bob", 20}, {"Cid", 5}};
const std::vector<std::string> kCities{"Oslo", "Oslo", "Paris"};

class PrintMarkerCommandsTest : public PrintFixture {
 protected:
  Outcome PrintWith(const std::vector<std::string>& method, const std::vector<std::string>& read) {
    std::vector<std::string> code;
    for (const std::string& line : method) code.push_back(Commands(line));
    AddCode(kFormMethod, AssembleMethod(code));
    std::vector<std::string> lines = People(kPeople, kCities);
    lines.push_back("%PRINT SELECTION%([1];>)");
    return RunLines(lines, read);
  }
};

// The form has two breaks and no header levels: 300 is the last break, 301 the first.
TEST_F(PrintMarkerCommandsTest, MarkersAreReadByTheirCodesAndKeptBetweenTheirNeighbours) {
  Outcome o = PrintWith({"vDetail:=%GET PRINT MARKER%(0)", "vFooter:=%GET PRINT MARKER%(100)",
                         "vHeader:=%GET PRINT MARKER%(200)", "vLast:=%GET PRINT MARKER%(300)",
                         "vFirst:=%GET PRINT MARKER%(301)", "vNone:=%GET PRINT MARKER%(302)", "vNoneOk:=OK",
                         "%SET PRINT MARKER%(100;40000)", "vFar:=%GET PRINT MARKER%(100)", "vFarOk:=OK",
                         "%SET PRINT MARKER%(100;150)", "%SET PRINT MARKER%(200;99)",
                         "vHigh:=%GET PRINT MARKER%(200)", "%SET PRINT MARKER%(200;40)",
                         "%SET PRINT MARKER%(301;-5)", "vLow:=%GET PRINT MARKER%(301)", "%SET PRINT MARKER%(301;90)"},
                        {"vDetail", "vFooter", "vHeader", "vLast", "vFirst", "vNone", "vNoneOk", "vFar", "vFarOk",
                         "vHigh", "vLow"});
  ASSERT_EQ(o.error, 0);
  const std::pair<const char*, int> kExpected[] = {
      {"vDetail", kDetail}, {"vFooter", kFooter}, {"vHeader", kHeader}, {"vLast", kBreak2}, {"vFirst", kBreak1},
      {"vNone", -1},        {"vNoneOk", 0},       {"vFar", 32000},      {"vFarOk", 1},
      {"vHigh", kDetail},   {"vLow", kDetail},
  };
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], std::to_string(value)) << name;
}

// The detail marker 10 pixels lower with the star: each detail is 30 pixels high, the break areas
// keep their heights and their squares move down with them.
TEST_F(PrintMarkerCommandsTest, AMarkerMovedWithTheStarTakesTheAreasBelowAlong) {
  Outcome o = PrintWith({"%SET PRINT MARKER%(0;70;*)", "vBreak:=%GET PRINT MARKER%(301)"}, {"vBreak"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vBreak"], std::to_string(kBreak1 + 10));
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page)) << "pdftoppm (poppler-utils) renders the page";
  auto at = [](int position, const AreaSquare& s) { return kMarginTop + position + s.top; };
  // Ann, Bob | Oslo's break | Cid | Paris's break | closing.
  ExpectTops(RedRuns(page, kDetailSquare), {at(40, kDetailSquare), at(70, kDetailSquare), at(130, kDetailSquare)},
             "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {at(100, kBreakSquare), at(160, kBreakSquare)}, "break");
  ExpectTops(RedRuns(page, kClosingSquare), {at(190, kClosingSquare)}, "closing");
}

TEST_F(PrintMarkerCommandsTest, OutsideAPrintedFormTheMarkersAreARuntimeError) {
  for (const char* line : {"v:=%GET PRINT MARKER%(0)", "%SET PRINT MARKER%(0;10)"}) {
    Outcome o = RunLines({"OK:=1", line}, {});
    EXPECT_EQ(o.error, kErrorNoPrintedForm) << line;
  }
}

}  // namespace
