// The SDL2 screen in a real X server: the window program (tests/programs/WindowProgram.cpp) runs
// under Xvfb with Q9_DISPLAY=sdl; real X input (xdotool, through the server's XTEST extension)
// clicks and types into its native window, and the window's pixels are read back from the server
// (xwd). The program reports each event it received (a click with the buttons then held, the right
// one the secondary), so the lines tell what reached its event queue; the pixels tell what its
// native window shows. A second run of the program reads the text that the first one copied,
// through the X server's clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// Run in the X server that xvfb-run starts, with the program and the output folder as arguments.
// Each step waits for the program's line about the one before, for less time than the program
// sleeps when it has nothing to do: the input has to wake it.
constexpr const char* kScript = R"script(set -u
program=$1 out=$2
coproc WINDOW { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
# bash forgets the coprocess's descriptor and id when it ends: its last line and status stay here
exec 3<&"${WINDOW[0]}"
pid=$WINDOW_PID
next() {
  local line
  IFS= read -r -t 20 line <&3 || { echo "(no line within 20 s)" >> "$out/lines"; exit 1; }
  echo "$line" >> "$out/lines"
}
next
id=$(xdotool search --sync --onlyvisible --name '^Q9 window test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" 300 250 mousedown 1; next
xdotool mouseup 1
xdotool mousemove --window "$id" 350 250 mousedown 3; next
xdotool mousedown 1; next
xdotool mouseup 1 mouseup 3
for key in a shift+a ctrl+s Return KP_Enter; do xdotool key "$key"; next; done
xdotool key ctrl+c; next
Q9_DISPLAY=sdl timeout 10 "$program" paste >> "$out/lines" 2>>"$out/stderr"
xwd -id "$id" -silent > "$out/full.xwd"
xdotool windowsize --sync "$id" 512 384
xdotool mousemove --window "$id" 150 100 mousedown 1; next
xdotool mouseup 1
xwd -id "$id" -silent > "$out/half.xwd"
xdotool key Escape; next
wait "$pid"
)script";

// What the program reports, in order: the click at its place on the virtual screen, the keys with
// their characters (Mac Roman), key codes and modifiers, and the click in the window made half as
// big, which made the screen that size: the click is where it is, nothing scaled.
const char* const kLines[] = {
    "shown",
    "click 300 250 buttons 1",  // the left button, held until the line is read
    "click 350 250 buttons 2",  // the right button held: the secondary
    "click 350 250 buttons 3",  // the left one pressed with it: both
    "key 97 0 0000",     // a
    "key 65 0 0200",     // Shift-A
    "key 83 1 0100",     // Ctrl-S: the command key and the capital
    "key 13 36 0000",    // Return
    "key 3 76 0000",     // Enter of the keypad
    "copy",
    // A second program reads the desktop's clipboard, which the first one holds: the text in
    // UTF-16 and in Mac Roman ("\x95" the i with diaeresis, '?' the check mark).
    "paste Q9 na\xC3\xAFve \xE2\x9C\x93 | 51 39 20 6e 61 95 76 65 20 3f",
    "click 150 100 buttons 1",
    "key 27 53 0000",    // Escape ends the program
};

constexpr uint32_t kWindowColour = 0x2060A0, kClickColour = 0xC03020, kDesktop = 0x8080C0;
constexpr uint32_t kBand = 0xFFFFFF, kBandLine = 0x000000;

struct PixelCase {
  uint32_t x, y, rgb;
  const char* what;
};

void ExpectPixels(const XwdImage& image, const std::vector<PixelCase>& cases, const char* shot) {
  for (const PixelCase& c : cases)
    EXPECT_EQ(image.At(c.x, c.y), c.rgb) << shot << " at (" << c.x << ", " << c.y << "): " << c.what;
}

TEST(SdlScreen, AWindowUnderXvfbShowsItsPixelsAndAnswersRealClicksAndKeys) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "q9_porting_window_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScript;
  const std::string command = "timeout 60 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "check.sh") +
                              "' '" + program.string() + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  int status = std::system(command.c_str());

  std::string expected;
  for (const char* line : kLines) expected += std::string(line) + "\n";
  EXPECT_EQ(ReadText(out / "lines"), expected) << "the program's stderr: " << ReadText(out / "stderr")
                                               << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(status, 0) << "the script or the program failed; the program's stderr: " << ReadText(out / "stderr");

  XwdImage full, half;
  ASSERT_TRUE(ReadXwd(out / "full.xwd", &full)) << "no window dump at the virtual screen's size";
  EXPECT_EQ(full.width, 1024u);
  EXPECT_EQ(full.height, 768u);
  ExpectPixels(full,
               {{250, 200, kWindowColour, "the window's content"},
                {300, 250, kClickColour, "the square where the click was"},
                {310, 250, kWindowColour, "just right of the square"},
                {50, 50, kDesktop, "the desktop"},
                {10, 5, kBand, "the menu-bar band"},
                {10, 19, kBandLine, "the band's last row"}},
               "full size");
  ASSERT_TRUE(ReadXwd(out / "half.xwd", &half)) << "no window dump after the resize";
  EXPECT_EQ(half.width, 512u);
  EXPECT_EQ(half.height, 384u);
  ExpectPixels(half,
               {{300, 250, kClickColour, "the first square, where it was: the screen is not scaled"},
                {310, 250, kWindowColour, "just right of it"},
                {250, 200, kWindowColour, "the window's content"},
                {50, 50, kDesktop, "the desktop"},
                {500, 5, kBand, "the band across the smaller screen"},
                {500, 19, kBandLine, "its last row"}},
               "half size");
}

}  // namespace
