/*
 * Loads the framework's colour icons by number, then draws a state icon and a title into small
 * ports and compares the bounds and colours of the inked pixels with the expected layout.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/graphics/StateIcons.h"
#include "toolbox/graphics/tests/WorldPort.h"

namespace {

TEST(AIcon, ReadsTheFrameworksColourIconsByNumber) {
  for (int16_t number = 130; number <= 137; ++number) {
    AIcon icon(number, 0);
    ASSERT_NE(icon.GetData(), nullptr) << number;
    TbColorIconLayout layout;
    ASSERT_TRUE(TbReadColorIconLayout(*icon.GetData(), TbGetHandleSize(icon.GetData()), &layout)) << number;
    EXPECT_EQ(layout.width(), 12) << number;
    EXPECT_EQ(layout.height(), 12) << number;
  }
  // A number without an icon gives null data, so callers have to test GetData() before using it.
  AIcon missing(129, 0);
  EXPECT_EQ(missing.GetData(), nullptr);
}

TEST(StateIcons, TheOnIconIsCentredOnATwelvePixelLineAtTheLeft) {
  WorldPort world(60, 20);
  // The icon covers columns 5 to 16 and rows 4 to 15. White does not count as ink, so the
  // exclusive right and bottom bounds come out one less, at 16 and 15.
  DrawStateIcon(1, false, TbRect{0, 5, 20, 60}, false, true);
  TbRect inked = world.Inked();
  EXPECT_EQ(inked.left, 5);
  EXPECT_EQ(inked.top, 4) << "(20 - 12) / 2\n" << world.Picture();
  EXPECT_EQ(inked.right, 16) << "its lit right edge (column 16) is white";
  EXPECT_EQ(inked.bottom, 15) << "and so is its bottom edge (row 15)";
  EXPECT_EQ(world.At(5, 4), 0x808080u) << "the shadow of the sunken frame";
  EXPECT_EQ(world.At(6, 5), 0x404040u) << "and its dark inner edge";
  EXPECT_EQ(world.At(7, 10), 0x000000u) << "its check mark";
}

TEST(StateIcons, AFocusedTitleIsFramedInGreyAroundItsLine) {
  const unsigned char title[] = {4, 'N', 'a', 'm', 'e'};
  // The two drawings differ only in the last argument, so any growth of the inked bounds comes
  // from the focus frame.
  WorldPort plain(120, 30);
  DrawIconTitle(TbRect{0, 0, 30, 120}, title, 0, false, true, false, false);
  TbRect text = plain.Inked();
  WorldPort focused(120, 30);
  DrawIconTitle(TbRect{0, 0, 30, 120}, title, 0, false, true, false, true);
  TbRect framed = focused.Inked();
  EXPECT_LT(framed.top, text.top) << focused.Picture();
  EXPECT_GT(framed.right, text.right);
  TbFontInfo info;
  TbGetFontInfo(&info);
  int line = info.ascent + info.descent + info.leading;
  // The line is centred and the frame lies 2 pixels outside it: a 12-pixel line would start at 9
  // and be framed from 7 to 23.
  int top = (30 - line) / 2;
  EXPECT_EQ(framed.top, top - 2);
  EXPECT_EQ(framed.bottom, top + line + 2);
  EXPECT_EQ(framed.right, 16 + TbStringWidth(title) + 2);
}

}  // namespace
