// The panes' column widths: pixels and characters, the splits of a fixed-width import column, and
// the three edge drags, movement by movement; and the fixed-width reader cutting lines by the widths
// a drag leaves (a blank cell, a column closed to nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "language/commands/tests/DocumentFiles.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_PaneWidths.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

constexpr float kW = 7.0f;  // "m" of the preview font: one character is 7 pixels, a column 8 more

TEST(PaneWidths, PixelsCharactersAndSplits) {
  EXPECT_EQ(PixelsOfChars(kW, 10), 78);
  EXPECT_EQ(PixelsOfChars(7.5f, 3), 30) << "22.5 + 8 truncated";
  // The 8 extra pixels come off before the division: (78 - 8) / 7 is 10, so this undoes
  // PixelsOfChars exactly.
  EXPECT_EQ(CharsOfPixels(kW, 78), 10);
  EXPECT_EQ(CharsOfPixels(kW, 25), 2) << "the narrowest column holds trunc(17 / w)";
  EXPECT_EQ(WidthBoxWidth(9), 15);
  EXPECT_EQ(WidthBoxWidth(10), 30);
  struct Case { int32_t n; bool splits; int32_t kept, given; };
  // Above 10 characters a column keeps 10 and gives the rest, so 25 becomes 10 and 15. From 3 to
  // 10 it is halved and the odd character stays, so 3 becomes 2 and 1. Widths 2 and 0 are not
  // split.
  const Case kCases[] = {{3, true, 2, 1}, {11, true, 10, 1}, {25, true, 10, 15}, {10, true, 5, 5},
                         {2, false, 0, 0}, {0, false, 0, 0}};
  for (const Case& c : kCases) {
    int32_t kept = 0, given = 0;
    EXPECT_EQ(SplitWidths(c.n, &kept, &given), c.splits) << c.n;
    if (c.splits) {
      // Packing both parts into one number lets a single comparison check them: 10 and 15 read as
      // 1015.
      EXPECT_EQ(kept * 100 + given, c.kept * 100 + c.given) << c.n;
    }
  }
}

// Columns of the widths in characters, their pixels those of the characters.
struct Columns {
  explicit Columns(std::vector<int16_t> chars) {
    for (int16_t n : chars) {
      fields.push_back(std::make_unique<IE_Field>(0, ""));
      fields.back()->width = n;
      // Even a width of 0 gets 8 pixels here, because PixelsOfChars adds them to each column.
      pixels.push_back(PixelsOfChars(kW, n));
    }
  }
  // The pointers are borrowed from fields, so the Columns object has to outlive the drag that is
  // given them.
  std::vector<IE_Field*> Fields() {
    std::vector<IE_Field*> f;
    for (auto& c : fields) f.push_back(c.get());
    return f;
  }
  std::vector<int16_t> Chars() const {
    std::vector<int16_t> c;
    for (auto& f : fields) c.push_back(f->width);
    return c;
  }
  std::vector<std::unique_ptr<IE_Field>> fields;
  std::vector<int32_t> pixels;
};

TEST(PaneWidths, AnyFormatsDragStopsAt25Pixels) {
  Columns c({10, 10});
  IE_EdgeDrag drag(IE_EdgeDrag::kSplitFrame, c.pixels, c.Fields(), 0, kW);
  drag.Move(-40);
  EXPECT_EQ(c.pixels[0], 38);
  // From 38 pixels this would reach -2. The column stops at 25 and the missing 27 stay pending, so
  // the next move of 37 widens it by only 10, to 35.
  drag.Move(-40);
  EXPECT_EQ(c.pixels[0], 25) << "held at 25, the rest pending";
  EXPECT_EQ(drag.Pending(), -27);
  drag.Move(37);
  EXPECT_EQ(c.pixels[0], 35) << "the pending amount is given back first";
  EXPECT_EQ(drag.End(), -1);
  EXPECT_EQ(c.Chars(), (std::vector<int16_t>{10, 10})) << "widths are for display only";
}

TEST(PaneWidths, AFixedWidthExportSnapsToCharacters) {
  Columns c({10});
  IE_EdgeDrag drag(IE_EdgeDrag::kExportFixed, c.pixels, c.Fields(), 0, kW);
  EXPECT_FALSE(drag.Move(3)) << "81 pixels still hold 10 characters";
  // The 3 pixels refused before still count: 78 + 3 + 4 is 85, and (85 - 8) / 7 is exactly 11
  // characters.
  EXPECT_TRUE(drag.Move(4));
  EXPECT_EQ(c.fields[0]->width, 11);
  EXPECT_EQ(c.pixels[0], 85);
  EXPECT_TRUE(drag.Move(-200));
  EXPECT_EQ(c.fields[0]->width, 2) << "25 pixels give trunc(17 / 7)";
  drag.End();
  // The two characters left are worth 22 pixels, below the 25 at which the drag itself stops.
  EXPECT_EQ(c.pixels[0], PixelsOfChars(kW, 2));
}

