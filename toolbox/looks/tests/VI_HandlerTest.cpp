// The look handler's shared answers: colour codes, an object's colours, the cells of button grids,
// and the manager's look numbers, with damaged numbers reading as the system look.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host/HostGdi.h"
#include "platform/host/HostSystemParameters.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/looks/tests/LookScreen.h"

namespace {

// Multiplying by 257 repeats the byte in both halves of the 16-bit value: 0x12 becomes 0x1212 and
// 255 becomes 65535, the largest value that fits.
TbRGBColor Rgb(COLORREF c) {
  return TbRGBColor{uint16_t(GetRValue(c) * 257), uint16_t(GetGValue(c) * 257), uint16_t(GetBValue(c) * 257)};
}

bool Same(const TbRGBColor& a, const TbRGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// Expected colours are read from the 2000 view look's own table, so the tests fix which entry a
// code leads to and not the colour stored there.
TbRGBColor TableEntry(int32_t entry) { return Rgb(GetViewLookHandler(kHandler2000)->GetColorRef(entry)); }

TEST(LookHandlerColors, CodesAreRGBValuesTableEntriesOrTheLooksOwn) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  ASSERT_NE(base, nullptr);
  struct Case {
    int32_t code;
    TbRGBColor expected;
  };
  // Codes from 0 up are RGB values, 16711680 being 0xFF0000. The negative ones follow no numeric
  // pattern, -7 leading to entry 30 and -8 to entry 28, so they are listed one by one; -2 and -3
  // come from the system colours.
  const Case cases[] = {
      {16711680, {0xFFFF, 0, 0}},         {0x00FF00, {0, 0xFFFF, 0}},        {0x123456, {0x1212, 0x3434, 0x5656}},
      {-7, TableEntry(30)},               {-8, TableEntry(28)},              {-9, TableEntry(34)},
      {-10, TableEntry(32)},              {-11, TableEntry(60)},             {-12, TableEntry(61)},
      {-13, TableEntry(62)},              {-14, TableEntry(59)},             {-15, TableEntry(65)},
      {-2, Rgb(GetSysColor(COLOR_BTNFACE))}, {-3, Rgb(GetSysColor(COLOR_BTNSHADOW))},
  };
  for (const Case& c : cases) {
    // An unlikely starting colour makes a code that leaves the output untouched fail.
    TbRGBColor out{1, 2, 3};
    base->GetColor(c.code, out);
    EXPECT_TRUE(Same(out, c.expected)) << "code " << c.code << ": " << out.red << " " << out.green << " " << out.blue;
  }
}

TEST(LookHandlerColors, ABlendIsTheHighlightOverTheFaceByWeight) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT), f = GetSysColor(COLOR_BTNFACE);
  const struct {
    int32_t code;
    int weight;
  } cases[] = {{-50, 75}, {-51, 130}, {-52, 45}};
  for (const auto& c : cases) {
    TbRGBColor out{};
    base->GetColor(c.code, out);
    // The sum is cut to a whole number before it is widened. With weight 75, a highlight red of 10
    // and a face red of 212, 2.94 + 149.65 gives 152, then 152 * 257 = 39064; cutting the two
    // parts separately would give 151.
    const int red = int(c.weight / 255.0 * GetRValue(h) + (255 - c.weight) / 255.0 * GetRValue(f));
    EXPECT_EQ(out.red, uint16_t(red * 257)) << "code " << c.code;
  }
}

TEST(LookHandlerColors, AnObjectsDefaultColoursComeFromItsKind) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  struct Case {
    int16_t lookKind;
    uint8_t type;
    uint8_t flags;
    int32_t foreEntry;
    int32_t backEntry;
  };
  // The fore entry is 26 for push buttons and placeholders and 25 for the others. The back entry
  // is 27 for a plain object with an active value, for type 23 and for combo type 25, and 17 for
  // the rest.
  const Case cases[] = {{kLookPushButton, 2, 0, 26, 17},   {kLookPlaceholder, 0, 0, 26, 17},
                        {kLookCheckBox, 4, 0, 25, 17},     {kLookPlain, 0, kIObjActiveValue, 25, 27},
                        {kLookPlain, 0, 0, 25, 17},        {kLookPlain, 23, 0, 25, 27},
                        {kLookPlain, 1, 0, 25, 17},        {kLookComboBox, 25, 0, 25, 27},
                        {kLookComboBox, 26, 0, 25, 17},    {kLookRectangle, 6, 0, 25, 17}};
  for (const Case& c : cases) {
    VIObj object;
    object.data.lookKind = c.lookKind;
    object.data.objectType = c.type;
    object.data.flags = c.flags;
    // For an object, -1 and -2 ask for the defaults of its kind, whereas GetColor alone reads -2
    // as the button face.
    object.data.foreColor = -1;
    object.data.backColor = -2;
    TbRGBColor fore{}, back{};
    base->GetObjectColors(object, fore, back);
    EXPECT_TRUE(Same(fore, TableEntry(c.foreEntry))) << "look kind " << c.lookKind << " type " << int(c.type);
    EXPECT_TRUE(Same(back, TableEntry(c.backEntry))) << "look kind " << c.lookKind << " type " << int(c.type);
  }
}

