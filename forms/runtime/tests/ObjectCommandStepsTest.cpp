// The object commands' steps on the objects a target names, in a form on the headless screen: the
// walker visits each match in the form's order; bounds are united, moves report whether the object
// changed, alignment codes map to the language's values and the selection comes from the object
// being entered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/ObjectCommandSteps.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Two enterable areas stand one below the other in a form window, and the tests run single command
// steps on them through the walker. A step gets the object, the command's data, a flag and an
// output, and what it leaves in the data, the output or the object's record is then checked. Steps
// that concern text entry need a click into the second area and typed keys first. The rectangles
// are in the order top, left, bottom, right, and do not overlap, so a result can be traced to one
// object.
constexpr ObjectRect kFirst{10, 10, 30, 160}, kSecond{40, 20, 60, 170};

class ObjectCommandStepsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    auto form = EmptyForm(1, 220, 90);
    for (auto [rect, variable, name] : {std::tuple{kFirst, "vFirst", "first"}, std::tuple{kSecond, "vSecond", "second"}}) {
      // Each object's format is "fmt " and its name, which lets a test tell whose title was read.
      auto record = ActiveRecord(kActiveEnterable, rect, variable, name, "fmt " + std::string(name));
      record->flags = kRecordFlagFocusable | kRecordFlagTab;
      form->pages[1].push_back(std::move(record));
    }
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Steps");
    window->GetView()->GetScreenPosition(&sx, &sy);
    first = context.FindFormObjectByName("first");
    second = context.FindFormObjectByName("second");
    // A fatal failure here keeps the test body from running, so the tests use both pointers
    // without checking them.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
  }
  void TearDown() override {
    // The window goes first, while the context it shows, a member of the fixture, and the screen
    // still exist.
    delete window;
    WindowScreen::TearDown();
  }
  int32_t Walk(const FormObjectDesignation& target, ObjectCommandStep step, void* data, bool newValue, int32_t* output) {
    return ForEachMatchingFormObject(&context, target, step, data, newValue, output);
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject *first = nullptr, *second = nullptr;
  int32_t sx = 0, sy = 0;
};

// Writes through the output unconditionally, so a walk with this step must pass one.
void CountStep(VFormObject&, void*, bool, int32_t* output) { ++*output; }

// The walker's return value and the step's own count are compared separately, so a match that is
// counted but not visited would show.
TEST_F(ObjectCommandStepsTest, TheWalkerVisitsEveryObjectTheTargetNames) {
  struct Case {
    const char* what;
    FormObjectDesignation target;
    int32_t matched;
  };
  const Case cases[] = {
      {"a wildcard", Named("@"), 2},          {"a name's beginning", Named("sec@"), 1},
      {"a variable", Named("vFirst", false), 1}, {"no such name", Named("third"), 0},
  };
  for (const Case& c : cases) {
    int32_t visits = 0;
    EXPECT_EQ(Walk(c.target, CountStep, nullptr, false, &visits), c.matched) << c.what;
    EXPECT_EQ(visits, c.matched) << c.what;
  }
  int32_t visits = 0;
  EXPECT_EQ(ForEachMatchingFormObject(nullptr, Named("@"), CountStep, nullptr, false, &visits), 0);
  EXPECT_EQ(visits, 0) << "without a form nothing is visited";
}

TEST_F(ObjectCommandStepsTest, BoundsUniteAndTheFirstTitleIsTaken) {
  // The bounds run left, top, right, bottom and start inside out, so the first object replaces all
  // four. The union of the two areas is then 10, 10, 170, 60.
  int32_t rect[4] = {32767, 32767, -32767, -32767};
  Walk(Named("@"), UnionObjectBounds, rect, false, nullptr);
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[1], 10);
  EXPECT_EQ(rect[2], 170);
  EXPECT_EQ(rect[3], 60);
  // A Pascal string: the first byte holds the length and up to 255 characters follow.
  unsigned char title[256] = {0};
  int32_t found = 0;
  Walk(Named("@"), GetObjectFormatStep, title, false, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "fmt first") << "later objects are passed over";
}

