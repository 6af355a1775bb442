#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/values/ToolboxCalls.h"
#include "toolbox/graphics/VResBitmapCache.h"

namespace {

// A real file of 10 bytes in a temporary folder, open for reading and writing.
class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X's, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/q9-toolboxcalls-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    fFolder = folder;
    fPath = fFolder + "/data";
    FILE* f = std::fopen(fPath.c_str(), "wb");
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);
    TbFileSpec spec;
    ASSERT_EQ(TbPathToFileSpec(fPath.c_str(), &spec), 0);
    ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrPerm, &fRefNum), 0);
  }
  // The file is closed before it is removed, and the folder goes last because rmdir takes only an
  // empty one. Resetting the flag matters because LengthByEitherMeansKeepsThePosition ends with it
  // true.
  void TearDown() override {
    TbCloseFile(fRefNum);
    FileLengthBySeeking = false;
    std::remove(fPath.c_str());
    rmdir(fFolder.c_str());
  }
  std::string fFolder, fPath;
  int16_t fRefNum = 0;
};

TEST_F(OpenFile, LengthByEitherMeansKeepsThePosition) {
  for (bool seeking : {false, true}) {
    FileLengthBySeeking = seeking;
    // Position 3 is neither the start nor the end, so a length found by seeking to the end (10)
    // without going back would show.
    ASSERT_EQ(SeekFile(fRefNum, kTbFsFromStart, 3), 0);
    int32_t length = 0, position = 0;
    EXPECT_EQ(GetFileLength(fRefNum, &length), 0);
    EXPECT_EQ(length, 10) << (seeking ? "by seeking" : "by size");
    EXPECT_EQ(GetFilePosition(fRefNum, &position), 0);
    EXPECT_EQ(position, 3) << (seeking ? "by seeking" : "by size");
  }
}

TEST_F(OpenFile, SetLengthAndSeekModes) {
  EXPECT_EQ(SetFileLength(fRefNum, 4), 0);
  int32_t length = 0, position = 0;
  GetFileLength(fRefNum, &length);
  EXPECT_EQ(length, 4);
  // With the length cut to 4, one before the end is 3; two back from that mark is 1.
  EXPECT_EQ(SeekFile(fRefNum, kTbFsFromLEOF, -1), 0);
  GetFilePosition(fRefNum, &position);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(SeekFile(fRefNum, kTbFsFromMark, -2), 0);
  GetFilePosition(fRefNum, &position);
  EXPECT_EQ(position, 1);
}

TEST(ToolboxCalls, AClosedFileAnswersTheLayersErrorAtOnce) {
  FileLengthBySeeking = true;
  // 77 is a marker: on an error the caller's variable must stay untouched, not become 0.
  int32_t length = 77;
  EXPECT_EQ(GetFileLength(999, &length), kTbRfNumErr);
  EXPECT_EQ(length, 77);
  FileLengthBySeeking = false;
  EXPECT_NE(GetFileLength(999, &length), 0);
}

// There is one object per key at a time, and a second call replaces the first. Nesting therefore
// works by the caller keeping the old pointer and putting it back; passing null removes the entry.
// The entry for other shows that replacing one key leaves its neighbour alone.
TEST(ToolboxCalls, AssociationsNestLastInFirstOut) {
  int control = 0, outer = 0, inner = 0, other = 0;
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  AssociateObject(&control, &outer);
  AssociateObject(&other, &other);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  void* saved = FindAssociatedObject(&control);  // a nested tracking call
  AssociateObject(&control, &inner);
  EXPECT_EQ(FindAssociatedObject(&control), &inner);
  AssociateObject(&control, saved);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  AssociateObject(&other, nullptr);
  AssociateObject(&control, nullptr);
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  EXPECT_EQ(FindAssociatedObject(&other), nullptr);
}

// The answer is what the slot holds afterwards, so the second call gets &a back and b is ignored.
TEST(ToolboxCalls, SetIfNullFillsOnce) {
  int a = 0, b = 0;
  void* slot = nullptr;
  EXPECT_EQ(SetIfNull(&a, &slot), &a);
  EXPECT_EQ(SetIfNull(&b, &slot), &a);
}

TEST(ToolboxCalls, DisposeResBitmapCacheDeletesTheSingleCache) {
  DisposeResBitmapCache();  // none: nothing happens
  ASSERT_NE(CreateResBitmapCache(), nullptr);
  VResBitmapCache* cache = gResBitmapCache;
  // A second creation answers the existing cache, so one disposal is enough for both calls.
  EXPECT_EQ(CreateResBitmapCache(), cache);
  DisposeResBitmapCache();
  EXPECT_EQ(gResBitmapCache, nullptr);
}