TEST(LookHandlerGrids, CellsDivideTheGridStepByStep) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  // Top, left, bottom, right: 30 pixels high and 100 wide. Cells count from 1 along the rows, so
  // cell 6 is the third column of the second row.
  const TbRect grid{10, 0, 40, 100};
  struct Case {
    int16_t cell;
    bool found;
    TbRect rect;
  };
  // Three columns of 33, 33 and 34 pixels, two rows of 15.
  const Case cases[] = {{0, false, {}},
                        {1, true, {10, 0, 25, 33}},
                        {2, true, {10, 33, 25, 66}},
                        {3, true, {10, 66, 25, 100}},
                        {6, true, {25, 66, 40, 100}},
                        {7, false, {}}};
  for (const Case& c : cases) {
    TbRect out{};
    // A wrong answer ends the test, because the rectangle means nothing unless the cell was found.
    ASSERT_EQ(base->GetGridCellRect(grid, c.cell, 3, 2, out), c.found) << "cell " << c.cell;
    if (!c.found) continue;
    EXPECT_EQ(out.left, c.rect.left) << "cell " << c.cell;
    EXPECT_EQ(out.right, c.rect.right) << "cell " << c.cell;
    EXPECT_EQ(out.top, c.rect.top) << "cell " << c.cell;
    EXPECT_EQ(out.bottom, c.rect.bottom) << "cell " << c.cell;
    // The point lies one pixel inside the top right corner. For cell 1 that is v 11, h 32, the
    // last column before cell 2 begins at 33, so an edge that is off by one shows.
    const TbPoint inside{int16_t(out.top + 1), int16_t(out.right - 1)};
    EXPECT_EQ(base->GetGridCellAt(grid, 3, 2, -1, inside), c.cell) << "the cell at a point of its own";
  }
  // The horizontal 50 is within the grid but the vertical 50 is below its bottom at 40; one
  // coordinate outside is enough for the default.
  EXPECT_EQ(base->GetGridCellAt(grid, 3, 2, 5, TbPoint{50, 50}), 5) << "outside: the default";
}

TEST(LookManager, LookNumbersResolveToHandlers) {
  VI_Manager& m = *gLookManager;
  EXPECT_NE(m.GetHandler(kLook2000), nullptr);
  EXPECT_EQ(m.GetHandler(kLookSystem), m.systemHandler);
  // The call answers the look it settled on, not the number passed in, and switches currentHandler
  // to match.
  EXPECT_EQ(m.SetCurrentLook(0), m.databaseLook) << "0 stands for the database's look";
  EXPECT_EQ(m.currentHandler, m.GetHandler(m.databaseLook));
  EXPECT_EQ(m.SetCurrentLook(kLook2000), kLook2000);
  EXPECT_EQ(m.currentHandler, m.GetHandler(kLook2000));
  m.SetCurrentLook(-1);
  // Numbers a damaged setting may hold, and looks this program has no handler for, read as the
  // system look instead of reaching outside the table.
  for (int16_t look : {int16_t(8), int16_t(254), int16_t(-5), int16_t(32767)})
    EXPECT_EQ(m.GetHandler(look), m.systemHandler) << "look " << look;
  // Different look numbers can count as equal, so looks are compared through this function and not
  // with ==.
  EXPECT_TRUE(LooksEqual(6, 3));
  EXPECT_FALSE(LooksEqual(6, 4));
  // Preferences 3 and 4 are read from the manager's fields, while 9 gives the fixed look 5.
  EXPECT_EQ(m.GetLookPreference(3), m.databaseLook);
  EXPECT_EQ(m.GetLookPreference(4), m.secondLook);
  EXPECT_EQ(m.GetLookPreference(9), 5);
}

class LookHandlerDrawing : public LookScreen {};

