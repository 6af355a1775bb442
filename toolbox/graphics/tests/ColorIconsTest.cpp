/*
 * Colour icons are put into an in-memory resource file, looked up by number or name, drawn on
 * small canvases and checked pixel by pixel. Most tests start from the same 4 x 3 icon, so its
 * colours and its clear last column explain the expected pixels. The kind of system is a global
 * that decides whether an icon keeps its bitmaps; a scope object changes it and puts it back. The
 * last test skips the icon class and makes a bitmap straight from altered bytes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "tests/ColorIconBuilder.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/streams/VMemResFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VString.h"

namespace {

// A 4 x 3 icon: red, its top-left pixel blue, its last column outside the mask and the image
// (and white, as icons keep the pixels their mask leaves out).
ColorIconBuilder RedIcon() {
  ColorIconBuilder icon(4, 3);
  // Colours take places in the order they are added: 0 white, 1 red, 2 blue. The fill has to come
  // before the single pixel, or it would paint over the blue corner.
  icon.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Color(0, 0, 0xFFFF).Fill(1).Pixel(0, 0, 2);
  for (int y = 0; y < 3; ++y) icon.Mask(3, y, false).Image(3, y, false).Pixel(3, y, 0);
  return icon;
}

// A memory resource file holding the icon as number 500, named "Red".
class IconFile {
 public:
  explicit IconFile(const ColorIconBuilder& icon) : fBlock(TbNewHandle(0)), fFile(fBlock, true) {
    std::vector<uint8_t> bytes = icon.HostBytes();
    VStr<255> name;
    name.FromCString("Red", kCharSetMac);
    fFile.AddResourceData(kTbTypeColorIcon, 500, &name, bytes.data(), int32_t(bytes.size()));
  }
  ~IconFile() { TbDisposeHandle(fBlock); }
  VMemResFile& file() { return fFile; }

 private:
  // Declared before fFile because members are initialised in order of declaration and the file is
  // constructed on this block.
  TbHandle fBlock;
  VMemResFile fFile;
};

TEST(VIcon, AMissingIconHasNoDataNoSizeAndDrawsNothing) {
  IconFile icons(RedIcon());
  // The file holds number 500 only, so 501 is found neither there nor in the program's own
  // resources.
  VIcon byNumber = VIcon::VIconFromResource(&icons.file(), 501);
  EXPECT_EQ(byNumber.GetData(), nullptr);
  EXPECT_EQ(byNumber.GetWidth(), 0);
  EXPECT_EQ(byNumber.GetHeight(), 0);
  EXPECT_EQ(byNumber.GetResourceNumber(), 501) << "the number given is kept";
  // A failed search by name has no number to keep, so the answer is -1, unlike the failed search
  // by number above.
  VIcon byName = VIcon::VIconFromName(&icons.file(), "Blue");
  EXPECT_EQ(byName.GetResourceNumber(), -1);
  Canvas canvas(8, 8);
  // DrawIcon answers 0 when there is nothing to draw and 1 when an icon was drawn; all 8 x 8 = 64
  // pixels must still be white.
  EXPECT_EQ(canvas.painter.DrawIcon(byNumber, 0), 0);
  EXPECT_EQ(canvas.Count(kWhite), 64);
}

TEST(VIcon, IconsComeFromTheFileThenFromTheProgramsOwnResources) {
  IconFile icons(RedIcon());
  VStr<255> red;
  red.FromCString("Red", kCharSetMac);
  // The first byte is the length and no zero ends the string.
  const unsigned char pred[] = {3, 'R', 'e', 'd'};
  struct Case { const char* what; VIcon icon; int16_t number; int32_t width, height; };
  // The sizes tell the sources apart: 4 x 3 is the test's own icon, while 12 x 12 and 16 x 16 can
  // come only from the program's resources. A case with a file but number 131 shows that the
  // search goes on when the file lacks the icon.
  const Case kCases[] = {
      {"by number in the file", VIcon::VIconFromResource(&icons.file(), 500), 500, 4, 3},
      {"by name", VIcon::VIconFromName(&icons.file(), "Red"), 500, 4, 3},
      {"by length-prefixed name", VIcon::VIconFromPString(&icons.file(), pred), 500, 4, 3},
      {"by text", VIcon::VIconFromText(&icons.file(), red), 500, 4, 3},
      {"by number, not in the file", VIcon::VIconFromResource(&icons.file(), 131), 131, 12, 12},
      {"without a file", VIcon::VIconFromResource(nullptr, 130), 130, 12, 12},
      {"by name in the program's resources", VIcon::VIconFromName(nullptr, "GrowWin95"), 140, 16, 16},
  };
  for (const Case& c : kCases) {
    EXPECT_NE(c.icon.GetData(), nullptr) << c.what;
    EXPECT_EQ(c.icon.GetResourceNumber(), c.number) << c.what;
    EXPECT_EQ(c.icon.GetWidth(), c.width) << c.what;
    EXPECT_EQ(c.icon.GetHeight(), c.height) << c.what;
  }
}

// The NT family keeps an icon's bitmaps between drawings, the other systems make them each time.
class SystemKindScope {
 public:
  // The old kind is saved in the initialiser list, before the body overwrites it. Scopes may nest,
  // since they are destroyed in reverse order and each puts back what it found.
  explicit SystemKindScope(int32_t kind) : fSaved(SystemKind) { SystemKind = kind; }
  ~SystemKindScope() { SystemKind = fSaved; }

 private:
  int32_t fSaved;
};

TEST(VIcon, ACopyStartsAtTheCornerWithItsOwnDataAndNoBitmaps) {
  SystemKindScope nt(kOSWindowsXP);
  IconFile icons(RedIcon());
  VIcon icon = VIcon::VIconFromResource(&icons.file(), 500);
  // A position other than 0, 0 is needed here, or the copy's reset to the corner could not be told
  // from a copied position.
  icon.SetPosition(5, 6);
  Canvas canvas(12, 12);
  canvas.painter.DrawIcon(icon, 0);
  ASSERT_TRUE(icon.HasBitmaps()) << "kept after drawing on this system kind";
  VIcon copy(icon);
  EXPECT_EQ(copy.GetLeft(), 0);
  EXPECT_EQ(copy.GetTop(), 0);
  EXPECT_EQ(copy.GetWidth(), 4);
  // Different handles of equal size show that the data was duplicated and not shared.
  EXPECT_NE(copy.GetData(), icon.GetData());
  EXPECT_EQ(TbGetHandleSize(copy.GetData()), TbGetHandleSize(icon.GetData()));
  EXPECT_FALSE(copy.HasBitmaps());
  EXPECT_EQ(copy.GetResourceNumber(), 500);
  // Nested in the XP scope: at the end of the test this one puts XP back first, then the outer one
  // restores the kind from before the test.
  SystemKindScope other(kOSWindows95);
  canvas.painter.DrawIcon(copy, 0);
  EXPECT_FALSE(copy.HasBitmaps()) << "freed after every drawing outside the NT family";
}

// Without the platform looks the painter knows look colours 0 and 10 only, so the states that
// draw in colour 21 are tested with the looks (toolbox/looks).
TEST(VIcon, TheNormalAndWhiteStatesOfAnIcon) {
  IconFile icons(RedIcon());
  VIcon icon = VIcon::VIconFromResource(&icons.file(), 500);
  icon.SetPosition(2, 3);
  struct Case { int16_t state; COLORREF ground; COLORREF first, inside, outside, below; };
  // first: the icon's (0, 0); inside: its (1, 1); outside: its (3, 1), beyond mask and image;
  // below: under its last row.
  const Case kCases[] = {
      {0, kWhite, RGB(0, 0, 255), RGB(255, 0, 0), kWhite, kWhite},
      {3, kBlack, kWhite, kWhite, kBlack, kBlack},
  };
  for (const Case& c : kCases) {
    Canvas canvas(10, 10);
    // State 3 draws the masked pixels in white, which would not show on a white ground, so that
    // case starts from black.
    canvas.painter.SetBackRGB(c.ground);
    canvas.painter.EraseRectCoords(0, 0, 10, 10);
    EXPECT_EQ(canvas.painter.DrawIcon(icon, c.state), 1);
    // Canvas points are the icon's plus its position (2, 3): (0, 0) is at (2, 3), (1, 1) at (3,
    // 4), (3, 1) at (5, 4), and (3, 6) lies in row 3, one past the last.
    EXPECT_EQ(canvas.At(2, 3), c.first) << "state " << c.state;
    EXPECT_EQ(canvas.At(3, 4), c.inside) << "state " << c.state;
    EXPECT_EQ(canvas.At(5, 4), c.outside) << "state " << c.state;
    EXPECT_EQ(canvas.At(3, 6), c.below) << "state " << c.state;
  }
}

TEST(VIcon, TheSizeGripIsItsIconInTheCornerOfAWindow) {
  SystemKindScope xp(kOSWindowsXP);
  Canvas canvas(20, 20);
  canvas.painter.DrawSizeGrip(2, 2);
  EXPECT_EQ(canvas.At(2 + 13, 2 + 3), RGB(0x80, 0x80, 0x80)) << "a grey line of the grip";
  EXPECT_EQ(canvas.At(18, 18), kWhite) << "outside the square";
  SystemKindScope nt3(kOSWindowsNT3);
  Canvas plain(20, 20);
  plain.painter.SetFillColor(0);
  plain.painter.DrawSizeGrip(2, 2);
  // Comparing two points of the same canvas shows that the square is one plain colour, without
  // depending on which colour the fill gives.
  EXPECT_EQ(plain.At(2 + 13, 2 + 3), plain.At(2, 2)) << "no grip icon on this system kind";
}

TEST(VIcon, AnIconBecomesAPictureOverItsBackground) {
  IconFile icons(RedIcon());
  VIcon icon = VIcon::VIconFromResource(&icons.file(), 500);
  icon.SetPosition(7, 7);
  // The caller owns the picture that ToPicture returns.
  std::unique_ptr<VPicture> picture(icon.ToPicture(RGB(0, 255, 0)));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(icon.GetLeft(), 7) << "moved back after the recording";
  EXPECT_EQ(picture->GetWidth(), 4);
  EXPECT_EQ(picture->GetHeight(), 3);
  // The canvas is exactly as large as the picture, so at scale 1.0 the icon's own coordinates
  // apply, although the icon itself stands at 7, 7.
  Canvas canvas(4, 3);
  canvas.painter.DrawPicture(*picture, 1.0);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(3, 1), RGB(0, 255, 0)) << "the background where the mask is clear";
}

TEST(VIcon, TableValuesOutsideTheBitmapsColoursAreLeftOut) {
  ColorIconBuilder builder(2, 1);
  builder.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0, 0xFFFF, 0).Fill(1);
  std::vector<uint8_t> bytes = builder.HostBytes();
  TbColorIconLayout layout;
  ASSERT_TRUE(TbReadColorIconLayout(bytes.data(), int32_t(bytes.size()), &layout));
  int16_t outside = 300;
  // The table has an 8-byte header and 8-byte entries, each beginning with its 2-byte place, so
  // entry 1 starts at 8 + 8. The bytes are in host order, so the value is copied in unswapped.
  std::memcpy(bytes.data() + layout.tableOffset + 8 + 8, &outside, 2);  // entry 1 claims place 300
  Canvas canvas(4, 4);
  HBITMAP bitmap = MakeDIBFromPixMap(canvas.painter, bytes.data(), int32_t(bytes.size()));
  ASSERT_NE(bitmap, nullptr);
  HDC memory = CreateCompatibleDC(canvas.painter.GetDC());
  HGDIOBJ displaced = SelectObject(memory, bitmap);
  // The pixel still refers to place 1, which no entry fills any more, so it shows black and not
  // the green of the table.
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0)) << "place 1 keeps no colour";
  // GDI does not delete a bitmap that is selected into a context, so the old one goes back first.
  SelectObject(memory, displaced);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
