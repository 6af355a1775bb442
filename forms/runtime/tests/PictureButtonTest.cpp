// Picture buttons and picture menus over a picture of four coloured cells held in a variable, in a
// form window on the headless screen: the settings read from the format, the cell geometry, the
// cell drawn for each value and state, the steps of a click and the choice in the opened menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_PictureButton.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/VQ9Variables.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

TEST(VPictureButtonInfoBlock, TheFormatGivesTheGridThePictureAndTheOptions) {
  const VPictureButtonInfoBlock two("3;2", false);
  EXPECT_EQ(two.columns, 3);
  EXPECT_EQ(two.rows, 2);
  EXPECT_EQ(two.pictureName, "");
  const VPictureButtonInfoBlock button("2;1;:300;34;-5", false);
  EXPECT_EQ(button.pictureName, ":300");
  EXPECT_EQ(button.options, 34u);
  EXPECT_EQ(button.animationTicks, 0) << "negative ticks read as 0";
  const VPictureButtonInfoBlock menu("4;4;?12;3;5;128", true);
  EXPECT_EQ(menu.horizontalMargin, 3);
  EXPECT_EQ(menu.verticalMargin, 5);
  EXPECT_EQ(menu.options, 128u);
  const VPictureButtonInfoBlock named("1;2;" + std::string(40, 'p'), false);
  EXPECT_EQ(named.pictureName.size(), 31u);
  EXPECT_EQ(VPictureButtonInfoBlock("1;1;\xD7pict", false).pictureName, "<>pict");
}

TEST(PictureCellGeometry, CellsShareTheWidthTheLaterOnesTakingWhatIsLeft) {
  const TbRect picture{0, 0, 10, 10};
  struct Case {
    int32_t cell;
    TbRect rect;
  } const cases[] = {{1, {0, 0, 5, 3}}, {2, {0, 3, 5, 6}}, {3, {0, 6, 5, 10}}, {6, {5, 6, 10, 10}}};
  for (const Case& c : cases) {
    TbRect r{};
    ASSERT_TRUE(PictureCellRect(c.cell, picture, 3, 2, &r)) << c.cell;
    EXPECT_EQ(r.top, c.rect.top) << c.cell;
    EXPECT_EQ(r.left, c.rect.left) << c.cell;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.cell;
    EXPECT_EQ(r.right, c.rect.right) << c.cell;
  }
  TbRect r{};
  EXPECT_FALSE(PictureCellRect(7, picture, 3, 2, &r));
  EXPECT_FALSE(PictureCellRect(0, picture, 3, 2, &r));
  EXPECT_EQ(PictureCellAtPoint(picture, 3, 2, -1, TbPoint{2, 2}), 1);
  EXPECT_EQ(PictureCellAtPoint(picture, 3, 2, -1, TbPoint{7, 7}), 6);
  EXPECT_EQ(PictureCellAtPoint(picture, 3, 2, -1, TbPoint{7, 3}), 4) << "a boundary belongs to the earlier cell";
  EXPECT_EQ(PictureCellAtPoint(picture, 3, 2, -1, TbPoint{7, 4}), 5);
  EXPECT_EQ(PictureCellAtPoint(picture, 3, 2, -1, TbPoint{12, 2}), -1);
}

const COLORREF kCellColors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};

class PictureButtonTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // 40 x 40: red, green / blue, black.
    LangValue picture = FourCellPicture(kCellColors);
    unsigned char p[32] = "\x05vPict";
    context.variables.SetVariableConverting(p, picture, true, true);
    DisposeValue(picture);
  }
  void Open(uint8_t kind, const std::string& format) {
    auto form = EmptyForm(1, 120, 120);
    form->pages[1].push_back(ActiveRecord(kind, ObjectRect{10, 10, 30, 30}, "vCell", "cells", format));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    SetCell(0);
    window = new VFormWindow(&task, &context, 40, 40, "Pictures");
    window->GetView()->GetScreenPosition(&sx, &sy);
    button = dynamic_cast<VFormObject_PictureMenuButtonBase*>(context.FindFormObjectByName("cells"));
    ASSERT_NE(button, nullptr);
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  void SetCell(int32_t n) {
    LangValue value;
    value.tag = kLangLong;
    value.longValue = n;
    unsigned char p[32] = "\x05vCell";
    context.variables.SetVariableConverting(p, value, true, true);
  }
  COLORREF Middle() {
    window->GetView()->Invalidate(kRedrawNow);
    return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), 20, 20);
  }
  void ClickForm(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_PictureMenuButtonBase* button = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(PictureButtonTest, AButtonShowsTheCellOfItsValueAndAClickStepsToTheNext) {
  Open(kActivePictureButton, "2;2;vPict");
  EXPECT_EQ(Middle(), kCellColors[0]) << "value 0: the first cell";
  struct Step {
    int32_t value;
    COLORREF color;
  } const steps[] = {{1, kCellColors[1]}, {2, kCellColors[2]}, {3, kCellColors[3]}, {3, kCellColors[3]}};
  for (const Step& s : steps) {
    ClickForm(20, 20);
    EXPECT_EQ(button->GetLongValue(), s.value);
    EXPECT_EQ(Middle(), s.color) << "value " << s.value;
  }
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 3) << "the last click changed nothing";
}

TEST_F(PictureButtonTest, OptionsWrapReturnAndKeepTheLastCellForTheDisabledLook) {
  Open(kActivePictureButton, "2;2;vPict;2");
  SetCell(3);
  ClickForm(20, 20);
  EXPECT_EQ(button->GetLongValue(), 0) << "wrapped";
  button->GetRecord()->format = "2;2;vPict;32";
  button->FormatChanged();
  ClickForm(20, 20);
  EXPECT_EQ(button->GetLongValue(), 0) << "back to the first cell after the change";
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 2);
  button->GetRecord()->format = "2;2;vPict;128";
  button->FormatChanged();
  EXPECT_EQ(button->SwitchableCells(), 3);
  button->SetDisabledByCode(true);
  EXPECT_EQ(Middle(), kCellColors[3]) << "the disabled cell, undimmed";
}

TEST_F(PictureButtonTest, AMenuOpensThePictureAndAClickOnACellChoosesIt) {
  Open(kActivePictureMenu, "2;2;vPict;0;0");
  SetCell(1);
  EXPECT_EQ(Middle(), kCellColors[0]) << "value 1: the first cell";
  ClickForm(20, 20);
  ASSERT_TRUE(button->IsMenuOpen());
  const TbRect menu = button->MenuPictureRect();
  Middle();
  EXPECT_EQ(GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), menu.left + 30, menu.top + 30), kCellColors[3])
      << "the whole picture is drawn under the object";
  ClickForm(int16_t(menu.top + 30), int16_t(menu.left + 30));
  EXPECT_FALSE(button->IsMenuOpen());
  EXPECT_EQ(button->GetLongValue(), 4);
  EXPECT_EQ(Middle(), kCellColors[3]);
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 1);
}

TEST_F(PictureButtonTest, WithoutAPictureTheObjectIsAGreyFrameAndTakesNoClick) {
  Open(kActivePictureButton, "2;2");
  EXPECT_EQ(GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), 10, 20), RGB(255, 255, 255));
  Middle();
  EXPECT_EQ(GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), 10, 20), RGB(128, 128, 128));
  ClickForm(20, 20);
  EXPECT_EQ(button->GetLongValue(), 0);
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 0);
}

}  // namespace

