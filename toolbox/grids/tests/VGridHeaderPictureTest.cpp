// Column header pictures: taken from the application's resources, the database's picture library or a
// picture variable, drawn inside the header by its alignment with the title beside it, and converted once
// until the header's picture changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/HostDrawing.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/grids/tests/GridScreenPixels.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr TbTypeCode kPict = TbFourCC("PICT");
// The pixel checks follow from these sizes: a picture 16 wide that starts at column 2 ends at
// column 17, and 12 rows from row 4 end at row 15.
constexpr int16_t kPictHeight = 12, kPictWidth = 16;
constexpr COLORREF kRed = RGB(255, 0, 0);

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// A red picture of 16 x 12 pixels, in a new handle.
TbHandle RedPicture() {
  // The builder takes height before width, and the painted rectangle repeats both, so red fills
  // the whole frame up to its corner pixels.
  PictBuilder pict(kPictHeight, kPictWidth);
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0);
  pict.Word(0x0031).Word(0).Word(0).Word(uint16_t(kPictHeight)).Word(uint16_t(kPictWidth));
  pict.End();
  return pict.NewHandle();
}

// Both columns are bound to the same five-element array, but only the first is ever given a
// picture, so the second shows what a header without one looks like. Tests change the column and
// then call PaintNow, since HeaderPixel reads what was last painted.
class VGridHeaderPictureTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/q9-header-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    window = Shown(20, 40, 420, 300);
    const VRect place(0, 0, 400, 260);
    grid = new VGridView(window, &place);
    engine.Array("ids", kLangLongArray, 5);
    column = grid->AppendBoundColumn(Text("ids"), Text("Id"));
    grid->AppendBoundColumn(Text("ids"), Text("Again"));
    grid->SyncRowCount();
  }
  void TearDown() override {
    // Zero means that the test opened no resource file. An open one is closed before its file is
    // removed below.
    if (resourceFile > 0) TbCloseResFile(resourceFile);
    WindowScreen::TearDown();
    std::remove((folder + "/app.rsr").c_str());
    std::remove((folder + "/Base.Q9B").c_str());
    // rmdir takes only an empty folder, so both files go first. Removing one that the test never
    // made just fails, and the result is ignored.
    rmdir(folder.c_str());
  }
  // The application's resources hold the picture as 'PICT' 300.
  void AddResourcePicture() {
    TbFileSpec spec;
    TbPathToFileSpec((folder + "/app.rsr").c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("rsrc"), 0);
    resourceFile = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
    ASSERT_GT(resourceFile, 0);
    TbAddResource(RedPicture(), kPict, 300, nullptr);
    ASSERT_EQ(TbResError(), 0);
  }
  void PaintNow() { PaintWindowNow(window); }
  // The first column's header shows 'PICT' 300 of the application's resources.
  void ShowResourcePicture() {
    AddResourcePicture();
    // The source says where to look and the reference says which picture; here the text "300" is
    // read as a resource number.
    column->SetPictureSource(VGridColumn::kPictureResource);
    column->GetHeader().SetPictureReference(Text("300"));
    PaintNow();
  }
  void RemoveResourcePicture() {
    TbHandle stored = TbGetResource(kPict, 300);
    ASSERT_NE(stored, nullptr);
    // Removing the resource only detaches it from the file; the handle is then the caller's and
    // has to be disposed of.
    TbRemoveResource(stored);
    TbDisposeHandle(stored);
  }
  // Coordinates count from the top left corner of the header pane, and its place in the window is
  // added here.
  COLORREF HeaderPixel(int32_t x, int32_t y) {
    VCellScrolledView* header = grid->GetColumnHeaderPane();
    return WindowPixel(window, header->GetWindowX() + x, header->GetWindowY() + y);
  }
  std::string folder;
  GridTestEngine engine;
  VWindow* window = nullptr;
  VGridView* grid = nullptr;
  VGridColumn* column = nullptr;
  int16_t resourceFile = 0;
};

