// The stored definition of a grid in its stream and chunk forms: written and read back byte for byte,
// with every column setting the form keeps; a definition cut anywhere or damaged in a count, a length
// or a kind is refused and the grid keeps the definition it had. A font naming a style sheet takes the
// style sheet's font, size and faces when it is read from the stream form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridStyleSheetServices.h"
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

Bytes Written(const VGridView& grid) { return grid.DefinitionBytes(); }

// Answers 0 when the definition was taken and another value when it was refused; the tests below
// rest on that.
int32_t Read(VGridView& grid, const Bytes& bytes) { return grid.ReadDefinitionBytes(bytes.data(), bytes.size()); }

Bytes Chunks(const VGridView& grid) { return grid.ChunkBytes(); }

int32_t ReadChunks(VGridView& grid, const Bytes& bytes) { return grid.ReadChunkBytes(bytes.data(), bytes.size()); }

// Two grids share a window: grid is dressed and written, other reads the bytes. A test that needs
// to see other unchanged gives it a column of its own first.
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
    // Makes three columns: a plain name, a name with the interprocess prefix, and a column without
    // a binding. The tests below count on this order and on the values set here.
    grid->AppendBoundColumn(Text("names"), Text("Name"));
    grid->AppendBoundColumn(Text("<>amounts"), Text("Amount"));
    grid->InsertColumns(3, 1, false);  // a column bound to nothing
    VGridColumn* c = grid->GetColumn(1);
    c->SetObjectName(Text("NameColumn"));
    c->SetEntryFilter(Text("&9"));
    // The middle list is the required one, and -1 leaves it out.
    c->SetLists(4, -1, 7);
    // The range 20 to 300 and the width 77 set further down are also the byte pattern by which the
    // damage tests find the width fields.
    c->SetWidthRange(20, 300);
    c->SetMethodId(12);
    // Eight distinct bytes make the reference easy to find again in the stored form.
    std::memcpy(c->GetMethodRef(), "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    c->GetHeader().objectName = Text("NameHeader");
    c->GetHeader().variableText = Text("sortName");
    c->GetHeader().pictureSource = 2;
    c->GetHeader().pictureReference = Text("1024");
    c->GetHeader().helpTip = 5;
    c->GetHeader().helpTipData[1] = 9;
    c->GetFont().SetBold(true);
    c->GetHeaderFont().SetItalic(true);
    c->GetColorRecord().SetColors(0x102030, 0x405060);
    grid->GetColumn(2)->SetNumberDisplay(VGridColumn::kNumbersAsCheckBoxes);
    grid->GetColumn(2)->SetEnterable(false);
    // 77 lies inside the range 20 to 300 given to column 1 above, so the limits do not alter it.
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
  // Equal bytes alone would not notice a setting that writing and reading both leave out, so the
  // values are also checked against what Dress set.
  ASSERT_EQ(other->GetColumnCount(), 3);
  VStr<255> text;
  other->GetColumnName(1, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("NameColumn")) == 0);
  // The shown name keeps the "<>" prefix while the bare name drops it; the prefix is then found in
  // the scope.
  other->GetColumnVariableNameShown(2, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("<>amounts")) == 0);
  other->GetColumnVariableName(2, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("amounts")) == 0) << "the bare name";
  EXPECT_EQ(other->GetColumnScope(2), VGridVarData::kScopeInterprocess);
  EXPECT_EQ(other->GetColumnScope(99), VGridVarData::kScopeNone) << "no such column";
  EXPECT_EQ(other->GetColumnWidthOf(1), 77);
  EXPECT_FALSE(other->IsFormColumnVisible(3));
  EXPECT_EQ(other->GetColumnMethodId(1), 12);
  EXPECT_EQ(other->GetColumn(2)->GetNumberDisplay(), VGridColumn::kNumbersAsCheckBoxes);
  EXPECT_FALSE(other->IsSortable());
  EXPECT_EQ(other->GetSelectionMode(), 1);
  EXPECT_EQ(other->GetLockedColumns(), 1);
  EXPECT_EQ(other->GetColumn(3)->GetData(), nullptr);
  // The row arrays come back bound by their names; an unbound kind names nothing.
  other->GetRowArrayName(VGridView::kRowStyle, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("styles")) == 0);
  other->GetRowArrayName(VGridView::kRowBackColor, text);
  EXPECT_TRUE(text.CompareStringNoWildcard(Text("<>backs")) == 0);
  other->GetRowArrayName(VGridView::kRowFontColor, text);
  EXPECT_EQ(text.GetLength(), 0);
  // Kind 7 is none of the row arrays' kinds, and it answers an empty name instead of failing. The
  // text was left empty by the check before, so this shows that nothing is put in it.
  other->GetRowArrayName(7, text);
  EXPECT_EQ(text.GetLength(), 0);
}

