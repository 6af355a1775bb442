// The stored definition of a grid: written and read back byte for byte, with every column setting the
// form keeps; a definition cut anywhere or damaged in a count, a length or a kind is refused and the
// grid keeps the definition it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

using Bytes = std::vector<uint8_t>;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

Bytes Written(const VGridView& grid) {
  TbHandle h = nullptr;
  Bytes out;
  {
    VHandleStream stream(&h);
    EXPECT_EQ(stream.OpenWriting(), 0);
    EXPECT_EQ(grid.WriteToStream(stream, 0), 0);
    stream.CloseWriting(true);
  }
  VHandleStream stream(&h);
  stream.OpenReading();
  out.resize(size_t(stream.GetSize()));
  int32_t count = int32_t(out.size());
  stream.GetData(out.data(), &count);
  stream.CloseReading();
  DisposeMemHandleRef(&h);
  return out;
}

int32_t Read(VGridView& grid, const Bytes& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  int32_t answer = 0;
  {
    VHandleStream stream(&h);
    stream.OpenReading();
    answer = grid.ReadFromStream(stream, 0);
    stream.CloseReading();
  }
  DisposeMemHandleRef(&h);
  return answer;
}

class VGridStoredFormTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    grid = new VGridView(window, &place);
    other = new VGridView(window, &place);
  }
  // A grid with every kind of setting away from its default.
  void Dress() {
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->AppendBoundColumn(Text("<>amounts"), Text("Amount"));
    grid->InsertColumns(3, 1, false);  // a column bound to nothing
    VGridColumn* c = grid->GetColumn(1);
    c->SetObjectName(Text("NameColumn"));
    c->SetEntryFilter(Text("&9"));
    c->SetLists(4, -1, 7);
    c->SetWidthLimits(20, 300);
    c->SetMethodId(12);
    std::memcpy(c->GetMethodRef(), "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    c->GetHeaderInfo().objectName = Text("NameHeader");
    c->GetHeaderInfo().variableText = Text("sortName");
    c->GetHeaderInfo().pictureSource = 2;
    c->GetHeaderInfo().pictureReference = Text("1024");
    c->GetHeaderInfo().helpTip = 5;
    c->GetHeaderInfo().helpTipData[1] = 9;
    c->GetFont().SetBold(true);
    c->GetColor().SetColors(0x102030, 0x405060);
    grid->GetColumn(2)->SetNumberDisplay(VGridColumn::kNumbersAsCheckBoxes);
    grid->GetColumn(2)->SetEnterable(false);
    grid->SetColumnWidth(77, 1, 0);
    grid->SetFormColumnVisible(3, false);
    grid->SetSortable(false);
    grid->SetMovableRows(false);
    grid->SetSelectionMode(1);
    grid->BindRowArray(VGridView::kRowStyle, Text("styles"));
    grid->BindRowArray(VGridView::kRowBackColor, Text("<>backs"));
    grid->SetLockedColumns(1);
    grid->SetHorizontalLines(false);
    grid->SetVerticalLineColor(0x00FF00);
    grid->SetScrollBarsShown(false, true);
  }
  GridTestEngine engine;
  VWindow* window = nullptr;
  VGridView* grid = nullptr;
  VGridView* other = nullptr;
};

TEST_F(VGridStoredFormTest, ADefinitionReadsBackByteForByte) {
  Dress();
  const Bytes stored = Written(*grid);
  ASSERT_EQ(Read(*other, stored), 0);
  EXPECT_EQ(Written(*other), stored) << "written again, the definition is the same bytes";
  ASSERT_EQ(other->GetColumnCount(), 3);
  VStr<255> text;
  other->GetColumnName(1, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("NameColumn")) == 0);
  other->GetColumnVariableName(2, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("<>amounts")) == 0);
  EXPECT_EQ(other->GetColumnWidthOf(1), 77);
  EXPECT_FALSE(other->IsFormColumnVisible(3));
  EXPECT_EQ(other->GetColumnMethodId(1), 12);
  EXPECT_EQ(other->GetColumn(2)->GetNumberDisplay(), VGridColumn::kNumbersAsCheckBoxes);
  EXPECT_FALSE(other->IsSortable());
  EXPECT_EQ(other->GetSelectionMode(), 1);
  EXPECT_EQ(other->GetLockedColumns(), 1);
  EXPECT_EQ(other->GetColumn(3)->GetData(), nullptr);
}

TEST_F(VGridStoredFormTest, ACutDefinitionIsRefusedAndTheGridKeepsItsOwn) {
  Dress();
  const Bytes stored = Written(*grid);
  other->AppendBoundColumn(Text("kept"), Text("Kept"));
  const Bytes before = Written(*other);
  for (size_t cut = 0; cut < stored.size(); ++cut) {
    const Bytes part(stored.begin(), stored.begin() + long(cut));
    EXPECT_NE(Read(*other, part), 0) << "cut at " << cut;
    ASSERT_EQ(Written(*other), before) << "cut at " << cut;
  }
}

TEST_F(VGridStoredFormTest, DamagedFieldsAreRefused) {
  Dress();
  const Bytes stored = Written(*grid);
  // Fields found by their values: the widths 77, 20 and 300 and the method reference 1 to 8.
  const auto find = [&](const Bytes& wanted) {
    return size_t(std::search(stored.begin(), stored.end(), wanted.begin(), wanted.end()) - stored.begin());
  };
  const size_t width = find({77, 0, 20, 0, 0x2C, 0x01});
  const size_t refLength = find({1, 2, 3, 4, 5, 6, 7, 8}) - 4;
  ASSERT_LT(width, stored.size());
  ASSERT_LT(refLength, stored.size());
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a column count beyond the data", 0, {0x00, 0x40, 0x00, 0x00}},
      {"a negative column count", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a negative width", width, {0x00, 0x80}},
      {"a method reference of another length", refLength, {0x09, 0x00, 0x00, 0x00}},
      {"a string longer than the data", 4, {0xFF, 0x7F, 0x00, 0x00}},
      {"a header name of another length", refLength + 4 + 8 + 2 + 1, {0x00}},
  };
  for (const Case& c : cases) {
    Bytes damaged = stored;
    ASSERT_LE(c.at + c.bytes.size(), damaged.size()) << c.what;
    std::memcpy(damaged.data() + c.at, c.bytes.data(), c.bytes.size());
    EXPECT_NE(Read(*other, damaged), 0) << c.what;
    EXPECT_EQ(other->GetColumnCount(), 0) << c.what;
  }
}

}  // namespace
