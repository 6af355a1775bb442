/*
 * Typing the hidden word, with Shift on its last key, must show a picture in a window until Shift
 * is let go. Showing it holds up the routing of that last key, so the test prepares a pipe
 * beforehand whose callback reads the screen and releases Shift from within the wait. Afterwards
 * the test looks at the picture resource, which is swapped to host order in place and must not be
 * swapped again.
 */
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/EventRouting.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

using SchedulerServices = SchedulerFixture;

// While Shift is held the window shows the picture: the wait point serves this descriptor, which
// looks at the screen and lets Shift go.
uint32_t gPictureCentre = 0;
void LookAndLetShiftGo(int fd, short, void*) {
  char byte;
  if (read(fd, &byte, 1) != 1) return;
  DisplayRect screen = DisplayGetScreenBounds();
  gPictureCentre = DisplayGetScreenPixel((screen.right - screen.left) / 2, (screen.bottom - screen.top) / 2);
  HostUnwatchDescriptor(fd);
  // Letting Shift go ends the showing, so the pixel has to be read before this.
  DisplaySetModifiers(0);
}

TEST_F(SchedulerServices, TheHiddenWordShowsThePictureWindowOnce) {
  TempFolder folder;
  int16_t file = CreateOpenResFile(folder / "picture.rsr");
  ASSERT_NE(file, -1);
  const uint8_t bytes[] = {0, 42, 0, 0, 0, 0, 0, 50, 0, 80,              // size, frame 0 0 50 80
                           0x00, 0x11, 0x02, 0xFF,                       // version 2
                           0x00, 0x1A, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,  // red
                           0x00, 0x31, 0, 0, 0, 0, 0, 50, 0, 80,         // paint the frame
                           0x00, 0xFF};
  TbHandle picture = NewMemHandle(int32_t(sizeof bytes));
  std::memcpy(*picture, bytes, sizeof bytes);
  TbAddResource(picture, kHiddenPictureType, kHiddenPictureID, nullptr);
  SpawnLanguage([] { for (;;) YieldToScheduler(); });
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The byte is in the pipe before the watch begins, so the descriptor is ready at the first wait.
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  HostWatchDescriptor(ends[0], POLLIN, LookAndLetShiftGo, nullptr);
  DisplaySetModifiers(kTbShiftKey);
  gPictureCentre = 0;
  ClearTypedWord();  // as a click does
  auto typeTheWord = [] {
    const char* word = "fiber";
    for (int i = 0; i < 5; ++i) {
      // Only the fifth key, at i == 4, carries Shift.
      TbEventRecord key{kTbKeyDown, uint32_t(uint8_t(word[i])), 0, {0, 0}, uint16_t(i == 4 ? kTbShiftKey : 0)};
      VQ9Event* e = new VQ9Event(key);
      RouteEvent(&e);
      e->Release();
    }
  };
  typeTheWord();
  TbHandle shown = TbGetResource(kHiddenPictureType, kHiddenPictureID);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(TbHGetState(shown) & kTbHandleLocked) << "loaded, swapped and locked on first use";
  int16_t width;
  std::memcpy(&width, *shown + 8, 2);
  // Offset 8 is the frame's right edge, equal to the width as the left is 0. The bytes 0, 80 left
  // unswapped would read as 20480 on a little-endian host.
  EXPECT_EQ(width, 80) << "the frame's words are in host order now";
  EXPECT_EQ(gPictureCentre, 0xFF0000u) << "the picture is drawn in the window, centred on the screen";
  EXPECT_EQ(TbGetWindowList(), nullptr) << "gone again once Shift is up";
  // Covers the case that the callback never ran; the watch must be gone before the descriptor is
  // closed.
  HostUnwatchDescriptor(ends[0]);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TypedWord() + 1), TypedWord()[0]), "fiber");
  ClearTypedWord();
  // The display's modifiers are already clear, so this time no callback is needed to end the
  // showing.
  typeTheWord();
  std::memcpy(&width, *shown + 8, 2);
  EXPECT_EQ(width, 80) << "swapped once only";
  TbCloseResFile(file);
}

}  // namespace
