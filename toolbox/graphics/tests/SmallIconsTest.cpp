#include <gtest/gtest.h>

#include <cstdint>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/graphics/SmallIcons.h"

namespace {

// Two icons in one 'SICN' list: the first a frame, the second one dot; drawn into a white world.
TEST(ToolboxCalls, DrawSmallIconOrsTheIconAtEitherCorner) {
  TempFolder folder;
  int16_t file = CreateOpenResFile(folder / "icons.rsr", TbFourCC("Q9Q9"), TbFourCC("rsrc"));
  ASSERT_GT(file, 0);
  TbHandle icons = TbNewHandleClear(64);
  auto* bytes = reinterpret_cast<uint8_t*>(*icons);
  bytes[0] = bytes[1] = 0xFF;  // icon 1: its top row
  bytes[32 + 2 * 5] = 0x80;    // icon 2: the pixel at row 5, column 0
  TbAddResource(icons, kSmallIconType, 200, nullptr);
  ASSERT_EQ(TbResError(), 0);

  TbGWorldPtr world = nullptr;
  TbRect bounds{0, 0, 40, 40};
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbPort* saved = nullptr;
  void* device = nullptr;
  TbGetGWorld(&saved, &device);
  TbSetGWorld(&world->port, nullptr);
  TbRGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  TbRGBBackColor(&white);
  TbEraseRect(&bounds);
  DrawSmallIcon(200, 0, 2, 3, true);    // top row at y 2, x 3..18
  DrawSmallIcon(200, 1, 30, 30, false);  // rectangle 14..30: its dot at y 19, x 14
  DrawSmallIcon(200, 2, 0, 0, true);     // no third icon: nothing drawn

  TbHandle pm = TbGetGWorldPixMap(world);
  TbLockPixels(pm);
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  auto pixel = [&](int y, int x) {
    return reinterpret_cast<uint32_t*>(map->baseAddr + y * (map->rowBytes & 0x3FFF))[x] & 0xFFFFFF;
  };
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(pixel(2, x), x >= 3 && x < 19 ? 0u : 0xFFFFFFu) << "row 2, column " << x;
    EXPECT_EQ(pixel(3, x), 0xFFFFFFu) << "row 3, column " << x;
  }
  EXPECT_EQ(pixel(19, 14), 0u);
  EXPECT_EQ(pixel(19, 15), 0xFFFFFFu);
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
  TbUnlockPixels(pm);
  TbSetGWorld(saved, device);
  TbDisposeGWorld(world);
  TbCloseResFile(file);
}

}  // namespace
