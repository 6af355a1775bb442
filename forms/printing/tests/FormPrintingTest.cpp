// A selection printed through its output form, checked on the pages an outside reader renders: each
// area's square stands where the areas' heights put it, computed here by hand from the markers
// (header 40, detail 20, break 30, closing 30, footer 30 pixels), and the break texts show the
// subtotals of the groups of a small table added up by hand.
#include <gtest/gtest.h>

#include "forms/printing/FormPrinting.h"
#include "forms/printing/tests/PrintFixture.h"

namespace {

// Oslo: Ann 30, Bob 20 (50); Paris: Cid 5, Dee 7, Eve 11 (23); Rome: Fay 40 (40); in all 113.
const std::vector<std::pair<std::string, int>> kPeople{{"Eve", 11}, {"Ann", 30}, {"Fay", 40},
                                                       {"Cid", 5},  {"Bob", 20}, {"Dee", 7}};
const std::vector<std::string> kCities{"Paris", "Oslo", "Rome", "Paris", "Oslo", "Paris"};

class FormPrintingTest : public PrintFixture {};

TEST_F(FormPrintingTest, AreasStandWhereTheirHeightsPutThemAndBreaksShowTheirSubtotals) {
  std::vector<std::string> lines = People(kPeople, kCities);
  lines.push_back("%PRINT SELECTION%([1];>)");
  lines.push_back("printed:=OK");
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page)) << "pdftoppm (poppler-utils) renders the page";
  const int pageHeight = page.height - kMarginTop - kMarginBottom;
  auto at = [](int position, const AreaSquare& s) { return kMarginTop + position + s.top; };
  struct Case {
    const AreaSquare& square;
    std::vector<int> tops;
  } const kCases[] = {
      {kHeaderSquare, {at(0, kHeaderSquare)}},
      // Ann, Bob | Oslo's break | Cid, Dee, Eve | Paris's break | Fay | Rome's break | closing.
      {kDetailSquare,
       {at(40, kDetailSquare), at(60, kDetailSquare), at(110, kDetailSquare), at(130, kDetailSquare),
        at(150, kDetailSquare), at(200, kDetailSquare)}},
      {kBreakSquare, {at(80, kBreakSquare), at(170, kBreakSquare), at(220, kBreakSquare)}},
      {kClosingSquare, {at(250, kClosingSquare)}},
      {kFooterSquare, {at(pageHeight - 30, kFooterSquare)}},
  };
  for (const Case& c : kCases) ExpectTops(RedRuns(page, c.square), c.tops, c.square.area);
  const std::string text = Text(1);
  for (const char* shown : {"Sub 50 level 1", "Sub 23 level 1", "Sub 40 level 1", "Total 113 level 0", "Page 1", "Ann",
                            "Fay"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_LT(text.find("Sub 50"), text.find("Sub 23")) << "Oslo's group before Paris's";
}

}  // namespace