TEST_F(ObjectCommandStepsTest, AMoveReportsWhetherTheObjectChanged) {
  // With the flag false the values are offsets, horizontal first and then vertical: 5 and -3 take
  // top 10, left 10 to top 7, left 15.
  FormObjectChange offsets;
  offsets.values[0] = 5;
  offsets.values[1] = -3;
  int32_t changed = 0;
  Walk(Named("first"), MoveObjectStep, &offsets, false, &changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(first->GetRecord()->rect, (ObjectRect{7, 15, 27, 165}));
  FormObjectChange none;
  changed = 0;
  Walk(Named("first"), MoveObjectStep, &none, false, &changed);
  EXPECT_EQ(changed, 0) << "zero offsets change nothing";
  // With the flag true the same two values are the new left and top. The place 15, 7 is where the
  // first move left the object, so nothing changes; left 0 then brings the right edge to 150,
  // keeping the width of 150.
  FormObjectChange place;
  place.values[0] = 15;
  place.values[1] = 7;
  Walk(Named("first"), MoveObjectStep, &place, true, &changed);
  EXPECT_EQ(changed, 0) << "the place it has already";
  place.values[0] = 0;
  Walk(Named("first"), MoveObjectStep, &place, true, &changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(first->GetRecord()->rect, (ObjectRect{7, 0, 27, 150})) << "absolute: the size is kept";
}

TEST_F(ObjectCommandStepsTest, AlignmentCodesMapToTheLanguagesValues) {
  const struct {
    uint8_t code;
    int32_t value;
  } cases[] = {{0, 1}, {8, 2}, {11, 3}, {9, 4}, {3, 7}};
  for (const auto& c : cases) {
    first->GetRecord()->alignment = c.code;
    // The output starts at 7, a value no mapped code gives. Code 3 expects that 7 back: a code
    // without a mapping leaves the output alone.
    int32_t value = 7;
    Walk(Named("first"), GetObjectAlignmentStep, nullptr, false, &value);
    EXPECT_EQ(value, c.value) << "code " << int(c.code);
  }
}

TEST_F(ObjectCommandStepsTest, TheSelectionIsTheFirstMatchingObjectBeingEntered) {
  int32_t selection[2] = {0, 0}, found = 0;
  Walk(Named("@"), GetObjectSelectionStep, selection, false, &found);
  EXPECT_EQ(found, 0) << "nothing is being entered";
  // The click falls 20 pixels inside the second area's left edge and halfway down it, which starts
  // entry there.
  Click(int16_t(sx + kSecond.left + 20), int16_t(sy + (kSecond.top + kSecond.bottom) / 2));
  for (char c : std::string("hello")) Key(uint8_t(c), 0);
  // The wildcard matches the first area too, but only the one being entered fills the selection.
  // Five typed characters put the insertion point at 6, and equal start and end mean nothing is
  // selected.
  Walk(Named("@"), GetObjectSelectionStep, selection, false, &found);
  ASSERT_EQ(found, 1) << "the second area is being entered";
  EXPECT_EQ(selection[0], 6) << "1-based, after the text typed";
  EXPECT_EQ(selection[1], 6);
}

// An object's area is invalidated only when the step is asked to; it then waits for its update.
TEST_F(ObjectCommandStepsTest, AnObjectsAreaIsInvalidatedWhenAsked) {
  // Drawing everything at once empties the update region, so whatever is found in it later comes
  // from the steps below.
  window->GetView()->Invalidate(kRedrawNow);
  TbRegion* update = TbNewRgn();
  TbGetWindowUpdateRgn(window->GetMacWindow(), update);
  ASSERT_TRUE(TbEmptyRgn(update)) << "drawn: nothing waits";
  Walk(Named("first"), InvalidateObjectStep, nullptr, false, nullptr);
  TbGetWindowUpdateRgn(window->GetMacWindow(), update);
  EXPECT_TRUE(TbEmptyRgn(update)) << "not asked";
  Walk(Named("second"), InvalidateObjectStep, nullptr, true, nullptr);
  TbGetWindowUpdateRgn(window->GetMacWindow(), update);
  TbRect waiting;
  TbGetRegionBounds(update, &waiting);
  EXPECT_FALSE(TbEmptyRgn(update));
  EXPECT_LE(waiting.left, kSecond.left);
  EXPECT_LE(waiting.top, kSecond.top);
  EXPECT_GE(waiting.right, kSecond.right);
  EXPECT_GE(waiting.bottom, kSecond.bottom);
  // The first area ends at 30 and the second begins at 40, so a top beyond 30 rules out the first.
  EXPECT_GT(waiting.top, kFirst.bottom) << "the second area alone";
  TbDisposeRgn(update);
}

// The spell check runs on the area being typed in, and only with spelling at hand; a text the
// library reports nothing in opens no dialog and stays as typed.
TEST_F(ObjectCommandStepsTest, TheSpellCheckRunsOnTheAreaBeingEntered) {
  int32_t checked = 0;
  Walk(Named("@"), SpellCheckObjectStep, nullptr, false, &checked);
  EXPECT_EQ(checked, 0) << "nothing is being entered";
  Click(int16_t(sx + kSecond.left + 20), int16_t(sy + (kSecond.top + kSecond.bottom) / 2));
  for (char c : std::string("All is well")) Key(uint8_t(c), 0);
  // Runs only where no spelling library is present yet; the object below brings one for the rest
  // of the test.
  if (!IsSpellingAvailable()) {
    Walk(Named("second"), SpellCheckObjectStep, nullptr, false, &checked);
    EXPECT_EQ(checked, 0) << "no spelling library";
  }
  SpellingInTempFolder spelling;
  ASSERT_TRUE(spelling.loaded);
  Walk(Named("first"), SpellCheckObjectStep, nullptr, false, &checked);
  EXPECT_EQ(checked, 0) << "the first area is not being entered";
  Walk(Named("@"), SpellCheckObjectStep, nullptr, false, &checked);
  EXPECT_EQ(checked, 1);
  // The entered text is read from the control itself, since entry is still going on.
  auto* control = dynamic_cast<VFormObject_Control*>(second);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->EnteredText(), "All is well");
}

// Palette codes become colours: the 8-colour table's black and white are exchanged for the
// background, so index 0 there is white; "no colour" indexes give none.
TEST_F(ObjectCommandStepsTest, PaletteIndexesBecomeTheObjectsColours) {
  int32_t fore = 0, back = 0;
  PaletteIndexToRGB(2, 0, &fore, &back);
  EXPECT_EQ(back, 0xFFFFFF) << "background index 0 is white";
  PaletteIndexToRGB(0, 1, &fore, &back);
  EXPECT_EQ(fore, 0x000000) << "foreground index 0 is black";
  EXPECT_EQ(back, 0x000000) << "background index 1 is black";
  // Both results are negative, so neither can be mistaken for a colour between 0 and 0xFFFFFF.
  PaletteIndexToRGB(1000, 1001, &fore, &back);
  EXPECT_EQ(fore, -1);
  EXPECT_EQ(back, -2);
  // The same conversion is now checked through the command table, down to the colours stored in
  // the object's record.
  const FormCommandServices table = FormObjectCommandTable();
  FormObjectChange colours;
  colours.kind = kChangeColors;
  colours.values[0] = 2;  // code 2: red on the background's index 0
  colours.values[1] = 0;
  ASSERT_EQ(table.change(&context, Named("first"), colours), 1);
  const RuntimeObjectRecord& r = *first->GetRecord();
  COLORREF red;
  ASSERT_TRUE(ColorNumberToRGB(2, &red));
  // A COLORREF holds red in its low byte while the record holds it in the high one, so the bytes
  // are put in the other order: 0x0000FF as a COLORREF is 0xFF0000 in the record.
  EXPECT_EQ(r.foreRGB, (int32_t(GetRValue(red)) << 16) | (int32_t(GetGValue(red)) << 8) | GetBValue(red));
  EXPECT_EQ(r.backRGB, 0xFFFFFF) << "drawn white, not black";
}

}  // namespace
