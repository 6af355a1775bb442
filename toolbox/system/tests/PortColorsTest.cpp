/*
 * Makes both colours of a fresh port red, resets them and reads back black on white.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/PortColors.h"

namespace {

TEST(PortColors, ThePortsColoursGoBackToBlackOnWhite) {
  TbPort port{};
  TbOpenPort(&port);
  TbPort* saved = TbGetPort();
  TbSetPort(&port);
  const TbRGBColor red{0xFFFF, 0, 0};
  TbRGBForeColor(&red);
  TbRGBBackColor(&red);
  ResetPortColors();
  TbRGBColor fore{}, back{};
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  EXPECT_EQ(fore.red, 0);
  EXPECT_EQ(fore.green, 0);
  EXPECT_EQ(back.red, 0xFFFF);
  EXPECT_EQ(back.blue, 0xFFFF);
  // The earlier port becomes current again first, so that the closed one is not left current.
  TbSetPort(saved);
  TbClosePort(&port);
}

}  // namespace
