// Toolbars on the SDL2 screen in a real X server: the toolbar program (tests/programs/ToolBarProgram.cpp)
// runs under Xvfb with Q9_DISPLAY=sdl, and real X input (xdotool) presses a toolbar button, whose
// command the status bar then names, drags the toolbar by its grip to the left edge, back to the top,
// off the dock into a floating window, docks it back by its context menu's Dock and hides it by Hide.
// Window dumps (xwd) after each step show what changed; they are saved beside the test program as
// screenshots/toolbar-*.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// The script is appended to kWaitForLine. The program's "places" line gives the button's point and
// the dock's origin in window coordinates, and its state lines give the grip's position, which is
// read again before each drag because the toolbar has moved. In those lines side is 2 at the top,
// 1 at the left and 0 when floating. Each step waits for its state line and then sleeps, so that
// the drawing can reach the window before the dump. A drag passes through a point on the way, so
// the program sees movement before the release.
constexpr const char* kSteps = R"script(next
read -r _ bx by dx dy <<< "$last"
wait_for "state side=2 floating=0 shown=1 text=Ready"
id=$(xdotool search --sync --onlyvisible --name '^Q9 toolbar test$')
xdotool windowfocus --sync "$id"
sleep 0.3
xwd -id "$id" -silent > "$out/ready.xwd"
xdotool mousemove --window "$id" "$bx" "$by" click 1
wait_for "state side=2 floating=0 shown=1 text=Pressed 1"
sleep 0.3
xwd -id "$id" -silent > "$out/pressed.xwd"
grip() { local g=${last##*grip=}; gx=${g%,*}; gy=${g#*,}; }
drag() {
  xdotool mousemove --window "$id" "$gx" "$gy" mousedown 1
  sleep 0.3
  xdotool mousemove --window "$id" "$1" "$2"
  sleep 0.3
  xdotool mousemove --window "$id" "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
}
# To the left edge, half-way down.
grip; drag $((dx + 40)) $((dy + 120)) $((dx + 10)) $((dy + 150)); wait_for "state side=1 floating=0"
sleep 0.3
xwd -id "$id" -silent > "$out/left.xwd"
# Back to the top.
grip; drag $((dx + 200)) $((dy + 60)) $((dx + 200)) $((dy + 5)); wait_for "state side=2 floating=0"
sleep 0.3
xwd -id "$id" -silent > "$out/top.xwd"
# Into the middle, off every edge: it floats.
grip; drag $((dx + 190)) $((dy + 140)) $((dx + 200)) $((dy + 150)); wait_for "state side=0 floating=1"
sleep 0.3
xwd -id "$id" -silent > "$out/float.xwd"
# The floating toolbar's context menu: its second item docks it again.
f=${last##*float=}; f=${f%% *}; fx=${f%,*}; fy=${f#*,}
menu() {
  xdotool mousemove --window "$id" "$1" "$2" mousedown 3
  sleep 0.3
  xdotool mousemove --window "$id" "$(($1 + 20))" "$(($2 + $3))"
  sleep 0.3
  xdotool mouseup 3
}
menu $((fx + 1)) $((fy + 1)) 28; wait_for "state side=2 floating=0 shown=1"
sleep 0.3
xwd -id "$id" -silent > "$out/docked.xwd"
# The docked toolbar's first item hides it.
grip; menu "$gx" "$gy" 10; wait_for "state side=2 floating=0 shown=0"
sleep 0.3
xwd -id "$id" -silent > "$out/hidden.xwd"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(ToolBarScreen, RealXInputPressesAButtonAndDocksAndFloatsTheToolbarUnderXvfb) {
  // Without Xvfb the test is skipped, but where it is present a missing xdotool or xwd is a
  // failure, since the same script installs them.
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  // The link leads to the running test binary, so the program is found beside it whatever the
  // working directory is.
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_toolbar_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  // This returns when the whole script has ended, so all the pictures are compared afterwards from
  // the dumps. On failure the program's lines show which state was reached last.
  const int status = RunScreenScript(kWaitForLine + kSteps, program, out.Path());
  ASSERT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  // The dock's origin is read again from the same line that the script used, because the areas
  // compared below are measured from it.
  int bx = 0, by = 0, dx = 0, dy = 0;
  for (const std::string& line : TextLines(ReadText(out / "lines")))
    if (line.rfind("places", 0) == 0) std::sscanf(line.c_str(), "places %d %d %d %d", &bx, &by, &dx, &dy);

  XwdImage ready, pressed, left, top, floating, docked, hidden;
  ASSERT_TRUE(ReadXwd(out / "ready.xwd", &ready));
  ASSERT_TRUE(ReadXwd(out / "pressed.xwd", &pressed));
  ASSERT_TRUE(ReadXwd(out / "left.xwd", &left));
  ASSERT_TRUE(ReadXwd(out / "top.xwd", &top));
  ASSERT_TRUE(ReadXwd(out / "float.xwd", &floating));
  ASSERT_TRUE(ReadXwd(out / "docked.xwd", &docked));
  ASSERT_TRUE(ReadXwd(out / "hidden.xwd", &hidden));
  // These turn dock coordinates into window pixels: with dx = 10, x(40) is 50.
  const auto x = [&](int v) { return uint32_t(dx + v); };
  const auto y = [&](int v) { return uint32_t(dy + v); };
  // The limits are low counts rather than exact ones, so the result does not depend on how the
  // fonts are drawn.
  EXPECT_GT(ChangedPixels(ready, pressed, x(0), y(280), x(200), y(300)), 20) << "the status text changed";
  // Each check compares two successive dumps in one strip. The left strip starts at row 40 and the
  // top strip at column 40, so they share no corner and a change at one edge cannot pass for a
  // change at the other.
  EXPECT_GT(ChangedPixels(pressed, left, x(0), y(40), x(40), y(140)), 40) << "the toolbar drawn at the left";
  EXPECT_GT(ChangedPixels(pressed, left, x(40), y(0), x(140), y(24)), 40) << "gone from the top";
  EXPECT_GT(ChangedPixels(left, top, x(0), y(40), x(40), y(140)), 40) << "gone from the left";
  EXPECT_GT(ChangedPixels(top, floating, x(40), y(0), x(140), y(24)), 40) << "gone from the top when floating";
  EXPECT_GT(ChangedPixels(floating, docked, x(40), y(0), x(140), y(24)), 40) << "docked by its menu";
  EXPECT_GT(ChangedPixels(docked, hidden, x(40), y(0), x(140), y(24)), 40) << "hidden by its menu";
  std::filesystem::create_directories(folder / "screenshots");
  // The pictures are written for people to look at; the test checks only that writing succeeds.
  EXPECT_TRUE(WritePng(left, folder / "screenshots" / "toolbar-left.png"));
  EXPECT_TRUE(WritePng(floating, folder / "screenshots" / "toolbar-float.png"));
}

}  // namespace