// A boundary dragged across the following column swallows it; released, that column goes and the
// dragged one holds both columns' characters.
TEST(PaneWidths, AFixedWidthImportMovesTheBoundaryAndKeepsTheLine) {
  struct Case {
    const char* what;
    std::vector<int16_t> chars;
    int32_t column;
    std::vector<int32_t> moves;
    std::vector<int16_t> after;
    int32_t closed;
  };
  const Case kCases[] = {
      {"three characters to the right", {5, 6, 4}, 0, {21}, {8, 3, 4}, -1},
      {"two characters to the left", {5, 6, 4}, 1, {-7, -7}, {5, 4, 6}, -1},
      {"across the whole next column", {5, 6, 4}, 0, {20, 40}, {11, 0, 4}, 1},
      {"past its own start", {5, 6, 4}, 1, {-100}, {5, 0, 10}, 1},
      {"the last boundary to the left, onto an empty column", {5, 6, 0}, 1, {-14, -7}, {5, 3, 3}, -1},
      {"the last boundary to the right", {5, 6, 0}, 1, {30}, {5, 6, 0}, 2},
  };
  for (const Case& k : kCases) {
    Columns c(k.chars);
    // A column of no characters stands for an empty one and must start at 0 pixels, not at the 8
    // its constructor gave it.
    if (k.chars.back() == 0) c.pixels.back() = 0;
    IE_EdgeDrag drag(IE_EdgeDrag::kImportFixed, c.pixels, c.Fields(), k.column, kW);
    for (int32_t dx : k.moves) drag.Move(dx);
    // The widths are compared before End, while a swallowed column is still in the list with width
    // 0. End then answers its index, or -1 when none closed. Dragging column 0 of {5, 6, 4} by 60
    // pixels asks for 8 characters but finds only 6, which gives {11, 0, 4} and index 1.
    EXPECT_EQ(c.Chars(), k.after) << k.what;
    EXPECT_EQ(drag.End(), k.closed) << k.what;
    int32_t total = 0, before = 0;
    for (int16_t n : c.Chars()) total += n;
    for (int16_t n : k.chars) before += n;
    EXPECT_EQ(total, before) << k.what << ": the line keeps its length";
  }
}

class FixedWidthReadTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
  }
};

// The cells as the widths cut each line, records joined by ';'.
TEST_F(FixedWidthReadTest, LinesAreCutByTheColumnsWidths) {
  struct Case {
    const char* what;
    std::vector<int16_t> widths;
    const char* records;
  };
  const Case kCases[] = {
      {"a blank middle cell leaves the next one", {3, 5, 2}, "Ann|Oslo|31;Bob||07"},
      {"a column of no width takes nothing", {3, 0, 5, 2}, "Ann||Oslo|31;Bob|||07"},
      {"a boundary moved", {4, 4, 2}, "AnnO|slo|31;Bob||07"},
      {"split", {3, 2, 3, 2}, "Ann|Os|lo|31;Bob|||07"},
  };
  const std::filesystem::path file = fFolder / "fixed.txt";
  // Fixed width is recognised in lines of one length, more than a hundred of them.
  std::string lines;
  // Both lines are 10 characters long and the widths of each case add up to 10, so every cut
  // covers the whole line. The 55 pairs make 110 lines.
  for (int n = 0; n < 55; ++n) lines += "AnnOslo 31\nBob     07\n";
  document_files::Write(file, lines);
  for (const Case& k : kCases) {
    IE_Settings settings(0, false);
    settings.platform = 2;
    settings.DefaultDelimiters();
    ASSERT_TRUE(settings.OpenDataFileAs(file.string(), kFormatFixedWidth, nullptr)) << k.what;
    // The columns found on opening are dropped, so that only the widths of the case decide the
    // cuts.
    settings.columns.clear();
    for (int16_t w : k.widths) {
      IE_Field* column = settings.AppendImportField(kFieldAlpha, "", w);
      IE_Item item{0, 0, "$v"};
      column->SetItem(&item, true);
    }
    IE& engine = *settings.engine;
    engine.Rewind();
    engine.previewing = true;
    // With the block starting at 0, record n is stored as element n, which ElementText reads back
    // below.
    engine.firstOfBlock = 0;
    std::string out;
    for (int n = 0; n < 2; ++n) {
      const int16_t r = engine.ReadRecord();
      // A result other than 0 ends the reading, but the record just read may still count. Only
      // when currentRecord has not passed n is there nothing to add; otherwise the cells are added
      // first and the loop ends after them.
      if (r != 0 && engine.currentRecord <= n) break;
      if (!out.empty()) out += ";";
      for (size_t c = 0; c < settings.columns.size(); ++c) out += (c ? "|" : "") + settings.columns[c]->ElementText(n, true);
      if (r != 0) break;
    }
    EXPECT_EQ(out, k.records) << k.what;
  }
}

}  // namespace