TEST(ToolboxCalls, PluginCodeComesFromEitherResourceType) {
  char folder[] = "/tmp/q9-plugins-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string path = std::string(folder) + "/plugin.rsr";
  TbFileSpec spec;
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("Q9PL"), 0);
  int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GT(file, 0);
  // Both resources have ID 128, so just the type tells them apart, and the four letters show which
  // one was found.
  for (TbTypeCode type : {kPluginCodeType, kPluginCodeTypeLower}) {
    TbHandle code = TbNewHandle(4);
    std::memcpy(*code, type == kPluginCodeType ? "UPPR" : "lowr", 4);
    TbAddResource(code, type, 128, nullptr);
    ASSERT_EQ(TbResError(), 0);
  }
  TbHandle upper = GetPluginCodeResource(false, 128);
  TbHandle lower = GetPluginCodeResource(true, 128);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  // The resource holds four bytes without a closing zero, so the string needs its length given.
  EXPECT_EQ(std::string(*upper, 4), "UPPR");
  EXPECT_EQ(std::string(*lower, 4), "lowr");
  EXPECT_EQ(GetPluginCodeResource(true, 129), nullptr);
  TbCloseResFile(file);
  std::remove(path.c_str());
  rmdir(folder);
}

}  // namespace

namespace {

TEST(ToolboxCalls, EnableMenuItemIfFollowsTheFlag) {
  // The first byte is the length. The literal is split because a hex escape takes in every hex
  // digit after it, and the F of File would become part of the number.
  TbMenuHandle menu = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x04" "File"));
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04" "Open"));
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x04" "Save"));
  EnableMenuItemIf(menu, 2, false);
  EXPECT_TRUE(TbIsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 2));
  EnableMenuItemIf(menu, 2, true);
  EXPECT_TRUE(TbIsMenuItemEnabled(menu, 2));
  // Item 0 stands for the menu as a whole.
  EnableMenuItemIf(menu, 0, false);
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 0));
  TbDisposeMenu(menu);
}

// Two icons in one 'SICN' list: the first a frame, the second one dot; drawn into a white world.
TEST(ToolboxCalls, DrawSmallIconOrsTheIconAtEitherCorner) {
  TempFolder folder;
  int16_t file = CreateOpenResFile(folder / "icons.rsr", TbFourCC("Q9Q9"), TbFourCC("rsrc"));
  ASSERT_GT(file, 0);
  // An icon takes 32 bytes, 16 rows of 2, so 64 cleared bytes make a list of two.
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
  // The former port and device are kept so that they can be set again before the world is disposed
  // of; otherwise the current port would be a world that is gone.
  TbGetGWorld(&saved, &device);
  TbSetGWorld(&world->port, nullptr);
  TbRGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
  TbRGBBackColor(&white);
  TbEraseRect(&bounds);
  DrawSmallIcon(200, 0, 2, 3, true);    // top row at y 2, x 3..18
  DrawSmallIcon(200, 1, 30, 30, false);  // rectangle 14..30: its dot at y 19, x 14
  DrawSmallIcon(200, 2, 0, 0, true);     // no third icon: nothing drawn

  TbHandle pm = TbGetGWorldPixMap(world);
  // The pixels stay locked from before the base address is read until the last comparison.
  TbLockPixels(pm);
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  auto pixel = [&](int y, int x) {
    // The two top bits of rowBytes are flags and not part of the row's length. The second mask
    // drops the top byte of the 32-bit pixel, which holds no colour.
    return reinterpret_cast<uint32_t*>(map->baseAddr + y * (map->rowBytes & 0x3FFF))[x] & 0xFFFFFF;
  };
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(pixel(2, x), x >= 3 && x < 19 ? 0u : 0xFFFFFFu) << "row 2, column " << x;
    EXPECT_EQ(pixel(3, x), 0xFFFFFFu) << "row 3, column " << x;
  }
  EXPECT_EQ(pixel(19, 14), 0u);
  EXPECT_EQ(pixel(19, 15), 0xFFFFFFu);
  // The call for the missing third icon aimed at this corner, so white here shows that it drew
  // nothing.
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
  TbUnlockPixels(pm);
  TbSetGWorld(saved, device);
  TbDisposeGWorld(world);
  TbCloseResFile(file);
}

}  // namespace