TEST_F(LookHandlerDrawing, KindsOutsideTheTableDrawNothing) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  // One number below zero and one past the end, so both bounds of the kind are tested.
  for (int16_t kind : {int16_t(21), int16_t(-1)}) {
    VIObj object;
    MakeObject(object, kind, 0, TbRect{10, 10, 40, 100}, "x");
    base->Draw(object, 0, false, false);
    // The counted area is larger than the object, 60 * 120 = 7200 pixels, so a stray mark beside
    // its bounds would show too.
    EXPECT_EQ(Count(RGB(255, 255, 255), TbRect{0, 0, 60, 120}), 60 * 120) << "look kind " << kind;
  }
}

TEST_F(LookHandlerDrawing, PerformRequestCopiesTheObjectBack) {
  VI_Handler* base = gLookManager->GetHandler(kLook2000);
  VIStruct record;
  record.lookKind = kLookCheckBox;
  record.bounds = TbRect{10, 10, 30, 100};
  // The request is set once and serves both calls, so it has to survive the copy back into the
  // record.
  record.request = kRequestButtonLike;
  base->PerformRequest(record);
  EXPECT_EQ(record.result, 1) << "a check box is button-like";
  record.lookKind = kLookRuler;
  base->PerformRequest(record);
  // The record still held 1 from the check box, so the answer must be written even when it is 0.
  EXPECT_EQ(record.result, 0);
}

// Reads the current port, which is where the colour setters tested below leave their result.
TbRGBColor Fore() {
  TbRGBColor c{};
  TbGetForeColor(&c);
  return c;
}

TbRGBColor Back() {
  TbRGBColor c{};
  TbGetBackColor(&c);
  return c;
}

// The port's colours for an object of a form type: RGB values as they stand, look codes as an
// object of that type's look kind would take them.
TEST_F(LookHandlerDrawing, ColoursForAnObjectTypeAreThoseOfItsLookKind) {
  struct Case {
    int32_t fore, back;
    uint8_t type;
    TbRGBColor expectedFore, expectedBack;
  };
  // The look kind is derived from the type here. That is why type 6 gets back entry 27, while an
  // object set to kLookRectangle with the same type gets 17 in the test of default colours.
  const Case cases[] = {{0xFF0000, 0x00FF00, 2, {0xFFFF, 0, 0}, {0, 0xFFFF, 0}},
                        {-1, -2, 2, TableEntry(26), TableEntry(17)},   // a push button
                        {-1, -2, 6, TableEntry(25), TableEntry(27)},   // a field of type 6
                        {-1, -2, 4, TableEntry(25), TableEntry(17)},   // a check box
                        {-10, -7, 29, TableEntry(32), TableEntry(30)}};  // a splitter, table codes
  for (const Case& c : cases) {
    // Neighbouring cases share expected entries, so without this reset a call that sets nothing
    // could pass on the colours of the case before.
    TbForeColor(kTbBlackColor);
    TbBackColor(kTbWhiteColor);
    SetColorsForObjectType(c.fore, c.back, c.type, gLookManager->GetHandler(kLook2000), false);
    EXPECT_TRUE(Same(Fore(), c.expectedFore)) << "type " << int(c.type) << " fore " << c.fore;
    EXPECT_TRUE(Same(Back(), c.expectedBack)) << "type " << int(c.type) << " back " << c.back;
  }
}

// A handler's kind stands for its look: the XP handler answers with the colours of look 3.
TEST_F(LookHandlerDrawing, ColourCodesTakeTheLookOfTheHandlersKind) {
  VI_Handler* system = gLookManager->GetHandler(kLookSystem);
  EXPECT_EQ(GetLookHandlerKind(system), kHandler2000);
  // kDatabaseLookHandler is a marker that stands for the database's look, and null stands for the
  // manager's current handler.
  EXPECT_EQ(GetLookHandlerKind(kDatabaseLookHandler), gLookManager->databaseLook);
  EXPECT_EQ(GetLookHandlerKind(nullptr), gLookManager->currentHandler->GetKind());
  SetLookCodeForeColor(-10, system);
  EXPECT_TRUE(Same(Fore(), TableEntry(32)));
  // Takes a table entry directly, 21 being entry 21, unlike the call above, where code -10 is
  // first translated to entry 32.
  SetLookTableBackColor(21, system);
  EXPECT_TRUE(Same(Back(), TableEntry(21)));
  TbRGBColor kept{1, 2, 3};
  // Takes a look number instead of a handler and writes to the variable passed in, leaving the
  // port out of it.
  GetLookColorRGB(-4, kept, kLook2000);
  EXPECT_TRUE(Same(kept, Rgb(GetSysColor(COLOR_HIGHLIGHTTEXT)))) << "the 2000 look's own colour -4";
}

}  // namespace
