#include <gtest/gtest.h>

#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/tests/PainterFixture.h"

namespace {

// The check box icon "on" of the program's resources: its frame is ink of its one-bit image, its
// inside (but the mark) is not.
TEST(PainterIcons, DisabledAndEmbossedIconsTakeTheLooksColour21) {
  VIcon icon = VIcon::VIconFromResource(nullptr, 131);
  ASSERT_NE(icon.GetData(), nullptr);
  struct Case { int16_t state; COLORREF frame, inside, relief; };
  Canvas probe(1, 1);
  probe.painter.SetLook(4);
  COLORREF shape = probe.painter.GetLookColor(21);
  ASSERT_NE(shape, kBlack);
  ASSERT_NE(shape, kWhite);
  // On black: the frame's pixel, a pixel inside the frame, and one right of the icon.
  const Case kCases[] = {{1, shape, kBlack, kBlack}, {2, shape, kWhite, kWhite}};
  for (const Case& c : kCases) {
    Canvas canvas(16, 16);
    canvas.painter.SetLook(4);
    canvas.painter.SetBackRGB(kBlack);
    canvas.painter.EraseRectCoords(0, 0, 16, 16);
    ASSERT_EQ(canvas.painter.DrawIcon(icon, c.state), 1);
    EXPECT_EQ(canvas.At(0, 0), c.frame) << "state " << c.state;
    EXPECT_EQ(canvas.At(1, 1), c.inside) << "state " << c.state << ": the relief lands one pixel down and right";
    EXPECT_EQ(canvas.At(12, 5), c.relief) << "state " << c.state;
  }
}

}  // namespace
