// A selection printed as labels, checked on the pages an outside reader renders: the red square of
// each label stands where the sheet puts its cell, worked out here by hand from the label's numbers
// in points (a point is 4/3 of a page pixel at 96 to the inch), the cells filled across or down from
// the first label, a full sheet going on to the next page; the field object shows each record's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelPrinting.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/printing/tests/PrintFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"

namespace {

// Multiples of 3 points, so that every edge falls on a whole pixel.
constexpr int16_t kLeft = 36, kTop = 45, kWidth = 180, kHeight = 72, kGapAcross = 18, kGapDown = 9;
constexpr int16_t kSquareLeft = 12, kSquareTop = 6, kSquareSize = 24;
constexpr int16_t kRed = 2;

struct Corner {
  int x, y;
  bool operator<(const Corner& o) const { return y != o.y ? y < o.y : x < o.x; }
};

class LabelPrintingTest : public PrintFixture {
 protected:
  void MakeLabel(uint8_t fillOrder, int16_t first, int16_t perRecord) {
    NewLabelRecord();
    LabelRecord& l = *ProgramLabel();
    l.leftMargin = kLeft;
    l.topMargin = kTop;
    l.labelWidth = kWidth;
    l.labelHeight = kHeight;
    l.horizontalGap = kGapAcross;
    l.verticalGap = kGapDown;
    l.labelsAcross = 2;
    l.labelsDown = 3;
    l.fillOrder = fillOrder;
    l.firstLabel = first;
    l.labelsPerRecord = perRecord;
    LabelObject square;
    square.kind = kLabelRectangle;
    square.bounds = TbRect{kSquareTop, kSquareLeft, kSquareTop + kSquareSize, kSquareLeft + kSquareSize};
    square.fillColor = kRed;
    LabelObject outside = square;  // past the label's right edge: never printed
    outside.bounds = TbRect{kSquareTop, kWidth - 10, kSquareTop + kSquareSize, kWidth + 14};
    LabelObject name;
    name.kind = kLabelFieldObject;
    name.bounds = TbRect{36, 12, 60, 170};
    name.fields = {{1, kName}};
    l.objects.push_back(square);
    l.objects.push_back(outside);
    l.objects.push_back(name);
  }

  // The page pixels of the square of the cell at column and row.
  static Corner SquareAt(int column, int row) {
    return Corner{(kLeft + column * (kWidth + kGapAcross) + kSquareLeft) * 4 / 3,
                  (kTop + row * (kHeight + kGapDown) + kSquareTop) * 4 / 3};
  }

  // The top-left corners of the red shapes of the page.
  static std::vector<Corner> RedCorners(const DecodedImage& page) {
    auto red = [&](int x, int y) {
      if (x < 0 || y < 0) return false;
      const uint32_t p = page.pixels[size_t(y) * page.width + x];
      return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    };
    std::vector<Corner> corners;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        if (red(x, y) && !red(x - 1, y) && !red(x, y - 1)) corners.push_back(Corner{x, y});
    return corners;
  }

  // Within a pixel: the printer lays pages out in its own dots.
  static void ExpectCorners(const std::vector<Corner>& found, std::vector<Corner> expected, const std::string& what) {
    std::sort(expected.begin(), expected.end());
    bool near = found.size() == expected.size();
    for (size_t i = 0; near && i < found.size(); ++i)
      near = std::abs(found[i].x - expected[i].x) <= 1 && std::abs(found[i].y - expected[i].y) <= 1;
    std::string shown;
    for (const Corner& c : found) shown += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    std::string wanted;
    for (const Corner& c : expected) wanted += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    EXPECT_TRUE(near) << what << ": found" << shown << ", expected" << wanted;
  }

  void AddPeople(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> people;
    for (const std::string& n : names) people.push_back({n, 1});
    const Outcome o = RunLines(People(people, std::vector<std::string>(names.size(), "Oslo")), {});
    EXPECT_EQ(o.error, 0);
  }

