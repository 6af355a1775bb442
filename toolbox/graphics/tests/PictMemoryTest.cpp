// What the PICT player makes for a pixel record is bounded by the data the picture holds, and
// memory that runs out ends the picture with a report, never with an exception out of the call.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/HostGdi.h"
#include "tests/MemoryLimit.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"

namespace {

constexpr size_t kRoom = 256u << 20;

// 65,535 rows of 16 K bytes announced, and not one row present: nothing is made for them.
TEST(PictMemory, RowsThePictureDoesNotHoldAreNotMade) {
  PictBuilder pict(20, 20);
  pict.PackedMap(-32768, 32767, 256, 0x3FFF).End();
  EXPECT_LT(pict.Size(), 110);
  VOffscreenPainter target(20, 20, 32);
  Clear(target.GetDC(), 20, 20);
  PictPlayer player(target.GetDC(), RECT{0, 0, 20, 20});
  EXPECT_TRUE(player.Play(pict.Data(), pict.Size())) << "a damaged record ends the picture";
  EXPECT_FALSE(player.RanOutOfMemory());
  EXPECT_EQ(GetPixel(target.GetDC(), 5, 5), RGB(255, 255, 255));
  if (!kMemoryLimitsHold) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  int code = RunWithMemoryRoom(kRoom, [&] {
    TbHandle handle = pict.NewHandle();
    bool outOfMemory = true;
    HENHMETAFILE metafile = EmfFromPict(handle, &outOfMemory);
    return metafile && !outOfMemory ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "the picture's conversion within " << (kRoom >> 20) << " MB";
}

// A well-formed map of 4,000 x 4,000 pixels in 8 K bytes (rows of nothing but zeros): its pixels
// need 64 MB, which a child short of memory does not have.
TEST(PictMemory, MemoryThatRunsOutEndsThePictureAndIsReported) {
  if (!kMemoryLimitsHold) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  PictBuilder pict(20, 20);
  pict.PackedMap(0, 4000, 4000, 4000).Zeros(2 * 4000).End();
  int code = RunWithMemoryRoom(24u << 20, [&] {
    TbHandle handle = pict.NewHandle();
    bool outOfMemory = false;
    HENHMETAFILE metafile = EmfFromPict(handle, &outOfMemory);
    return !metafile && outOfMemory ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "1: converted or not reported; below 0: the signal that ended the conversion";
}

}  // namespace
