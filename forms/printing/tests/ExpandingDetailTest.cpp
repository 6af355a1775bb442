// A detail whose text field is marked to grow vertically prints the field's whole text: the objects
// below it move down by what it grew, the ones beside it that span it grow or move as they are
// marked, and a text longer than what is left of the page goes on at the top of the next page, cut
// between two lines. The output form is the one the form editor writes (objects in chunks), read
// back as an outside reader sees the pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/RuntimeObjectRecord.h"

namespace {

constexpr int16_t kNotes = 7;
constexpr int16_t kNoteTop = kHeader + 2, kNoteBottom = kDetail - 4;  // one line high, with room below it
// Columns of the red shapes that span the note (each 16 wide) and of the square below it.
constexpr int16_t kGrowing = 40, kMoving = 70, kFixed = 100, kBelow = 130;

struct RedRun {
  int top;
  int height;
};

// The runs of red in a column of the page, from its top.
std::vector<RedRun> RedRunsAt(const DecodedImage& page, int x) {
  std::vector<RedRun> runs;
  bool inside = false;
  for (int y = 0; y < page.height; ++y) {
    const uint32_t p = page.pixels[size_t(y) * page.width + x];
    const bool red = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    if (red && !inside) runs.push_back({y, 0});
    if (red) ++runs.back().height;
    inside = red;
  }
  return runs;
}

int Column(int16_t left) { return kMarginLeft + left + kSquare / 2; }

class ExpandingDetail : public PrintFixture {
 protected:
  // The output form written as the form editor writes it: the note in the detail marked to grow,
  // and red shapes beside it (marked to grow, to move, or neither) and below it.
  void StoreChunkedForm() {
    FormPages pages;
    pages.Resize(2);
    auto add = [&pages](LayoutObject* o, TbRect bounds, uint8_t resizing) {
      o->bounds = bounds;
      o->resizing = resizing;
      AppendToChain(pages[1].first, pages[1].last, o, nullptr);
    };
    auto* note = new FieldObject;
    note->name = "Note";
    note->tableNumber = 1;
    note->fieldNumber = kNotes;
    note->hasStoredEvents = true;
    note->font.size = 12;
    add(note, {kNoteTop, 200, kNoteBottom, 420}, kResizeGrowV);
    auto shape = [&add](int16_t left, int16_t top, int16_t bottom, uint8_t resizing) {
      auto* r = new RectObject;
      r->foreColor = 0xFF0000;
      r->backColor = 0xFF0000;
      for (uint8_t& b : r->fillPattern) b = 0xFF;
      add(r, {top, left, bottom, int16_t(left + kSquare)}, resizing);
    };
    shape(kGrowing, int16_t(kNoteTop - 1), int16_t(kNoteBottom + 1), kResizeGrowV);
    shape(kMoving, int16_t(kNoteTop - 1), int16_t(kNoteBottom + 1), kResizeMoveV);
    shape(kFixed, int16_t(kNoteTop - 1), int16_t(kNoteBottom + 1), 0);
    shape(kBelow, int16_t(kNoteBottom + 1), int16_t(kDetail - 1), 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(WriteStoredForm(&bytes, pages, FormHeader{}), 0);
    Replace(kFormResourceType, kOutputForm, bytes);
  }

  // Lines that add one person with a note of that many lines, "Line 1" to "Line n", joined by returns.
  static std::vector<std::string> Person(const std::string& name, int noteLines) {
    return {"note:=\"Line 1\"",
            "For($i;2;" + std::to_string(noteLines) + ")",
            "note:=note+%CHARACTER%(13)+\"Line \"+%TO TEXT%($i)",
            "End for",
            "%NEW CURRENT RECORD%([1])",
            "[1:1]:=\"" + name + "\"",
            "[1:7]:=note",
            "%STORE CURRENT RECORD%([1])"};
  }
};

TEST_F(ExpandingDetail, TheWholeTextPrintsAndWhatLiesBelowItMovesDown) {
  StoreChunkedForm();
  std::vector<std::string> lines = Person("Ann", 6);
  for (const std::string& l : Person("Bob", 1)) lines.push_back(l);
  lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:1];>)", "%PRINT SELECTION%([1];>)",
                             "printed:=OK"});
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  ASSERT_EQ(PageCount(), 1);
  const std::string text = Text(1);
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(text.find("Line " + std::to_string(i)), std::string::npos) << "line " << i << " in:\n" << text;
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));

  // Ann's detail starts below the header; the fixed shape keeps its frame, so its height is the
  // form's and Bob's detail starts where Ann's grown one ends.
  const std::vector<RedRun> fixed = RedRunsAt(page, Column(kFixed));
  ASSERT_EQ(fixed.size(), 2u) << "one fixed shape per record";
  const int annTop = kMarginTop + kNoteTop - 1;  // the detail starts where the header ends
  EXPECT_NEAR(fixed[0].top, annTop, 1);
  EXPECT_NEAR(fixed[0].height, kNoteBottom - kNoteTop + 2, 1);
  const int growth = fixed[1].top - fixed[0].top - (kDetail - kHeader);
  EXPECT_GT(growth, 5 * 10) << "five more lines of a 12-point font";

  // Beside the note: grown by as much, moved by as much; below it, moved with the detail. Each place
  // read off the page is within a pixel, so what is worked out from two of them within two.
  const std::vector<RedRun> growing = RedRunsAt(page, Column(kGrowing));
  ASSERT_EQ(growing.size(), 2u);
  EXPECT_NEAR(growing[0].top, annTop, 1);
  EXPECT_NEAR(growing[0].height, kNoteBottom - kNoteTop + 2 + growth, 2);
  const std::vector<RedRun> moving = RedRunsAt(page, Column(kMoving));
  ASSERT_EQ(moving.size(), 2u);
  EXPECT_NEAR(moving[0].top, annTop + growth, 2);
  EXPECT_NEAR(moving[0].height, kNoteBottom - kNoteTop + 2, 1);
  const std::vector<RedRun> below = RedRunsAt(page, Column(kBelow));
  ASSERT_EQ(below.size(), 2u);
  EXPECT_NEAR(below[0].top, kMarginTop + kNoteBottom + 1 + growth, 2);

  // Bob's one line needs a line's height and the frame's two pixels, a little more than the form
  // gives it; Ann's six lines five lines more than that.
  const int bobGrowth = moving[1].top - fixed[1].top;
  const double lineHeight = (growth - bobGrowth) / 5.0;
  EXPECT_GE(lineHeight, 13) << "a 12-point line";
  EXPECT_LE(lineHeight, 24) << "a 12-point line";
  EXPECT_NEAR(bobGrowth, lineHeight + 2 - (kNoteBottom - kNoteTop), 2);
  EXPECT_NEAR(below[1].top - fixed[1].top, kNoteBottom + 1 - (kNoteTop - 1) + bobGrowth, 2);
}