TEST_F(VGridStoredFormTest, ACutDefinitionIsRefusedAndTheGridKeepsItsOwn) {
  Dress();
  const Bytes stored = Written(*grid);
  // A column of its own makes other distinguishable from a grid that was emptied or partly read.
  other->AppendBoundColumn(Text("kept"), Text("Kept"));
  const Bytes before = Written(*other);
  // Cuts at each length from 0 up to one byte short of the whole, so the end of the data falls
  // once inside or between each pair of fields.
  for (size_t cut = 0; cut < stored.size(); ++cut) {
    const Bytes part(stored.begin(), stored.begin() + long(cut));
    EXPECT_NE(Read(*other, part), 0) << "cut at " << cut;
    // Comparing after each cut shows that a failed read leaves no trace; the assertion stops the
    // loop at the first cut that changed something.
    ASSERT_EQ(Written(*other), before) << "cut at " << cut;
  }
}

TEST_F(VGridStoredFormTest, DamagedFieldsAreRefused) {
  Dress();
  const Bytes stored = Written(*grid);
  // Fields found by their values: the widths 77, 20 and 300 and the method reference 1 to 8.
  const auto find = [&](const Bytes& wanted) {
    // When the pattern is missing, the search ends at stored.end() and the answer is
    // stored.size(), which lies outside the data.
    return size_t(std::search(stored.begin(), stored.end(), wanted.begin(), wanted.end()) - stored.begin());
  };
  // The pattern is three 16-bit numbers with the low byte first: 77, 20, and 0x2C, 0x01, which is
  // 0x012C or 300.
  const size_t width = find({77, 0, 20, 0, 0x2C, 0x01});
  // The length of the reference is a four-byte number standing directly before its bytes.
  const size_t refLength = find({1, 2, 3, 4, 5, 6, 7, 8}) - 4;
  ASSERT_LT(width, stored.size());
  ASSERT_LT(refLength, stored.size());
  // A case overwrites the bytes at one place and leaves the size of the data alone. With the low
  // byte first, 00 40 00 00 is a count of 16384, FF 7F 00 00 a length of 32767, and 00 80 a width
  // of -32768.
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a column count beyond the data", 0, {0x00, 0x40, 0x00, 0x00}},
      {"a negative column count", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a negative width", width, {0x00, 0x80}},
      {"a negative method reference length", refLength, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a string longer than the data", 4, {0xFF, 0x7F, 0x00, 0x00}},
      {"a header name of another length", refLength + 4 + 8 + 2 + 1, {0x00}},
  };
  for (const Case& c : cases) {
    Bytes damaged = stored;
    // The patch must fit inside the copy, because memcpy does not check the vector's size.
    ASSERT_LE(c.at + c.bytes.size(), damaged.size()) << c.what;
    std::memcpy(damaged.data() + c.at, c.bytes.data(), c.bytes.size());
    EXPECT_NE(Read(*other, damaged), 0) << c.what;
    // The grid other had no columns before, so a count of 0 means that nothing of the damaged
    // definition was kept.
    EXPECT_EQ(other->GetColumnCount(), 0) << c.what;
  }
}

TEST_F(VGridStoredFormTest, ALongerMethodReferenceKeepsItsFirstEightBytes) {
  Dress();
  Bytes stored = Written(*grid);
  const Bytes reference = {1, 2, 3, 4, 5, 6, 7, 8};
  const size_t at = size_t(std::search(stored.begin(), stored.end(), reference.begin(), reference.end()) - stored.begin());
  ASSERT_LT(at, stored.size());
  // Raises the low byte of the stored length from 8 to 12; the four bytes inserted next make the
  // data agree with it.
  stored[at - 4] = 12;
  stored.insert(stored.begin() + long(at + 8), {9, 9, 9, 9});
  ASSERT_EQ(Read(*other, stored), 0);
  // The grid holds eight bytes of a reference. The reader must still step over twelve, or the
  // identifier after them would be read from the wrong place.
  EXPECT_EQ(std::memcmp(other->GetColumn(1)->GetMethodRef(), reference.data(), 8), 0);
  EXPECT_EQ(other->GetColumnMethodId(1), 12) << "the identifier after the skipped bytes";
  // A binding of another kind than a variable leaves its column without data.
  Bytes otherKind = Written(*grid);
  const Bytes tag = {'T', 'D', 'V', 'G'};
  // The search stops at the first tag, which belongs to column 1, as the checks at the end of the
  // test confirm.
  const size_t tagAt = size_t(std::search(otherKind.begin(), otherKind.end(), tag.begin(), tag.end()) - otherKind.begin());
  ASSERT_LT(tagAt, otherKind.size());
  const VGridVarData* data = grid->GetColumn(1)->GetData();
  VStr<255> name;
  data->GetNameText(name);
  // The tag and the binding's own bytes (a name, the scope and the kind) give way to another tag.
  const size_t unit = name.IsUnicode() ? 2 : 1;
  // Three four-byte fields, the tag among them, then the name with its ending zero, then two
  // single bytes. For "names" that is 12 + 6 + 2 = 20 bytes, or 26 when its characters take two
  // bytes.
  const size_t bindingBytes = 4 + 4 + 4 + (size_t(name.GetLength()) + 1) * unit + 2;
  otherKind.erase(otherKind.begin() + long(tagAt), otherKind.begin() + long(tagAt + bindingBytes));
  otherKind.insert(otherKind.begin() + long(tagAt), {'X', 'X', 'X', 'X'});
  // The unknown tag stands alone, with no data after it. Reading succeeds only if the reader
  // consumes nothing for it and goes on with the next field.
  ASSERT_EQ(Read(*other, otherKind), 0);
  EXPECT_EQ(other->GetColumn(1)->GetData(), nullptr);
  // Column 2 still has its binding, so the reader stayed in step after the unknown tag.
  EXPECT_NE(other->GetColumn(2)->GetData(), nullptr);
}

TEST_F(VGridStoredFormTest, TheChunksReadBackByteForByte) {
  Dress();
  const Bytes stored = Chunks(*grid);
  // The chunk form has its own writer and reader, so the checks of the stream form are made again
  // on it.
  ASSERT_EQ(ReadChunks(*other, stored), 0);
  EXPECT_EQ(Chunks(*other), stored);
  ASSERT_EQ(other->GetColumnCount(), 3);
  EXPECT_EQ(other->GetColumnWidthOf(1), 77);
  EXPECT_FALSE(other->IsFormColumnVisible(3));
  EXPECT_EQ(other->GetColumnMethodId(1), 12);
  EXPECT_TRUE(other->GetColumn(1)->GetHeaderFont().IsItalic()) << "the font before the header is the header's";
  EXPECT_TRUE(other->GetColumn(1)->GetFont().IsBold());
  // Dress made the column's font bold and the header's italic. Checking both faces catches the two
  // fonts being exchanged.
  EXPECT_FALSE(other->GetColumn(1)->GetFont().IsItalic());
  EXPECT_EQ(other->GetLockedColumns(), 1);
  EXPECT_EQ(other->GetColumn(3)->GetData(), nullptr);
}

TEST_F(VGridStoredFormTest, DamagedChunksAreRefusedAndTheGridKeepsItsOwn) {
  Dress();
  const Bytes stored = Chunks(*grid);
  other->AppendBoundColumn(Text("kept"), Text("Kept"));
  const Bytes before = Chunks(*other);
  const auto find = [&](const Bytes& wanted) {
    return size_t(std::search(stored.begin(), stored.end(), wanted.begin(), wanted.end()) - stored.begin());
  };
  // The column count in 'GRID' (its code as the host writes it, then its size), and the first width.
  const size_t count = find({'D', 'I', 'R', 'G'}) + 8;
  const size_t width = find({77, 0, 20, 0, 0x2C, 0x01});
  ASSERT_LT(count, stored.size());
  ASSERT_LT(width, stored.size());
  // The data holds three columns, so a count of 5 runs out of chunks. The huge count is
  // 0x7FFFFFFF, the largest positive 32-bit number, and the negative width is -32768.
  struct Case {
    const char* what;
    size_t at;
    Bytes bytes;
  } cases[] = {
      {"more columns than the chunks hold", count, {5, 0, 0, 0}},
      {"a huge column count", count, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"a negative width", width, {0x00, 0x80}},
  };
  for (const Case& c : cases) {
    Bytes damaged = stored;
    std::memcpy(damaged.data() + c.at, c.bytes.data(), c.bytes.size());
    EXPECT_NE(ReadChunks(*other, damaged), 0) << c.what;
    // Other is used again for the next case, so this check also guarantees that each case starts
    // from the same grid.
    EXPECT_EQ(Chunks(*other), before) << c.what;
  }
  for (size_t cut = 0; cut < stored.size(); ++cut) {
    EXPECT_NE(ReadChunks(*other, Bytes(stored.begin(), stored.begin() + long(cut))), 0) << "cut at " << cut;
    ASSERT_EQ(Chunks(*other), before) << "cut at " << cut;
  }
}

// Style sheet 5: font 22, 24 points, bold and underlined; 6: font 1 (the default's), 9 points, bold.
bool TwoStyleSheets(int16_t sheet, int16_t* font, int16_t* size, uint8_t* face) {
  // For an unknown sheet the outputs stay untouched and the answer is false; the case with sheet 9
  // relies on it.
  if (sheet != 5 && sheet != 6) return false;
  *font = sheet == 5 ? 22 : 1;
  *size = sheet == 5 ? 24 : 9;
  *face = sheet == 5 ? 1 | 4 : 1;
  return true;
}

TEST(VGridFontStyleSheet, MergingAStyleSheetTakesItsFontAndSizeAndAddsItsFacesAnsweringWhatChanged) {
  // The hook is shared by the whole program, so it is taken out again at the end, or later tests
  // would find these style sheets.
  InstallHook<GridStyleSheetServices>(GridStyleSheetServices{.styleSheetFont = TwoStyleSheets});
  struct Case {
    const char* what;
    int16_t sheet;
    bool bold, italic;
    int32_t mask;
    int16_t font, size;
    bool boldAfter, italicAfter, underlineAfter;
  };
  // The mask tells which attributes really changed. Sheet 5 on an italic font changes 1 to 22 and
  // 9 to 24 and adds bold and underline, while italic stays. Sheet 6 matches the default font and
  // size, so it reports bold alone, or 0 when the font is bold already.
  const Case cases[] = {
      {"none", -1, false, false, 0, 1, 9, false, false, false},
      {"a sheet the database lacks", 9, false, false, 0, 1, 9, false, false, false},
      {"font, size and two faces", 5, false, true,
       VGridFont::kFontNumber | VGridFont::kSize | VGridFont::kBold | VGridFont::kUnderline, 22, 24, true, true, true},
      {"bold on a bold font changes nothing", 6, true, false, 0, 1, 9, true, false, false},
      {"bold added", 6, false, true, VGridFont::kBold, 1, 9, true, true, false},
  };
  for (const Case& c : cases) {
    VGridFont font;
    // Naming a sheet changes nothing else in the font; the merge happens in ApplyStyleSheet.
    font.SetStyleSheet(c.sheet);
    font.SetBold(c.bold);
    font.SetItalic(c.italic);
    EXPECT_EQ(font.ApplyStyleSheet(), c.mask) << c.what;
    EXPECT_EQ(font.GetFontNumber(), c.font) << c.what;
    EXPECT_EQ(font.GetSize(), c.size) << c.what;
    EXPECT_EQ(font.IsBold(), c.boldAfter) << c.what;
    EXPECT_EQ(font.IsItalic(), c.italicAfter) << c.what;
    EXPECT_EQ(font.IsUnderline(), c.underlineAfter) << c.what;
    EXPECT_EQ(font.GetStyleSheet(), c.sheet) << c.what << ": the font still names its style sheet";
  }
  InstallHook<GridStyleSheetServices>({});
}

TEST_F(VGridStoredFormTest, AColumnAndHeaderNamingAStyleSheetShowItsFontWhenTheFormIsRead) {
  Dress();
  // The stored bytes hold the sheet's number beside the font's own values, so one definition can
  // be read with and without the style sheets.
  grid->GetColumn(1)->GetFont().SetStyleSheet(5);
  grid->GetColumn(2)->GetHeaderFont().SetStyleSheet(6);
  const Bytes bytes = Written(*grid);
  // Without the style sheets the fonts stay as they were stored.
  ASSERT_EQ(Read(*other, bytes), 0);
  EXPECT_EQ(other->GetColumn(1)->GetFont().GetSize(), 9);
  InstallHook<GridStyleSheetServices>(GridStyleSheetServices{.styleSheetFont = TwoStyleSheets});
  ASSERT_EQ(Read(*other, bytes), 0);
  // Removed before the checks, which shows that the sheet's values were put into the fonts during
  // reading and are not looked up later.
  InstallHook<GridStyleSheetServices>({});
  const VGridFont& column = other->GetColumn(1)->GetFont();
  EXPECT_EQ(column.GetFontNumber(), 22);
  EXPECT_EQ(column.GetSize(), 24);
  EXPECT_TRUE(column.IsBold() && column.IsUnderline());
  EXPECT_EQ(column.GetStyleSheet(), 5);
  const VGridFont& header = other->GetColumn(2)->GetHeaderFont();
  EXPECT_TRUE(header.IsBold());
  EXPECT_EQ(header.GetStyleSheet(), 6);
  // This header font was made italic by Dress and names no sheet, so bold from sheet 5 must not
  // spread to it from its own column.
  EXPECT_EQ(other->GetColumn(1)->GetHeaderFont().IsBold(), false) << "a font without a style sheet keeps its own";
  EXPECT_TRUE(other->GetColumn(1)->GetHeaderFont().IsItalic());
}

}  // namespace
