/*
 * Checks the guards that save a port's font, its clip or the current port and put them back, and
 * the conversions between C strings and length-prefixed ones. The port tests open two windows, so
 * that a change on one port can be told from the state of the other. The inner blocks end where a
 * guard's destructor is to take effect, and the checks after them read what it left.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/views/ClipSaver.h"
#include "toolbox/views/FontSaver.h"
#include "toolbox/views/PStringUtilities.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

class PortGuards : public WindowScreen {
 protected:
  // Each window is 100 x 100 with its top at 40; left edges of 0 and 200 keep the two apart.
  TbWindowPtr NewWindow(int16_t left) {
    TbRect r{40, left, 140, int16_t(left + 100)};
    return TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), true, 0, kTbInFrontOfAll,
                        false, 0);
  }
  static void Text(TbPort* port, int16_t* font, int16_t* size, uint8_t* face) { TbGetPortText(port, font, size, face); }
};

TEST_F(PortGuards, AFontSaverPutsBackWhatChangedOnItsOwnPort) {
  TbWindowPtr a = NewWindow(0);
  TbSetPort(&a->port);
  TbTextFont(21);
  TbTextSize(10);
  TbTextFace(0);
  {
    FontSaver saver;
    TbTextSize(18);
    TbTextFace(kTbBold);
  }
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  Text(&a->port, &font, &size, &face);
  EXPECT_EQ(font, 21);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(face, 0);
  TbWindowPtr b = NewWindow(200);
  {
    FontSaver saver;
    TbTextSize(30);
    // The current port is not changed back before the block ends, so the destructor runs with
    // another port current than the one it saved.
    TbSetPort(&b->port);
    TbTextSize(14);
  }
  Text(&a->port, &font, &size, &face);
  EXPECT_EQ(size, 30) << "destroyed on another port, it leaves both ports as they are";
  Text(&b->port, &font, &size, &face);
  EXPECT_EQ(size, 14);
  // With false nothing is saved on construction; the saver stays idle until Save is called.
  FontSaver later(false);
  later.Restore();  // saved nothing: nothing to put back
  TbSetPort(&a->port);
  later.Save();
  TbTextSize(9);
  later.Restore();
  Text(&a->port, &font, &size, &face);
  // 30 is what the second block left on this port. The saver was constructed while b was current
  // with size 14, so it is the call to Save that picks the port and its values.
  EXPECT_EQ(size, 30);
}

TEST_F(PortGuards, AClipSaverClipsWithinTheClipAndPutsItBackOnItsPort) {
  TbWindowPtr a = NewWindow(0);
  TbWindowPtr b = NewWindow(200);
  TbSetPort(&a->port);
  TbRect outer{0, 0, 50, 50};
  TbClipRect(&outer);
  TbRegion* clip = TbNewRgn();
  {
    // 10 to 80 cut by the clip's 0 to 50 leaves 10 to 50.
    ClipSaver saver(TbRect{10, 10, 80, 80});
    TbGetClip(clip);
    TbRect box{};
    TbGetRegionBounds(clip, &box);
    EXPECT_EQ(box.right, 50) << "within the clip it had";
    EXPECT_EQ(box.left, 10);
    TbSetPort(&b->port);
    saver.ClipToRect(TbRect{20, 20, 30, 30});
    EXPECT_EQ(TbGetPort(), &b->port) << "the current port stays current";
  }
  EXPECT_EQ(TbGetPort(), &b->port);
  // TbGetClip reads the current port, and that is still b after the block.
  TbSetPort(&a->port);
  TbGetClip(clip);
  TbRect box{};
  TbGetRegionBounds(clip, &box);
  EXPECT_EQ(box.right, 50) << "the clip of the port it was made on is back";
  EXPECT_EQ(box.left, 0);
  TbDisposeRgn(clip);
  SavedPort saved{};
  SetPortSaving(&saved, &b->port);
  EXPECT_EQ(TbGetPort(), &b->port);
  RestorePort(&saved);
  EXPECT_EQ(TbGetPort(), &a->port);
}

TEST(PStringUtilities, ConversionsInPlaceAndToBuffers) {
  unsigned char full[256];
  // 255 is the most a length byte can hold, so this is the longest text, and the buffer has just
  // enough room for its closing zero.
  full[0] = 255;
  std::memset(full + 1, 'x', 255);
  char buffer[256];
  std::memset(buffer, 1, sizeof buffer);
  PStringToCString(full, buffer);
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_EQ(buffer[255], 0) << "255 characters fill 256 bytes";
  PStringToCString(full, nullptr);
  char empty[4] = "";
  EXPECT_EQ(CToPascalInPlace(empty)[0], 0);
  // The length byte takes the first place and the text moves up by one, so the five letters fill
  // the first six bytes of the same array.
  char word[8] = "Hello";
  const unsigned char* p = CToPascalInPlace(word);
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(std::memcmp(p + 1, "Hello", 5), 0);
  EXPECT_EQ(CToPascalInPlace(nullptr), nullptr);
  unsigned char out[16];
  BytesToPString("abc", 3, out);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[3], 'c');
}

}  // namespace
