// The layout window's list box on the SDL2 screen in a real X server of its own: the layout program
// (tests/programs/LayoutGridProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input (xdotool)
// selects the list box, clicks its first header, and duplicates its second column from the context menu
// of the right button, released on Duplicate Column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"

namespace {

constexpr const char* kSteps = R"script(next
read -r _ ix iy ax ay bx by <<< "$last"
wait_for "state none"
id=$(xdotool search --sync --onlyvisible --name '^Q9 layout test$')
xdotool windowfocus --sync "$id"
# The first click selects the list box; the next ones go to its grid.
xdotool mousemove --window "$id" "$ix" "$iy" click 1
sleep 0.3
xdotool mousemove --window "$id" "$ix" "$iy" click 1
wait_for "state columns=2 headers=00"
xdotool mousemove --window "$id" "$ax" "$ay" click 1
wait_for "state columns=2 headers=10"
# The right button on the second header, released on the menu's second item (18 pixels an item).
xdotool mousemove --window "$id" "$bx" "$by" mousedown 3
sleep 0.2
xdotool mousemove --window "$id" $((bx + 20)) $((by + 18 + 9))
sleep 0.2
xdotool mouseup 3
wait_for "state columns=3"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(LayoutGridScreen, RealXInputSelectsAHeaderAndDuplicatesAColumnUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_layout_grid_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << kSteps;
  const std::string command = "timeout 60 " + XvfbRun() +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" + program.string() +
                              "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
}

}  // namespace
