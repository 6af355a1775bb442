// The icons of the looks' tabs, named by icon references, measured and drawn through the looks'
// entry points into a grey world: a colour icon of the program at the rectangle's top-left, as it
// is when enabled, dimmed when disabled, and or-ed over the grey when disabled with the mode (its
// ink stays, its white lets the grey show).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/IconRefServices.h"

namespace {

constexpr int32_t kCheckBoxOn = 131;  // a colour icon of the program's resources
constexpr uint32_t kGrey = 0x808080;
constexpr int kSide = 48, kAt = 10;

// The pixels of a grey world after one drawing of the icon at (kAt, kAt).
std::vector<uint32_t> Drawn(int32_t icon, bool enabled, bool withMode) {
  TbGWorldPtr world = nullptr;
  const TbRect bounds{0, 0, kSide, kSide};
  EXPECT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbPort* saved = nullptr;
  void* device = nullptr;
  TbGetGWorld(&saved, &device);
  TbSetGWorld(&world->port, nullptr);
  const TbRGBColor grey{0x8080, 0x8080, 0x8080};
  TbRGBBackColor(&grey);
  TbEraseRect(&bounds);
  DrawIconRef(icon, TbRect{kAt, kAt, kSide, kSide}, enabled, withMode);
  TbHandle pm = TbGetGWorldPixMap(world);
  TbLockPixels(pm);
  const auto* map = reinterpret_cast<TbPixMap*>(*pm);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels.push_back(reinterpret_cast<const uint32_t*>(map->baseAddr + y * (map->rowBytes & 0x3FFF))[x] & 0xFFFFFF);
  TbUnlockPixels(pm);
  TbSetGWorld(saved, device);
  TbDisposeGWorld(world);
  return pixels;
}

TEST(IconReferences, AColourIconMeasuresItsSizeAndOtherReferencesNothing) {
  struct Case { int32_t icon; bool sized; };
  const Case kCases[] = {{kCheckBoxOn, true}, {0, false}, {0x30000, false}, {0x1FFFF, false}, {0x2FFFF, false}};
  for (const Case& c : kCases) {
    int16_t height = -1, width = -1;
    GetIconRefSize(c.icon, &height, &width);
    EXPECT_EQ(height > 0 && width > 0, c.sized) << std::hex << c.icon;
    if (!c.sized) EXPECT_EQ(height + width, 0) << std::hex << c.icon;
  }
}

TEST(IconReferences, AnIconIsDrawnAtTheTopLeftAsItsStateAndModeSay) {
  int16_t height = 0, width = 0;
  GetIconRefSize(kCheckBoxOn, &height, &width);
  ASSERT_GT(height, 0);
  const std::vector<uint32_t> plain = Drawn(kCheckBoxOn, true, false);
  const std::vector<uint32_t> copied = Drawn(kCheckBoxOn, true, true);
  const std::vector<uint32_t> dimmed = Drawn(kCheckBoxOn, false, false);
  const std::vector<uint32_t> ored = Drawn(kCheckBoxOn, false, true);
  int inked = 0, dimmedDiffers = 0, blackInCopy = 0, blackKept = 0, whiteInCopy = 0, groundShows = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const size_t n = size_t(y * kSide + x);
      const bool inside = y >= kAt && y < kAt + height && x >= kAt && x < kAt + width;
      if (!inside) {
        for (const auto* pixels : {&plain, &copied, &dimmed, &ored})
          ASSERT_EQ((*pixels)[n], kGrey) << "outside the icon at " << x << "," << y;
        continue;
      }
      inked += plain[n] != kGrey;
      dimmedDiffers += dimmed[n] != plain[n];
      if (copied[n] == 0) {
        ++blackInCopy;
        blackKept += ored[n] == 0;
      } else if (copied[n] == 0xFFFFFF) {
        ++whiteInCopy;
        groundShows += ored[n] == kGrey;
      }
    }
  EXPECT_GT(inked, 0) << "the enabled icon is drawn";
  EXPECT_GT(dimmedDiffers, 0) << "the disabled icon is dimmed";
  ASSERT_GT(blackInCopy, 0) << "the icon has black pixels when copied";
  ASSERT_GT(whiteInCopy, 0) << "and white ones";
  EXPECT_EQ(blackKept, blackInCopy) << "or-ed, its ink stays";
  EXPECT_EQ(groundShows, whiteInCopy) << "or-ed, its white lets the grey show";
}

}  // namespace
