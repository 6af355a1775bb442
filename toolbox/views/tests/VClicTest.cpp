/*
 * Checks how a click object takes its place, keys and button from the current input state, and how
 * clicks in a row are counted. Counting is a separate step: a click built from the current state
 * holds 0 until CountClicks asks the global system object, which compares it with the clicks
 * before.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/tests/InputFixture.h"

namespace {

class VClicTest : public InputFixture {};

TEST_F(VClicTest, AClickOfTheCurrentStateRecordsTheMouseAndTheKeys) {
  DisplayInjectMouseDown({.v = 40, .h = 30}, kTbShiftKey | kTbControlKey);
  VClic click;
  EXPECT_EQ(click.GetX(), 30);
  EXPECT_EQ(click.GetY(), 40);
  EXPECT_EQ(click.GetWhereX(), 30);
  EXPECT_FALSE(click.IsUp()) << "the button is down";
  EXPECT_FALSE(click.IsRight());
  EXPECT_TRUE(click.IsShift());
  EXPECT_TRUE(click.IsCtrl());
  EXPECT_FALSE(click.IsAlt());
  EXPECT_EQ(click.GetClickCount(), 0) << "not counted yet";
  // Offset shifts the routed point, while GetWhereX still gives the original 30.
  click.Offset(-10, -10);
  EXPECT_EQ(click.GetWhereX(), 30) << "routing moves the point, not where it was made";

  DisplayInjectMouseUp({.v = 40, .h = 30});
  VClic released;
  EXPECT_TRUE(released.IsUp());
  EXPECT_EQ(released.CountClicks(), 0) << "made while no button was down";
}

TEST_F(VClicTest, CountingFillsTheCountFromTheSystemsCounter) {
  const uint32_t t = 5000;
  VClic first(100, 100, t, false, false, false, false, false, 0, 0);
  EXPECT_EQ(first.CountClicks(), 1);
  EXPECT_FALSE(first.IsMultiClick());
  // One pixel off on both axes and 10 later, the click still belongs to the first and raises the
  // count.
  VClic second(101, 99, t + 10, false, false, false, false, false, 0, 0);
  EXPECT_EQ(second.CountClicks(), 2);
  EXPECT_TRUE(second.IsMultiClick());
  EXPECT_FALSE(second.IsTripleClick());
  VClic third(101, 99, t + 20, false, false, false, false, false, 0, 0);
  EXPECT_EQ(third.CountClicks(), 3);
  EXPECT_TRUE(third.IsTripleClick());
  EXPECT_FALSE(third.IsQuadrupleClick());
  // Comes last, because the counts above depend on this object.
  gVSystem = nullptr;
  VClic uncounted(101, 99, t + 30, false, false, false, false, false, 0, 0);
  EXPECT_EQ(uncounted.CountClicks(), 0) << "without a system object nothing counts";
}

}  // namespace
