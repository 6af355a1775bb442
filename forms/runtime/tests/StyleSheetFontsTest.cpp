// Style sheets as the forms read them: a structure without a style table takes the one the
// extension file beside it holds (one of its own is kept); a style's font, size and face are the
// running platform's block of the last entry of its number; an object of a stored form that names a
// style sheet shows that style's font, and one whose style is gone keeps the font it was stored with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/tests/StoredFormBytes.h"
#include "design/toolkit/DesignToolkitState.h"
#include "design/toolkit/StyleSheetTable.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

struct Style {
  std::string name;
  int16_t number;
  std::string font;
  uint8_t size, face;
};

// A table of the styles, each block of every platform holding the style's font.
std::vector<uint8_t> StyleTable(const std::vector<Style>& styles) {
  std::vector<uint8_t> t(kStyleTableHead + styles.size() * kStyleEntrySize, 0);
  const int16_t count = int16_t(styles.size()), size = int16_t(kStyleEntrySize);
  std::memcpy(t.data(), &count, 2);
  std::memcpy(t.data() + 2, &size, 2);
  for (size_t n = 0; n < styles.size(); ++n) {
    uint8_t* e = t.data() + kStyleTableHead + n * kStyleEntrySize;
    e[0] = uint8_t(styles[n].name.size());
    std::memcpy(e + 1, styles[n].name.data(), e[0]);
    std::memcpy(e + kStyleNumberAt, &styles[n].number, 2);
    const int16_t blocks = kStyleBlocks;
    std::memcpy(e + kStyleBlockCountAt, &blocks, 2);
    for (int k = 0; k < kStyleBlocks; ++k) {
      uint8_t* b = e + kStyleFirstBlockAt + k * kStyleBlockSize;
      b[0] = uint8_t(styles[n].font.size());
      std::memcpy(b + 1, styles[n].font.data(), b[0]);
      b[kBlockSizeAt] = styles[n].size;
      b[kBlockFaceAt] = styles[n].face;
    }
  }
  return t;
}

int16_t FontNumber(const std::string& name) {
  unsigned char p[64];
  p[0] = uint8_t(name.size());
  std::memcpy(p + 1, name.data(), name.size());
  int16_t font = 0;
  TbGetFontNumber(p, &font);
  return font;
}

class StyleSheetFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramIsServer(false);
    InitPseudoResources();
    ResetDesignToolkitState();
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "Base.Q9B").c_str(), &spec);
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(structure, 0);
    UsePseudoResFile(structure);
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure));
  }
  void TearDown() override {
    SetStructurePseudoResFile(nullptr);
    if (structure > 0) ClosePseudoResFile(structure, false);
    ResetDesignToolkitState();
  }

  // The extension file beside the structure, holding the table.
  void ShipBeside(const std::vector<uint8_t>& table) {
    const int16_t previous = TbCurResFile();
    const int16_t file = CreateOpenResFile(folder / "Q9 Corvane.q9xr");
    ASSERT_GT(file, 0);
    TbHandle h = TbNewHandle(int32_t(table.size()));
    std::memcpy(*h, table.data(), table.size());
    TbAddResource(h, kStyleTableType, kStyleTableId, reinterpret_cast<const unsigned char*>("\0"));
    TbCloseResFile(file);
    TbUseResFile(previous);
  }
  void StoreOwn(const std::vector<uint8_t>& table) {
    ASSERT_TRUE(WriteNewPseudoResource(table.data(), int32_t(table.size()), kStyleTableType, kStyleTableId, 0));
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    TbHandle t = LoadStyleSheets();
    for (int32_t n = 0; n < StyleEntryCount(t); ++n) names.push_back(StyleEntryName(StyleEntry(t, n)));
    return names;
  }

  TempFolder folder;
  int16_t structure = 0;
};