TEST_F(ExpandingDetail, ATextLongerThanThePageGoesOnAtTheTopOfTheNextPageBetweenTwoLines) {
  StoreChunkedForm();
  std::vector<std::string> lines = Person("Ann", 120);
  lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%PRINT SELECTION%([1];>)", "printed:=OK"});
  Outcome o = RunLines(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["printed"], "1");
  const int pages = PageCount();
  ASSERT_GE(pages, 2) << "120 lines do not fit on one page";
  std::string all;
  for (int p = 1; p <= pages; ++p) all += Text(p);
  int last = -1;
  for (int i = 1; i <= 120; ++i) {
    const std::string line = "Line " + std::to_string(i) + "\n";
    const size_t at = all.find(line);
    EXPECT_NE(at, std::string::npos) << line << "is printed once, whole";
    if (at != std::string::npos) {
      EXPECT_GT(int(at), last) << line << "follows the one before";
      last = int(at);
    }
  }
  // The second page holds the note's rest from its top (the header has nothing to show here),
  // and the fixed shape was cut with it: its first part on the first page only.
  DecodedImage first, second;
  ASSERT_TRUE(Render(1, &first));
  ASSERT_TRUE(Render(2, &second));
  EXPECT_EQ(RedRunsAt(first, Column(kFixed)).size(), 1u);
  EXPECT_TRUE(RedRunsAt(second, Column(kFixed)).empty()) << "the fixed shape ended on the first page";
  const std::vector<RedRun> growing = RedRunsAt(second, Column(kGrowing));
  ASSERT_FALSE(growing.empty()) << "the shape that grows with the note goes on";
  EXPECT_NEAR(growing[0].top, kMarginTop + kHeader, 1) << "below the next page's header";
  EXPECT_NE(Text(2).find("Line "), std::string::npos);
}

}  // namespace