  bool PrintLabels() {
    bool printed = false;
    RunInProcess([&](LanguageTask*) { printed = PrintLabelsOfSelection(1); });
    return printed;
  }
};

const std::vector<std::string> kEight{"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal"};

TEST_F(LabelPrintingTest, LabelsFillTheSheetFromTheFirstLabelAndGoOnToTheNextPage) {
  struct Case {
    const char* what;
    uint8_t fillOrder;
    std::vector<Corner> first, second;
  } const kCases[] = {
      {"across first", 0,
       {SquareAt(1, 0), SquareAt(0, 1), SquareAt(1, 1), SquareAt(0, 2), SquareAt(1, 2)},
       {SquareAt(0, 0), SquareAt(1, 0), SquareAt(0, 1)}},
      {"down first", 1,
       {SquareAt(0, 1), SquareAt(0, 2), SquareAt(1, 0), SquareAt(1, 1), SquareAt(1, 2)},
       {SquareAt(0, 0), SquareAt(0, 1), SquareAt(0, 2)}},
  };
  AddPeople(kEight);
  for (const Case& c : kCases) {
    MakeLabel(c.fillOrder, 2, 1);
    ASSERT_TRUE(PrintLabels()) << c.what;
    ASSERT_EQ(PageCount(), 2) << c.what << ": five labels on the first sheet, three on the next";
    DecodedImage page;
    ASSERT_TRUE(Render(1, &page)) << "pdftoppm (poppler-utils) renders the page";
    ExpectCorners(RedCorners(page), c.first, std::string(c.what) + ", page 1");
    ASSERT_TRUE(Render(2, &page));
    ExpectCorners(RedCorners(page), c.second, std::string(c.what) + ", page 2");
    const std::string first = Text(1), second = Text(2);
    for (const char* name : {"Ann", "Bob", "Cid", "Dee", "Eve"})
      EXPECT_NE(first.find(name), std::string::npos) << c.what << ": " << name << " on page 1:\n" << first;
    for (const char* name : {"Fay", "Gus", "Hal"})
      EXPECT_NE(second.find(name), std::string::npos) << c.what << ": " << name << " on page 2:\n" << second;
    EXPECT_EQ(first.find("Fay"), std::string::npos) << c.what;
  }
}

TEST_F(LabelPrintingTest, EachRecordTakesAsManyLabelsAsTheLabelAsks) {
  MakeLabel(0, 1, 2);
  AddPeople({"Ann", "Bob"});
  ASSERT_TRUE(PrintLabels());
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectCorners(RedCorners(page), {SquareAt(0, 0), SquareAt(1, 0), SquareAt(0, 1), SquareAt(1, 1)}, "two per record");
  const std::string text = Text(1);
  const size_t ann = text.find("Ann"), again = text.find("Ann", ann + 1);
  EXPECT_NE(again, std::string::npos) << "Ann's two labels:\n" << text;
}

// The label's method counts its runs: once before each record's labels, or once before each label.
TEST_F(LabelPrintingTest, TheLabelsMethodRunsOncePerRecordOrOncePerLabel) {
  AddPeople({"Ann", "Bob", "Cid"});
  Method("Counter", {"<>runs:=<>runs+1"}, 3);
  struct Case {
    const char* what;
    uint8_t mode;
    const char* method;
    const char* runs;
  } const kCases[] = {
      {"once per record", kRunOncePerRecord, "Counter", "3"},
      {"once per label", kRunOncePerLabel, "Counter", "6"},
      {"a method nobody has", kRunOncePerLabel, "Nobody", "0"},
  };
  for (const Case& c : kCases) {
    ASSERT_EQ(RunLines({"<>runs:=0"}, {}).error, 0);
    MakeLabel(0, 1, 2);
    ProgramLabel()->methodMode = c.mode;
    ProgramLabel()->methodName = c.method;
    EXPECT_TRUE(PrintLabels()) << c.what;
    EXPECT_EQ(RunLines({"runs:=<>runs"}, {"runs"}).values["runs"], c.runs) << c.what;
    DecodedImage page;
    ASSERT_TRUE(Render(1, &page));
    EXPECT_EQ(RedCorners(page).size(), 6u) << c.what << ": two labels for each of three people";
  }
}

TEST_F(LabelPrintingTest, AnEmptySelectionPrintsNothingAndAnswersNotOK) {
  MakeLabel(0, 1, 1);
  EXPECT_FALSE(PrintLabels()) << "a table with no records has an empty selection";
  EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

TEST_F(LabelPrintingTest, CellsStepByTheLabelAndItsGaps) {
  LabelRecord l;
  l.leftMargin = 10;
  l.topMargin = 20;
  l.labelWidth = 100;
  l.labelHeight = 50;
  l.horizontalGap = 5;
  l.verticalGap = 7;
  l.labelsAcross = 3;
  l.labelsDown = 4;
  struct Case {
    uint8_t fillOrder;
    int32_t index;
    int16_t left, top;
  } const kCases[] = {
      {0, 0, 10, 20}, {0, 2, 220, 20}, {0, 3, 10, 77}, {0, 11, 220, 191},
      {1, 1, 10, 77}, {1, 4, 115, 20}, {1, 11, 220, 191},
  };
  for (const Case& c : kCases) {
    l.fillOrder = c.fillOrder;
    const LabelCell cell = LabelCellAt(l, c.index);
    EXPECT_EQ(cell.left, c.left) << "order " << int(c.fillOrder) << " label " << c.index;
    EXPECT_EQ(cell.top, c.top) << "order " << int(c.fillOrder) << " label " << c.index;
  }
}

// A picture on the label prints scaled into its bounds: a picture of one red rectangle over its whole
// frame (20 x 30) placed at 24 x 24 points shows as a red square where the label's cells put it.
TEST_F(LabelPrintingTest, APictureOnTheLabelPrintsScaledIntoItsBounds) {
  AddPeople({"Ann"});
  NewLabelRecord();
  LabelRecord& l = *ProgramLabel();
  l.leftMargin = kLeft;
  l.topMargin = kTop;
  l.labelWidth = kWidth;
  l.labelHeight = kHeight;
  l.labelsAcross = 2;
  l.labelsDown = 3;
  PictBuilder red(20, 30);
  red.Word(0x001A).Word(0xFFFF).Word(0).Word(0);  // the fore colour
  red.Word(0x0031).Word(0).Word(0).Word(20).Word(30);  // the frame painted
  red.End();
  LabelObject picture;
  picture.kind = kLabelPicture;
  picture.bounds = TbRect{kSquareTop, kSquareLeft, kSquareTop + kSquareSize, kSquareLeft + kSquareSize};
  picture.picture = red.Bytes();
  l.objects.push_back(picture);
  ASSERT_TRUE(PrintLabels());
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  ExpectCorners(RedCorners(page), {SquareAt(0, 0)}, "the picture's red square");
}

// The language's label command: the table's own grid (3 across, 7 down the printable area unless
// the table has another) through its output form, each cell showing the detail area of one record,
// whose square stands 40 pixels across and 2 down in it; a document name that names no file changes
// nothing; a grid of 2 by 1 takes two pages for four people.
TEST_F(LabelPrintingTest, WithoutADocumentTheTablesGridPrintsTheOutputFormsDetailInEachCell) {
  AddPeople({"Ann", "Bob", "Cid", "Dee"});
  struct Case {
    const char* what;
    const char* line;
    TableLabelGrid grid;
    int pages;
    std::vector<std::pair<int, int>> cells;  // column, row of the first page's labels
  } const kCases[] = {
      {"the default grid", "%PRINT LABEL%([1])", TableLabelGrid{}, 1, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
      {"a name of no file", "%PRINT LABEL%([1];\"no such labels\")", TableLabelGrid{}, 1,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
      {"two by one", "%PRINT LABEL%([1];\"no such labels\";>)", TableLabelGrid{0, 0, 0, 0, 2, 1}, 2, {{0, 0}, {1, 0}}},
  };
  for (const Case& c : kCases) {
    std::filesystem::remove(Pdf());
    CurrentFormsPrintingState().tableLabelGrids[kPeople] = c.grid;
    Outcome o = RunLines({c.line, "printed:=OK"}, {"printed"});
    ASSERT_EQ(o.error, 0) << c.what;
    EXPECT_EQ(o.values["printed"], "1") << c.what;
    ASSERT_EQ(PageCount(), c.pages) << c.what;
    const TbRect p = CurrentFormsPrintingState().printableRect;
    const int width = (p.right - p.left) / c.grid.across, height = (p.bottom - p.top) / c.grid.down;
    std::vector<Corner> expected;
    for (const auto& [column, row] : c.cells)
      expected.push_back(Corner{p.left + column * width + kDetailSquare.left, p.top + row * height + kDetailSquare.top});
    DecodedImage page;
    ASSERT_TRUE(Render(1, &page));
    ExpectCorners(RedCorners(page), expected, c.what);
    EXPECT_NE(Text(1).find("Ann"), std::string::npos) << c.what << ": the detail's name field\n" << Text(1);
  }
}

// A label document named with or without its extension is the layout; a file that is no label
// prints nothing, and neither does the label editor's token on the server, which shows no editor.
TEST_F(LabelPrintingTest, ALabelDocumentIsTheLayoutAndAFileThatIsNoLabelPrintsNothing) {
  AddPeople({"Ann", "Bob", "Cid"});
  MakeLabel(0, 1, 1);
  const std::string stem = fOutput / "sheet";
  ASSERT_EQ(SaveLabelSettingsFile(stem + ".Q9LB"), 0);
  std::ofstream(fOutput / "bad.Q9LB") << "not a label";
  NewLabelRecord();
  struct Case {
    std::string name;
    bool printed;
  } const kCases[] = {{stem + ".Q9LB", true}, {stem, true}, {fOutput / "bad.Q9LB", false}, {":::", false}};
  for (const Case& c : kCases) {
    std::filesystem::remove(Pdf());
    Outcome o = RunLines({"%PRINT LABEL%([1];\"" + c.name + "\";*)", "printed:=OK"}, {"printed"});
    ASSERT_EQ(o.error, 0) << c.name;
    EXPECT_EQ(o.values["printed"], c.printed ? "1" : "0") << c.name;
    if (!c.printed) {
      EXPECT_FALSE(std::filesystem::exists(Pdf())) << c.name;
      continue;
    }
    DecodedImage page;
    ASSERT_EQ(PageCount(), 1) << c.name;
    ASSERT_TRUE(Render(1, &page));
    ExpectCorners(RedCorners(page), {SquareAt(0, 0), SquareAt(1, 0), SquareAt(0, 1)}, c.name);
  }
}

// A label with a layout form shows the form from its top in each cell, clipped to the label: the
// header's, the detail's and the break's squares of the output form within 80 pixels.
TEST_F(LabelPrintingTest, ALabelWithALayoutFormShowsTheFormInEachCell) {
  AddPeople({"Ann"});
  MakeLabel(0, 1, 1);
  ProgramLabel()->labelHeight = 60;
  ProgramLabel()->layoutFormNumber = 1;
  ASSERT_TRUE(PrintLabels());
  ASSERT_EQ(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  const int left = kLeft * 4 / 3, top = kTop * 4 / 3;
  ExpectCorners(RedCorners(page),
                {{left + kHeaderSquare.left, top + kHeaderSquare.top},
                 {left + kDetailSquare.left, top + kHeader + kDetailSquare.top},
                 {left + kBreakSquare.left, top + kDetail + kBreakSquare.top}},
                "the layout form's squares");
}

}  // namespace
