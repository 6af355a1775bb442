// The structure window on the SDL2 screen in a real X server (displays :92 and :66): the structure
// program (tests/programs/StructureProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) moves the first table's box by a drag of its title and draws a relation by dragging from the
// second table's field to the first table's field; the window menu's keys minimise and restore it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"

namespace {

constexpr const char* kSteps = R"script(next
read -r _ tx ty sx sy kx ky <<< "$last"
wait_for "state box=40,40 relation=0:0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 structure test$')
xdotool windowfocus --sync "$id"
# The first table's title dragged 60 pixels right and 40 down.
xdotool mousemove --window "$id" "$tx" "$ty" mousedown 1
sleep 0.1
xdotool mousemove --window "$id" $((tx + 30)) $((ty + 20))
sleep 0.1
xdotool mousemove --window "$id" $((tx + 60)) $((ty + 40))
sleep 0.1
xdotool mouseup 1
wait_for "state box=100,80 relation=0:0"
# A relation drawn from the second table's field to the first table's field, where its box now is.
xdotool mousemove --window "$id" "$sx" "$sy" mousedown 1
sleep 0.1
xdotool mousemove --window "$id" $((sx - 20)) "$sy"
sleep 0.1
xdotool mousemove --window "$id" $((kx + 60)) $((ky + 40))
sleep 0.1
xdotool mouseup 1
wait_for "state box=100,80 relation=1:1"
kill "$pid"
wait "$pid"
exit 0
)script";

// The window menu's keys, pressed on the real keyboard: Command-M takes the structure window off the
// screen, Command-R (Restore All) brings it back.
constexpr const char* kMinimizeSteps = R"script(next
wait_for "state box=40,40 relation=0:0 colour=0 minimized=0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 structure test$')
xdotool windowfocus --sync "$id"
xdotool key --window "$id" ctrl+m
wait_for "state box=40,40 relation=0:0 colour=0 minimized=1"
xdotool key --window "$id" ctrl+r
wait_for "state box=40,40 relation=0:0 colour=0 minimized=0"
kill "$pid"
wait "$pid"
exit 0
)script";

// The structure program under Xvfb on that display, driven by the steps; the script's lines, the
// program's and the X server's errors told when it fails.
void RunStepsUnderXvfb(const char* steps, int display) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_structure_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << steps;
  const std::string command = "timeout 60 xvfb-run -n " + std::to_string(display) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" + program.string() +
                              "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
}

TEST(StructureScreen, RealXInputMovesABoxAndDrawsARelationUnderXvfb) {
  RunStepsUnderXvfb(kSteps, FreeXDisplay());
}

TEST(StructureScreen, RealKeysMinimizeAndRestoreTheStructureWindowUnderXvfb) {
  RunStepsUnderXvfb(kMinimizeSteps, FreeXDisplay());
}

// The field's context menu by the right button released on its Colour item, then a click on a cell of the colour
// palette that opens where the menu did: column 3 of the second row, the palette's entry 19, stored
// past 255. On the task's own display.
constexpr const char* kColourSteps = R"script(next
read -r _ tx ty sx sy kx ky <<< "$last"
wait_for "state box=40,40 relation=0:0 colour=0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 structure test$')
xdotool windowfocus --sync "$id"
# The right button released on Colour: the menu's first item lies at the press, 18 pixels high, then a
# separator of 8.
xdotool mousemove --window "$id" "$kx" "$ky" mousedown 3
sleep 0.1
xdotool mousemove --window "$id" $((kx + 20)) $((ky + 18 + 8 + 9)) mouseup 3
sleep 0.3
xdotool mousemove --window "$id" $((kx + 4 + 2 * 10 + 4)) $((ky + 4 + 10 + 4)) click 1
wait_for "state box=40,40 relation=0:0 colour=274"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(StructureScreen, RealXInputChoosesAFieldsColourInThePaletteUnderXvfb) {
  RunStepsUnderXvfb(kColourSteps, FreeXDisplay());
}

}  // namespace
