// Selector 305 shows the program's help-tip window for the rectangle a caller gives in its port, with
// the long text of the toolbox or the short one of a plug-in; 256 and 257 read and set whether tips show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/HelpTip.h"

namespace {

// Opens a window at left 200, top 100 and makes its port current, since a tip's rectangle and
// point are given in the caller's port while the tip itself is placed on the screen. One test goes
// through VEngine with a long text, the other dispatches the negative selectors with a short text
// in the block. The tip and the switch for tips are shared state, so a tip is disposed of before
// and after a test and the switch is turned on again.
class HelpTipSelector : public ::testing::Test {
 protected:
  void SetUp() override {
    DisposeHelpTip();
    // The order is top, left, bottom, right.
    const TbRect bounds{100, 200, 300, 500};
    static const unsigned char kTitle[1] = {0};
    window = TbNewCWindow(nullptr, &bounds, kTitle, true, 0, kTbInFrontOfAll, false, 0);
    ASSERT_NE(window, nullptr);
    saved = TbGetPort();
    TbSetPort(&window->port);
  }
  void TearDown() override {
    DisposeHelpTip();
    // The old port comes back before the window is disposed of, so the current port does not point
    // into a window that is gone.
    TbSetPort(saved);
    TbDisposeWindow(window);
  }
  static std::string TipText() {
    const HelpTipState& s = CurrentHelpTipState();
    return std::string(reinterpret_cast<const char*>(s.text + 1), s.text[0]);
  }
  static TbRect TipRect() {
    TbRect r{};
    TbGetWindowContentRect(CurrentHelpTipState().window, &r);
    return r;
  }
  TbWindowPtr window = nullptr;
  TbPort* saved = nullptr;
};

TEST_F(HelpTipSelector, TheToolboxsTipShowsAtItsPointInTheCallersPort) {
  VStr<255> text;
  text.FromCString("Adds a row", kCharSetAnsi);
  // Also top, left, bottom, right, while the point below gives its horizontal part first. With the
  // window's corner added, the tip lands at left 230, top 125, and the area kept with it runs from
  // left 220 to bottom 140.
  const int16_t rect[4] = {10, 20, 40, 120};
  const VPoint where(30, 25);
  VEngine::ShowTip(text, rect, &where);
  ASSERT_TRUE(HelpTipShown());
  EXPECT_EQ(TipText(), "Adds a row");
  EXPECT_EQ(TipRect().left, 200 + 30);
  EXPECT_EQ(TipRect().top, 100 + 25);
  EXPECT_EQ(CurrentHelpTipState().area.left, 200 + 20);
  EXPECT_EQ(CurrentHelpTipState().area.bottom, 100 + 40);
}

TEST_F(HelpTipSelector, APluginsShortTextAndTheTipsSwitch) {
  int16_t rect[4] = {0, 0, 50, 50};
  EngineBlock block;
  // The block holds only the rectangle's address, and it is dispatched again further down, so the
  // rectangle must live as long as the test.
  block.first = reinterpret_cast<intptr_t>(rect);
  const char* shortText = "From a plug-in";
  block.secondText[0] = uint8_t(std::strlen(shortText));
  std::memcpy(block.secondText + 1, shortText, std::strlen(shortText));
  DispatchEngineCallBack(-305, &block);
  ASSERT_TRUE(HelpTipShown());
  EXPECT_EQ(TipText(), "From a plug-in");

  EngineBlock off;
  off.first = 0;
  DispatchEngineCallBack(-257, &off);
  EXPECT_FALSE(HelpTipShown()) << "switching tips off leaves the tip up";
  EngineBlock read;
  DispatchEngineCallBack(-256, &read);
  EXPECT_EQ(read.first, 0);
  // This block showed a tip a moment ago, so only the switch can keep it from showing now.
  DispatchEngineCallBack(-305, &block);
  EXPECT_FALSE(HelpTipShown()) << "a tip showed while tips are off";
  EngineBlock on;
  on.first = 1;
  DispatchEngineCallBack(-257, &on);
  DispatchEngineCallBack(-256, &read);
  EXPECT_EQ(read.first, 1);

  // Tips are on again here, so only the missing rectangle can hold this one back.
  EngineBlock noRect;
  DispatchEngineCallBack(-305, &noRect);
  EXPECT_FALSE(HelpTipShown()) << "a tip without a rectangle";
}

}  // namespace
