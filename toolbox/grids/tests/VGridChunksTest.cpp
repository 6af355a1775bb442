// The chunk form of a grid's definition: written into a FORM and read back into another grid, which
// writes the same bytes; a chunk damaged in a width or a kind, or columns fewer than the count says,
// are refused and the grid keeps the definition it had.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

using Bytes = std::vector<uint8_t>;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

Bytes Chunks(const VGridView& grid) { return grid.ChunkBytes(); }

int32_t ReadChunks(VGridView& grid, const Bytes& bytes) { return grid.ReadChunkBytes(bytes.data(), bytes.size()); }

class VGridChunksTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    grid = new VGridView(window, &place);
    other = new VGridView(window, &place);
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->AppendBoundColumn(Text("<>amounts"), Text("Amount"));
    grid->InsertColumns(3, 1, false);
    VGridColumn* c = grid->GetColumn(1);
    c->SetObjectName(Text("NameColumn"));
    c->SetLists(4, -1, 7);
    c->SetMethodId(12);
    std::memcpy(c->GetMethodRef(), "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    c->GetHeaderInfo().objectName = Text("NameHeader");
    c->GetHeaderInfo().helpTip = 5;
    c->GetHeaderFont().SetBold(true);
    c->GetColor().SetColors(0x102030, 0x405060);
    grid->SetColumnWidth(77, 1, 0);
    grid->SetFormColumnVisible(3, false);
    grid->SetSortable(false);
    grid->SetSelectionMode(1);
    grid->BindRowArray(VGridView::kRowBackColor, Text("<>backs"));
    grid->SetLockedColumns(2);
    grid->SetScrollBarsShown(true, false);
  }
  GridTestEngine engine;
  VWindow* window = nullptr;
  VGridView* grid = nullptr;
  VGridView* other = nullptr;
};

TEST_F(VGridChunksTest, TheChunksReadBackByteForByte) {
  const Bytes stored = Chunks(*grid);
  ASSERT_EQ(ReadChunks(*other, stored), 0);
  EXPECT_EQ(Chunks(*other), stored);
  ASSERT_EQ(other->GetColumnCount(), 3);
  EXPECT_EQ(other->GetColumnWidthOf(1), 77);
  EXPECT_FALSE(other->IsFormColumnVisible(3));
  EXPECT_EQ(other->GetColumnMethodId(1), 12);
  EXPECT_TRUE(other->GetColumn(1)->GetHeaderFont().IsBold()) << "the font before the header is the header's";
  EXPECT_FALSE(other->GetColumn(1)->GetFont().IsBold());
  EXPECT_EQ(other->GetLockedColumns(), 2);
  EXPECT_EQ(other->GetColumn(3)->GetData(), nullptr);
}

TEST_F(VGridChunksTest, DamagedChunksAreRefusedAndTheGridKeepsItsOwn) {
  const Bytes stored = Chunks(*grid);
  other->AppendBoundColumn(Text("kept"), Text("Kept"));
  const Bytes before = Chunks(*other);
  const auto find = [&](const Bytes& wanted) {
    return size_t(std::search(stored.begin(), stored.end(), wanted.begin(), wanted.end()) - stored.begin());
  };
  // The column count in 'GRID' (right after its 8-byte head), and the first column's width in 'GCLM'.
  const size_t grid = find({'D', 'I', 'R', 'G'}) + 8;  // the code as the host writes it
  const size_t width = find({77, 0});
  ASSERT_LT(grid, stored.size());
  ASSERT_LT(width, stored.size());
  struct Case {
    const char* what;
    size_t at;
    Bytes bytes;
  } cases[] = {
      {"more columns than the chunks hold", grid, {0, 0, 0, 5}},
      {"a huge column count", grid, {0x7F, 0xFF, 0xFF, 0xFF}},
      {"a negative width", width, {0x00, 0x80}},
  };
  for (const Case& c : cases) {
    Bytes damaged = stored;
    std::memcpy(damaged.data() + c.at, c.bytes.data(), c.bytes.size());
    EXPECT_NE(ReadChunks(*other, damaged), 0) << c.what;
    EXPECT_EQ(Chunks(*other), before) << c.what;
  }
}

}  // namespace