TEST_F(StyleSheetFonts, TheExtensionFilesTableSeedsAStructureWithoutOne) {
  struct Case {
    bool own, shipped;
    std::vector<std::string> names;
  };
  const std::vector<uint8_t> shipped = StyleTable({{"Shipped", 1, "Courier", 10, 0}, {"Notes", 2, "Times", 9, 2}});
  const std::vector<uint8_t> own = StyleTable({{"Own", 1, "Helvetica", 12, 1}});
  for (const Case& c : {Case{false, true, {"Shipped", "Notes"}}, Case{true, true, {"Own"}}, Case{false, false, {}}}) {
    TearDown();
    std::error_code ignored;
    std::filesystem::remove(folder / "Base.Q9B", ignored);
    std::filesystem::remove(folder / "Q9 Corvane.q9xr", ignored);
    SetUp();
    if (c.shipped) ShipBeside(shipped);
    if (c.own) StoreOwn(own);
    std::vector<std::string> names = Names();
    // Without either a table is made, perhaps of the program's default style.
    if (!c.own && !c.shipped) EXPECT_LE(names.size(), 1u);
    else EXPECT_EQ(names, c.names) << c.own;
    // The structure keeps what it took once it is written.
    ASSERT_TRUE(UpdatePseudoResFile(structure));
    ClosePseudoResFile(structure, false);
    structure = OpenPseudoResFileByPath((folder / "Base.Q9B").c_str());
    ASSERT_GT(structure, 0);
    UsePseudoResFile(structure);
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure));
    std::filesystem::remove(folder / "Q9 Corvane.q9xr", ignored);
    if (c.own || c.shipped) EXPECT_EQ(Names(), c.names) << "read again";
  }
}

TEST_F(StyleSheetFonts, AStylesFontIsTheLastEntryOfItsNumber) {
  StoreOwn(StyleTable({{"A", 3, "Courier", 10, 0}, {"B", 4, "Times", 14, 1}, {"C", 3, "Helvetica", 18, 6}}));
  struct Case {
    int16_t number;
    bool found;
    int16_t font, size;
    uint8_t face;
  };
  const Case kCases[] = {
      {3, true, FontNumber("Helvetica"), 18, 6},
      {4, true, FontNumber("Times"), 14, 1},
      {9, false, 1, 0, 0},
      {-1, false, 1, 0, 0},
      {4, true, FontNumber("Times"), 14, 1},  // again, from the last look-up
  };
  for (const Case& c : kCases) {
    int16_t font = 0, size = 0;
    uint8_t face = 9;
    EXPECT_EQ(GetStyleFont(c.number, &font, &size, &face), c.found) << c.number;
    EXPECT_EQ(font, c.font) << c.number;
    EXPECT_EQ(size, c.size) << c.number;
    EXPECT_EQ(face, c.face) << c.number;
  }
  EXPECT_EQ(GetStyleFont(4, nullptr, nullptr, nullptr), true) << "every output is optional";
}

TEST_F(StyleSheetFonts, AFormsObjectShowsItsStyleSheetsFont) {
  StoreOwn(StyleTable({{"Title", 5, "Courier", 24, 1}}));
  const StoredFormBytes f(false);
  const std::string styled = f.Text("Hello", "Styled");
  const std::string lost = f.Text("Gone", "Lost");
  const std::string plain = f.Text("Plain", "Plain");
  const std::string bytes = f.Group(
      "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                  f.Chunk("FONT", f.Font(3, 12, 0, 0, 5)) + f.Chunk("TEXT", styled) +
                  f.Chunk("FONT", f.Font(3, 11, 0, 2, 77)) + f.Chunk("TEXT", lost) +
                  f.Chunk("FONT", f.Font(3, 10, 0, 0, -1)) + f.Chunk("TEXT", plain) +
                  f.Chunk("FON#", f.FontTable({{3, "Times"}})));
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), 1, &form), 0);
  ASSERT_TRUE(form);
  // The objects follow the mark of page 1 (page 0 holds what every page shows).
  ASSERT_GE(form->pages.size(), 2u);
  struct Expected {
    std::string name;
    int16_t size;
    uint8_t style;
    bool styleFont;
  };
  const Expected kObjects[] = {{"Styled", 24, 1, true}, {"Lost", 11, 2, false}, {"Plain", 10, 0, false}};
  ASSERT_EQ(form->pages[1].size(), std::size(kObjects));
  for (size_t i = 0; i < std::size(kObjects); ++i) {
    const RuntimeObjectRecord& o = *form->pages[1][i];
    EXPECT_EQ(o.name, kObjects[i].name);
    EXPECT_EQ(o.size, kObjects[i].size) << o.name;
    EXPECT_EQ(o.style, kObjects[i].style) << o.name;
    EXPECT_EQ(o.font == FontNumber("Courier"), kObjects[i].styleFont) << o.name;
  }
}

}  // namespace