TEST_F(VGridHeaderPictureTest, AResourcePictureIsDrawnByItsAlignmentAndKeptUntilItChanges) {
  ShowResourcePicture();
  // Inset by 2 and centred in the 14 pixels the insets leave: rows 4 to 15, columns 2 to 17.
  EXPECT_EQ(HeaderPixel(2, 4), kRed);
  EXPECT_EQ(HeaderPixel(17, 15), kRed);
  EXPECT_NE(HeaderPixel(18, 10), kRed);
  EXPECT_NE(HeaderPixel(10, 3), kRed);
  EXPECT_NE(HeaderPixel(80 + 5, 10), kRed) << "the next column has no picture";
  // At the right edge when aligned there.
  column->SetPictureAlignment(VGridColumn::kPictureRight);
  PaintNow();
  // One past the picture's last column, after the inset of 2. In a column 80 wide this is 78, and
  // the picture covers columns 62 to 77.
  const int32_t right = grid->GetColumnWidth(1, true) - 2;
  EXPECT_EQ(HeaderPixel(right - 1, 10), kRed);
  EXPECT_EQ(HeaderPixel(right - kPictWidth, 10), kRed);
  EXPECT_NE(HeaderPixel(5, 10), kRed);
  // The drawn copy stays while the reference is unchanged, even when the resource goes.
  RemoveResourcePicture();
  PaintNow();
  EXPECT_EQ(HeaderPixel(right - 1, 10), kRed) << "the picture was read again without a change";
  // The text is the same as before, yet setting it counts as a change and drops the converted
  // copy. The next paint goes back to the source, which no longer has the picture.
  column->GetHeader().SetPictureReference(Text("300"));
  PaintNow();
  EXPECT_NE(HeaderPixel(right - 1, 10), kRed) << "a new reference did not read the picture again";
}

// The reference is left alone here, so only ReleaseCaches can cause the second reading. The
// resource is removed first, so that reading again shows as a missing picture.
TEST_F(VGridHeaderPictureTest, ReleasedCachesMakeTheHeaderReadItsPictureAgain) {
  ShowResourcePicture();
  ASSERT_EQ(HeaderPixel(2, 4), kRed);
  RemoveResourcePicture();
  PaintNow();
  EXPECT_EQ(HeaderPixel(2, 4), kRed) << "still the converted copy";
  column->ReleaseCaches();
  PaintNow();
  EXPECT_NE(HeaderPixel(2, 4), kRed) << "the picture was not read again from its source";
}

TEST_F(VGridHeaderPictureTest, PicturesComeFromTheLibraryAndFromVariables) {
  InitPseudoResources();
  TbFileSpec spec;
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  ASSERT_NE(structure, 0);
  ASSERT_TRUE(AddPseudoResource(RedPicture(), kPict, 5));
  column->SetPictureSource(VGridColumn::kPictureLibrary);
  column->GetHeader().SetPictureReference(Text("5"));
  // GetPicture hands over a picture that the caller must delete, or null when the reference finds
  // nothing.
  std::unique_ptr<VPicture> fromLibrary(column->GetPicture());
  ASSERT_NE(fromLibrary, nullptr);
  EXPECT_EQ(fromLibrary->GetWidth(), kPictWidth);
  EXPECT_EQ(fromLibrary->GetHeight(), kPictHeight);
  column->GetHeader().SetPictureReference(Text("6"));
  EXPECT_EQ(column->GetPicture(), nullptr) << "no such picture in the library";
  ClosePseudoResFile(structure, false);

  // A picture variable, with its scope taken from the name.
  LangValue& picture = engine.Array("logo", kLangPicture, 0);
  TbHandle bytes = RedPicture();
  // The size is read before the handle grows, because it marks where the six added bytes begin.
  // The handle is dereferenced only after the resize, which may move its block.
  const int32_t size = TbGetHandleSize(bytes);
  TbSetHandleSize(bytes, size + 6);
  std::memset(*bytes + size, 0, 6);
  // The variable holds this very handle and not a copy, and its size counts the six added bytes.
  picture.sized = LangSizedPayload{size + 6, bytes};
  column->SetPictureSource(VGridColumn::kPictureVariable);
  column->GetHeader().SetPictureReference(Text("logo"));
  VStr<255> reference;
  column->GetHeader().GetPictureReference(reference);
  EXPECT_EQ(reference.GetLength(), 4);
  std::unique_ptr<VPicture> fromVariable(column->GetPicture());
  ASSERT_NE(fromVariable, nullptr);
  EXPECT_EQ(fromVariable->GetWidth(), kPictWidth);
  PaintNow();
  EXPECT_EQ(HeaderPixel(17, 15), kRed) << "clear of the title";
  column->GetHeader().SetPictureReference(Text("nothing"));
  EXPECT_EQ(column->GetPicture(), nullptr);
  // The reference stays set, but with no source chosen it is not looked up.
  column->SetPictureSource(VGridColumn::kPictureNone);
  EXPECT_EQ(column->GetPicture(), nullptr);
  // The payload is emptied before the handle is disposed of, because the engine is a fixture
  // member that outlives the test body and would otherwise still point to freed memory.
  picture.sized = LangSizedPayload{0, nullptr};
  TbDisposeHandle(bytes);
}

}  // namespace
