// A plug-in area in the detail of a printed form, driven by a real plug-in: it is started for each
// record and ended after it; one that reports its own height prints piece by piece, over page ends,
// with what lies below it moved down by its height; one that does not is drawn once in its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "platform/host/HostLibraries.h"
#include "toolbox/system/PluginTable.h"

namespace {

constexpr int16_t kAreaTop = kHeader + 2, kAreaBottom = kHeader + 12;
constexpr int16_t kBelowTop = kHeader + 14, kBelowLeft = 130;

using SetHeightProc = void (*)(int32_t);
using EventsProc = int32_t (*)(int16_t*, uint32_t*, int16_t*, uint16_t*);

struct AreaEvent {
  int16_t kind;
  uint32_t message;
  int16_t height;
  uint16_t modifiers;
};

class PluginAreaPrint : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    library = LoadLibraryA(Q9_TEST_PLUGINS "PrintAreaPlugin.so");
    ASSERT_NE(library, nullptr);
    setHeight = reinterpret_cast<SetHeightProc>(GetProcAddress(library, "SetPrintHeight"));
    events = reinterpret_cast<EventsProc>(GetProcAddress(library, "PrintEvents"));
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15003;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "PrintAreaPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(library, "Q9Pack");
    ASSERT_TRUE(AddPluginCommand(20000, AddPluginEntry(e), 1, reinterpret_cast<const unsigned char*>("\x06%Strip")));
    StoreAreaForm();
  }
  void TearDown() override {
    UnloadPlugins();
    FreeLibrary(library);
    PrintFixture::TearDown();
  }

  // The output form: the area in the detail and a red square below it.
  void StoreAreaForm() {
    FormPages pages;
    pages.Resize(2);
    auto* area = new VarObject;
    area->variableName = "strip";
    area->objectType = kActivePluginArea;
    area->format = "%Strip";
    area->hasStoredEvents = true;
    area->bounds = {kAreaTop, 200, kAreaBottom, 400};
    AppendToChain(pages[1].first, pages[1].last, area, nullptr);
    auto* below = new RectObject;
    below->foreColor = 0xFF0000;
    below->backColor = 0xFF0000;
    for (uint8_t& b : below->fillPattern) b = 0xFF;
    below->bounds = {kBelowTop, kBelowLeft, int16_t(kBelowTop + 4), int16_t(kBelowLeft + kSquare)};
    AppendToChain(pages[1].first, pages[1].last, below, nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(WriteStoredForm(&bytes, pages, FormHeader{}), 0);
    Replace(kFormResourceType, kOutputForm, bytes);
  }

  // People named P1 to Pn printed through the form.
  void PrintPeople(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
      for (const std::string& l : {std::string("%NEW CURRENT RECORD%([1])"), "[1:1]:=\"P" + std::to_string(i) + "\"",
                                   std::string("%STORE CURRENT RECORD%([1])")})
        lines.push_back(l);
    lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:1];>)", "%PRINT SELECTION%([1];>)",
                               "printed:=OK"});
    Outcome o = RunLines(lines, {"printed"});
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.values["printed"], "1");
  }

  std::vector<AreaEvent> Events() {
    int16_t kinds[256], heights[256];
    uint32_t messages[256];
    uint16_t modifiers[256];
    const int32_t n = events(kinds, messages, heights, modifiers);
    std::vector<AreaEvent> out;
    for (int32_t i = 0; i < n; ++i) out.push_back({kinds[i], messages[i], heights[i], modifiers[i]});
    return out;
  }

  HMODULE library = nullptr;
  SetHeightProc setHeight = nullptr;
  EventsProc events = nullptr;
};

// Per record: started (16 without modifiers, then 27), asked and printed piece by piece (28, 29),
// ended (17 with message 130); the pieces' heights make what it reported.
TEST_F(PluginAreaPrint, AnAreaThatReportsItsHeightPrintsPieceByPieceAndWhatLiesBelowMovesDown) {
  setHeight(300);
  PrintPeople(3);
  const std::vector<AreaEvent> seen = Events();
  int records = 0, pieces = 0, printed = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    const AreaEvent& e = seen[i];
    if (e.kind == 16) {
      ++records;
      EXPECT_EQ(e.modifiers, 0) << "a printed form's area";
      ASSERT_LT(i + 1, seen.size());
      EXPECT_EQ(seen[i + 1].kind, 27) << "asked whether it reports its height";
      printed = 0;
    }
    EXPECT_NE(e.kind, 6) << "an area printed by pieces is not drawn whole";
    if (e.kind == 29) {
      ++pieces;
      printed += e.height;
    }
    if (e.kind == 17) {
      EXPECT_EQ(e.message, 130u);
      EXPECT_EQ(printed, 300) << "record " << records;
    }
  }
  EXPECT_EQ(records, 3);
  EXPECT_GE(pieces, 3);

  // Each detail grew by what the area reported beyond its frame: the square below it moves down.
  ASSERT_GE(PageCount(), 1);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  const std::vector<int> tops = RedTopsAt(page, kMarginLeft + kBelowLeft + kSquare / 2);
  ASSERT_GE(tops.size(), 2u);
  const int growth = 300 - (kAreaBottom - kAreaTop);
  EXPECT_NEAR(tops[0], kMarginTop + kBelowTop + growth, 2);
  EXPECT_NEAR(tops[1] - tops[0], kDetail - kHeader + growth, 2) << "the next record's detail follows the grown one";
}

TEST_F(PluginAreaPrint, AnAreaTallerThanThePageGoesOnAtTheTopOfTheNextPage) {
  setHeight(1500);
  PrintPeople(1);
  EXPECT_GE(PageCount(), 2);
  int pieces = 0, printed = 0;
  for (const AreaEvent& e : Events())
    if (e.kind == 29) {
      ++pieces;
      printed += e.height;
    }
  EXPECT_GE(pieces, 2) << "a piece a page";
  EXPECT_EQ(printed, 1500);
}

TEST_F(PluginAreaPrint, AnAreaThatReportsNoHeightIsDrawnOnceInItsFrame) {
  setHeight(0);
  PrintPeople(2);
  std::string kinds;
  for (const AreaEvent& e : Events()) kinds += std::to_string(e.kind) + " ";
  EXPECT_EQ(kinds, "16 27 6 17 16 27 6 17 ");
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  const std::vector<int> tops = RedTopsAt(page, kMarginLeft + kBelowLeft + kSquare / 2);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_NEAR(tops[0], kMarginTop + kBelowTop, 1);
  EXPECT_NEAR(tops[1] - tops[0], kDetail - kHeader, 1);
}

}  // namespace