namespace {

// A roll-over button shows its last cell while the mouse is over it, found by the window's idle
// passes; the cells it steps through are one fewer.
TEST_F(PictureButtonTest, ARollOverButtonShowsItsLastCellWhileTheMouseIsOverIt) {
  Open(kActivePictureButton, "2;2;vPict;16");
  EXPECT_EQ(button->SwitchableCells(), 3);
  auto moveTo = [&](int16_t v, int16_t h) {
    DisplayMoveMouse({.v = int16_t(sy + v), .h = int16_t(sx + h)});
    TbEventRecord idle{};
    DeliverTaskEvent(&task, idle);
  };
  moveTo(60, 60);
  EXPECT_EQ(Middle(), kCellColors[0]);
  moveTo(20, 20);
  EXPECT_TRUE(button->IsMouseInside());
  EXPECT_EQ(Middle(), kCellColors[3]) << "the roll-over cell";
  moveTo(60, 60);
  EXPECT_FALSE(button->IsMouseInside());
  EXPECT_EQ(Middle(), kCellColors[0]) << "its own cell again";
  // Without the option the mouse changes nothing.
  button->GetRecord()->format = "2;2;vPict";
  button->FormatChanged();
  moveTo(20, 20);
  EXPECT_EQ(Middle(), kCellColors[0]);
}

// An animated button steps through its cells in the window's idle passes as its ticks pass,
// wrapping over all but the roll-over cell, each drawn in its colour; it stands still while the
// mouse is over it or it is disabled, and a click raises the click event without stepping it.
TEST_F(PictureButtonTest, AnAnimatedButtonStepsByItselfOnceItsTicksHavePassed) {
  Open(kActivePictureButton, "2;2;vPict;16;5");
  auto idleAfter = [&](uint32_t ticks, int16_t v = 90, int16_t h = 90) {
    HostClockAdvance((uint64_t(ticks) * 1000000000ull + 59) / 60);  // whole ticks, never one short
    DisplayMoveMouse({.v = int16_t(sy + v), .h = int16_t(sx + h)});
    TbEventRecord idle{};
    DeliverTaskEvent(&task, idle);
  };
  idleAfter(0);  // the first pass starts the count
  const struct {
    uint32_t ticks;
    int32_t value;
  } steps[] = {{5, 0}, {1, 1}, {3, 1}, {3, 2}, {6, 0}, {7, 1}};
  for (const auto& step : steps) {
    idleAfter(step.ticks);
    EXPECT_EQ(button->GetLongValue(), step.value) << "after " << step.ticks << " more ticks";
    EXPECT_EQ(Middle(), kCellColors[step.value]);
  }
  idleAfter(0, 20, 20);
  idleAfter(10, 20, 20);
  EXPECT_TRUE(button->IsMouseInside());
  EXPECT_EQ(button->GetLongValue(), 1) << "held while the mouse is over it";
  ClickForm(20, 20);
  EXPECT_EQ(button->GetLongValue(), 1) << "a click does not step it";
  EXPECT_EQ(int32_t(context.entry.clicks.size()), 1);
  button->SetDisabledByCode(true);
  idleAfter(10);
  EXPECT_EQ(button->GetLongValue(), 1) << "held while disabled";
  button->SetDisabledByCode(false);
  // The ticks' difference survives their wrap.
  EXPECT_TRUE(button->AnimationStep(0xFFFFFFF0u));
  EXPECT_FALSE(button->AnimationStep(0xFFFFFFF4u));
  EXPECT_TRUE(button->AnimationStep(2));
  // Without ticks it never moves by itself.
  button->GetRecord()->format = "2;2;vPict;16";
  button->FormatChanged();
  const int32_t before = button->GetLongValue();
  idleAfter(1000);
  EXPECT_EQ(button->GetLongValue(), before);
}

}  // namespace

namespace {

// The cell is drawn from the bitmap the object keeps; a new picture in the variable is played again.
TEST_F(PictureButtonTest, TheKeptBitmapFollowsThePictureItWasMadeFrom) {
  Open(kActivePictureButton, "2;2;vPict");
  EXPECT_EQ(Middle(), kCellColors[0]);
  EXPECT_EQ(Middle(), kCellColors[0]) << "drawn again from the kept bitmap";
  const COLORREF other[4] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), RGB(128, 128, 128)};
  LangValue picture = FourCellPicture(other);
  unsigned char p[32] = "\x05vPict";
  context.variables.SetVariableConverting(p, picture, true, true);
  DisposeValue(picture);
  EXPECT_EQ(Middle(), other[0]) << "the new picture's first cell";
  SetCell(2);
  EXPECT_EQ(Middle(), other[2]);
}

}  // namespace
