/*
 * Calls the toolbox drawing helpers and checks what they leave behind, in pixels where they draw
 * and in port colours, rectangles or plain values elsewhere. A drawing test first builds a
 * WorldPort, which makes itself the current port and erases itself white; the helper then draws
 * there and At, Inked or Picture reads the result. The WorldPort must therefore exist before
 * colours are set or the pen is moved. Its destructor puts back the port it found, so nested ones
 * have to end in reverse order. Settings that outlive a test, such as the colour flag and the
 * print port, are put back by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "tests/ColorIconBuilder.h"
#include "toolbox/graphics/ColorIconPlotting.h"
#include "toolbox/graphics/PrintPortState.h"
#include "toolbox/graphics/StPortSetter.h"
#include "toolbox/graphics/StateIcons.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/ToolboxPortGeometry.h"
#include "toolbox/graphics/ToolboxText.h"
#include "toolbox/graphics/tests/WorldPort.h"

namespace {

bool Same(const TbRGBColor& a, const TbRGBColor& b) { return SameRGB(a, b); }

TEST(PortGuards, NestedPortSettersPutTheOutermostPortBack) {
  WorldPort outer(4, 4);
  WorldPort first(4, 4);
  WorldPort second(4, 4);
  // Building a WorldPort makes it current, so second is the current port at this point; outer has
  // to be set for the setters to find it as the outermost.
  TbSetPort(outer.port());
  {
    StPortSetter a(first.port());
    EXPECT_EQ(TbGetPort(), first.port());
    EXPECT_NE(a.GetPortDC(), nullptr) << "the context of the port made current";
    {
      StPortSetter b(second.port());
      EXPECT_EQ(TbGetPort(), second.port());
    }
    EXPECT_EQ(TbGetPort(), first.port());
  }
  EXPECT_EQ(TbGetPort(), outer.port());
}

TEST(PortGuards, AnRGBSaverPutsBothColoursBackComponentForComponent) {
  WorldPort world(4, 4);
  // The two bytes of each component differ, so a saver that kept only eight bits would show:
  // 0x1234 would come back as 0x1212.
  TbRGBColor fore{0x1234, 0x5678, 0x9ABC}, back{0xFEDC, 0xBA98, 0x7654};
  TbRGBForeColor(&fore);
  TbRGBBackColor(&back);
  {
    RGBSaver saver;
    TbForeColor(kTbRedColor);
    TbBackColor(kTbBlueColor);
  }
  TbRGBColor f, b;
  TbGetForeColor(&f);
  TbGetBackColor(&b);
  EXPECT_TRUE(Same(f, fore)) << f.red << " " << f.green << " " << f.blue;
  EXPECT_TRUE(Same(b, back)) << b.red << " " << b.green << " " << b.blue;
}

TEST(ToolboxColors, WindowsColoursBecomeSixteenBitComponents) {
  struct Case { COLORREF color; TbRGBColor expected; };
  // A COLORREF holds red in its low byte, and each byte is doubled into 16 bits: 0x0080FF gives
  // red 0xFF as 0xFFFF, green 0x80 as 0x8080 and blue 0. The three different bytes of 0x010203
  // reveal red and blue exchanged.
  const Case kCases[] = {{0x0080FF, {0xFFFF, 0x8080, 0x0000}}, {0x000000, {0, 0, 0}}, {0xFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF}},
                         {0x010203, {0x0303, 0x0202, 0x0101}}};
  for (const Case& c : kCases) {
    TbRGBColor rgb;
    ColorRefToRGB(c.color, &rgb);
    EXPECT_TRUE(Same(rgb, c.expected)) << std::hex << c.color << ": " << rgb.red << " " << rgb.green << " " << rgb.blue;
  }
  const COLORREF kBevels[] = {0x000000, 0x404040, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(GetBevelColor(i), kBevels[i]) << "bevel " << i;
}

TEST(ToolboxColors, TheResetPairActsOnlyWithTheProgramsColourFlag) {
  WorldPort world(4, 4);
  TbRGBColor red{0xFFFF, 0, 0};
  TbRGBForeColor(&red);
  // The flag outlives the test, so its value is kept here and put back at the end; the checks
  // between are EXPECTs, which do not leave the test early.
  bool flag = GetPortColorsFlag();
  SavedPortColors saved;
  SetPortColorsFlag(false);
  SaveAndResetPortColors(&saved);
  TbRGBColor f;
  TbGetForeColor(&f);
  EXPECT_TRUE(Same(f, red)) << "without the flag nothing changes";
  SetPortColorsFlag(true);
  SaveAndResetPortColors(&saved);
  TbGetForeColor(&f);
  EXPECT_TRUE(Same(f, kRGBBlack));
  RestoreResetPortColors(saved);
  TbGetForeColor(&f);
  EXPECT_TRUE(Same(f, red));
  SetPortColorsFlag(flag);
}

// Widths of the port's font measured, so that the cases hold whatever the installed font.
TEST(ToolboxText, TruncationKeepsWhatFitsWithAnEllipsis) {
  const char* text = "Truncated titles";
  const int16_t length = int16_t(std::strlen(text));
  std::string whole;
  int16_t wholeWidth = 0, dots = 0;
  {
    WorldPort canvas(300, 30);
    const unsigned char ellipsis[] = {3, '.', '.', '.'};
    // Text is measured in the current port's font, so this needs the canvas; the case canvases
    // below have the same size, which lets their pictures be compared as strings.
    wholeWidth = TbTextWidth(text, 0, length);
    dots = TbStringWidth(ellipsis);
    TbMoveTo(0, 20);
    TbDrawText(text, 0, length);
    whole = canvas.Picture();
  }
  enum Outcome { kWhole, kCut, kNothing };
  struct Case { const char* what; int16_t maxWidth; Outcome outcome; };
  // The text must be narrower than the maximum to stay whole, so a maximum equal to its width
  // already cuts it. The widths one pixel above and exactly at the measured width pin down that
  // limit.
  const Case kCases[] = {
      {"narrower than the maximum: whole", int16_t(wholeWidth + 1), kWhole},
      {"exactly as wide as the maximum: cut", wholeWidth, kCut},
      {"a maximum below the ellipsis: nothing", int16_t(dots - 1), kNothing},
      {"a maximum of 0: nothing", 0, kNothing},
  };
  for (const Case& c : kCases) {
    WorldPort canvas(300, 30);
    TbMoveTo(0, 20);
    DrawTruncatedText(text, length, c.maxWidth);
    std::string drawn = canvas.Picture();
    if (c.outcome == kWhole) {
      EXPECT_EQ(drawn, whole) << c.what;
    } else if (c.outcome == kCut) {
      EXPECT_NE(drawn, whole) << c.what;
      EXPECT_GT(canvas.Inked().right, 0) << c.what;
      // Drawing starts at x = 0 and Inked's right edge lies outside the ink, so it can be compared
      // with the maximum width directly.
      EXPECT_LE(canvas.Inked().right, c.maxWidth) << c.what << "\n" << drawn;
    } else {
      EXPECT_EQ(canvas.Inked().right, 0) << c.what << "\n" << drawn;
    }
  }
  const unsigned char returns[] = {5, 'a', 13, 'b', 13, 13};
  EXPECT_EQ(CountReturns(returns), 3);
}

TEST(ToolboxPortGeometry, TheClipIsTheRectangleInsideTheRegion) {
  WorldPort world(40, 40);
  TbRegion* region = TbNewRgn();
  TbSetRectRgn(region, 0, 0, 20, 20);
  ClipToRectInRegion(region, TbRect{10, 10, 30, 30});
  TbRect all{0, 0, 40, 40};
  // Erasing paints with the background colour, so black over the whole port inks exactly the
  // pixels that the clip lets through: 10 to 20 both ways, where the region and the rectangle
  // overlap.
  TbBackColor(kTbBlackColor);
  TbEraseRect(&all);
  TbRect inked = world.Inked();
  EXPECT_EQ(inked.left, 10);
  EXPECT_EQ(inked.top, 10);
  EXPECT_EQ(inked.right, 20);
  EXPECT_EQ(inked.bottom, 20);
  TbDisposeRgn(region);
}

TEST(ToolboxPortGeometry, AWindowsPortRectangleIsGivenOnTheScreen) {
  WorldPort current(4, 4);
  // The order is top, left, bottom, right in screen coordinates, so the same four numbers must
  // come back from the window's port.
  TbRect content{80, 100, 120, 160};
  TbWindowPtr window = TbNewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>("\x01W"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  TbRect global{};
  GetPortGlobalRect(window, &global);
  EXPECT_EQ(global.top, 80);
  EXPECT_EQ(global.left, 100);
  EXPECT_EQ(global.bottom, 120);
  EXPECT_EQ(global.right, 160);
  EXPECT_EQ(TbGetPort(), current.port()) << "the port in use is put back";
  TbDisposeWindow(window);
}

// A 4 x 3 icon: red pixels, blue at its top-left; its last column outside the mask.
ColorIconBuilder RedIcon() {
  ColorIconBuilder icon(4, 3);
  // Colours are numbered as they are added: 0 white, 1 red, 2 blue. Fill(1) therefore makes all
  // pixels red before one turns blue.
  icon.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Color(0, 0, 0xFFFF).Fill(1).Pixel(0, 0, 2);
  for (int y = 0; y < 3; ++y) icon.Mask(3, y, false);
  return icon;
}

TEST(ColorIconPlotting, AnIconIsDrawnAtItsNaturalSizeThroughItsMask) {
  WorldPort world(10, 10);
  TbHandle icon = RedIcon().NewHandle();
  // The rectangle starts at top 2, left 1, so the 4 x 3 icon covers columns 1 to 4 and rows 2 to
  // 4. Its blue corner lands at (1, 2), its masked column at x = 4, and row 5 stays white although
  // the rectangle reaches further.
  PlotColorIcon(TbRect{2, 1, 9, 9}, icon);  // only the top-left corner counts
  EXPECT_EQ(world.At(1, 2), 0x0000FFu);
  EXPECT_EQ(world.At(3, 4), 0xFF0000u);
  EXPECT_EQ(world.At(4, 2), 0xFFFFFFu) << "outside the mask";
  EXPECT_EQ(world.At(3, 5), 0xFFFFFFu) << "below the natural size";
  TbDisposeHandle(icon);
}

TEST(ColorIconPlotting, DimmedIconsAreLightenedOrDarkenedAndTheirTableIsPutBack) {
  TbHandle icon = RedIcon().NewHandle();
  // Dimming works through the icon's own colour table, so the handle's bytes are copied first and
  // compared after both plots.
  std::vector<uint8_t> before(*icon, *icon + TbGetHandleSize(icon));
  {
    WorldPort world(10, 10);
    PlotDimmedColorIcon(TbRect{0, 0, 0, 0}, icon, true);
    EXPECT_EQ(world.At(1, 1), 0xFF7F7Fu) << "red halfway to white";
  }
  {
    WorldPort world(10, 10);
    PlotDimmedColorIcon(TbRect{0, 0, 0, 0}, icon, false);
    EXPECT_EQ(world.At(1, 1), 0x7F0000u) << "red keeps its dominant component, halved";
  }
  EXPECT_EQ(std::vector<uint8_t>(*icon, *icon + TbGetHandleSize(icon)), before);
  struct Case { TbRGBColor in, out; const char* what; };
  // With a dominant component, that one is halved and the others are quartered: 0xFFFF becomes
  // 0x7FFF and 0x2000 becomes 0x0800. Components only 0x100 apart count as grey and are halved
  // alike, 0x8100 to 0x4080.
  const Case kCases[] = {{{0x8000, 0x8100, 0x8000}, {0x4000, 0x4080, 0x4000}, "a near grey is only halved"},
                         {{0xFFFF, 0x2000, 0x2000}, {0x7FFF, 0x0800, 0x0800}, "red dominates"},
                         {{0x2000, 0xFFFF, 0x2000}, {0x0800, 0x7FFF, 0x0800}, "green dominates"},
                         {{0x2000, 0x2000, 0xFFFF}, {0x0800, 0x0800, 0x7FFF}, "blue dominates"}};
  for (const Case& c : kCases) {
    TbRGBColor d = DarkenedColor(c.in);
    EXPECT_TRUE(Same(d, c.out)) << c.what << ": " << std::hex << d.red << " " << d.green << " " << d.blue;
  }
  TbDisposeHandle(icon);
}

TEST(ColorIconPlotting, ADisabledIconIsDarkGreyWithAWhiteReliefOnLightGrey) {
  ColorIconBuilder builder(4, 4);
  builder.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0, 0, 0x4000).Fill(0);
  builder.Pixel(1, 1, 1);  // one dark pixel
  TbHandle icon = builder.NewHandle();
  WorldPort world(10, 10);
  PlotDisabledColorIcon(world.port(), TbRect{0, 0, 0, 0}, icon);
  EXPECT_EQ(world.At(1, 1), 0x404040u) << "the dark pixel in dark grey";
  EXPECT_EQ(world.At(2, 2), 0xFFFFFFu) << "its relief, one pixel down and right";
  EXPECT_EQ(world.At(3, 3), 0xC0C0C0u) << "the light grey ground";
  EXPECT_EQ(world.At(5, 5), 0xFFFFFFu) << "outside the icon";
  TbDisposeHandle(icon);
}

TEST(ColorIconPlotting, ThePrintPortGetsTheIconsOneBitImage) {
  ColorIconBuilder builder(4, 2);
  // The colour pixels are all red while the one-bit image has its first bit cleared, so black at
  // (1, 0) and white at (0, 0) can only come from the one-bit image.
  builder.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Fill(1).Image(0, 0, false);
  TbHandle icon = builder.NewHandle();
  WorldPort world(6, 6);
  SetFormPrintPort(world.port());
  PlotColorIcon(TbRect{0, 0, 0, 0}, icon);
  // The print port setting outlives the test and must not keep pointing to this world's port once
  // the world is disposed of.
  SetFormPrintPort(nullptr);
  EXPECT_EQ(world.At(1, 0), 0x000000u) << "ink of the image in black";
  EXPECT_EQ(world.At(0, 0), 0xFFFFFFu) << "the image's clear bit";
  TbDisposeHandle(icon);
}

TEST(StateIcons, TheStateGivesTheIconNumber) {
  struct Case { int16_t state; bool explicitState, dimmed, active; int16_t number; };
  // The expected numbers follow one sum: 130 plus the state, plus 2 when dimmed without an
  // explicit state, plus 4 when not active. The first case gives 130 + 1 + 2 + 4 = 137; in the
  // sixth the explicit state 2 gives 132 and dimming adds nothing.
  const Case kCases[] = {{1, false, true, false, 137}, {1, true, false, true, 131}, {0, false, false, true, 130},
                         {1, false, false, true, 131}, {0, false, true, true, 132}, {2, true, true, true, 132},
                         {0, true, false, false, 134}};
  for (const Case& c : kCases)
    EXPECT_EQ(StateIconNumber(c.state, c.explicitState, c.dimmed, c.active), c.number)
        << c.state << " explicit " << c.explicitState << " dimmed " << c.dimmed << " active " << c.active;
}

}  // namespace
