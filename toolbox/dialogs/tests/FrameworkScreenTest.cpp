// The window framework on the SDL2 screen in a real X server: the framework program
// (tests/programs/FrameworkProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) drags the splitter 40 pixels to the right, which lays the panes out again, then drags the
// second row of the tree list into the edit item, which takes its text. Window dumps (xwd) before and
// after each show the pixels that moved; they are saved beside the test program as
// screenshots/framework-split.png and screenshots/framework-drop.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// wait_for TEXT: reads the program's lines until one begins with TEXT, within a bound.
// changed NAME BEFORE LEFT TOP RIGHT BOTTOM: dumps the window to "$out/NAME.xwd" until the rectangle
// differs from the dump BEFORE in more than 4 pixels, within a bound: the program's tracking loops
// read the mouse as it is, so each move waits until the program has drawn what it makes of it.
constexpr const char* kWaitFor = R"script(wait_for() {
  local n
  for n in $(seq 60); do
    next
    case "$last" in "$1"*) return 0;; esac
  done
  echo "(no line beginning with \"$1\")" >> "$out/lines"
  exit 1
}
changed() {
  local name=$1 before=$2 n
  shift 2
  for n in $(seq 200); do
    xwd -id "$id" -silent > "$out/$name.xwd"
    python3 - "$before" "$out/$name.xwd" "$@" <<'EOF' && return 0
import struct, sys
def pixels(path):
    d = open(path, 'rb').read()
    f = struct.unpack('>25I', d[:100])
    return d, f[0] + f[19] * 12, f[4], f[5], f[12]
a, b = pixels(sys.argv[1]), pixels(sys.argv[2])
left, top, right, bottom = (int(v) for v in sys.argv[3:7])
changed = 0
for y in range(max(0, top), min(bottom, a[3], b[3])):
    for x in range(max(0, left), min(right, a[2], b[2])):
        pa, pb = a[1] + y * a[4] + x * 4, b[1] + y * b[4] + x * 4
        changed += a[0][pa:pa + 4] != b[0][pb:pb + 4]
sys.exit(0 if changed > 4 else 1)
EOF
    sleep 0.1
  done
  echo "(the window did not change for $name)" >> "$out/lines"
  exit 1
}
)script";

constexpr const char* kSteps = R"script(next
read -r _ sx sy rx ry fx fy <<< "$last"
wait_for state
id=$(xdotool search --sync --onlyvisible --name '^Q9 framework test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/before.xwd"
# The splitter pressed and moved right: its grey copy follows; the release lays the panes out.
xdotool mousemove --window "$id" "$sx" "$sy" mousedown 1
xdotool mousemove --window "$id" $((sx + 20)) "$sy"; changed split20 "$out/before.xwd" $((sx + 18)) $((sy - 20)) $((sx + 26)) $((sy + 20))
xdotool mousemove --window "$id" $((sx + 40)) "$sy"; changed split40 "$out/before.xwd" $((sx + 38)) $((sy - 20)) $((sx + 46)) $((sy + 20))
xdotool mouseup 1; wait_for "state split=240"
# Shown once the tree's right edge is drawn at its new place, 33 pixels right of the press.
changed split "$out/before.xwd" $((sx + 31)) $((sy - 40)) $((sx + 36)) $((sy + 40))
# The second row pressed, moved, and released over the edit item.
xdotool mousemove --window "$id" "$rx" "$ry" mousedown 1
xdotool mousemove --window "$id" $((rx + 8)) $((ry + 4))
xdotool mousemove --window "$id" $((fx + 40)) "$fy"; changed over "$out/split.xwd" $((fx - 150)) $((fy - 15)) $((fx + 150)) $((fy + 15))
xdotool mouseup 1; wait_for "state split=240 tree=235 text=Invoices"
changed drop "$out/split.xwd" $((fx - 150)) $((fy - 8)) $((fx + 150)) $((fy + 8))
kill "$pid"
wait "$pid"
exit 0
)script";

class FrameworkScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
    for (const char* tool : {"xdotool", "xwd", "python3"})
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
    folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(std::filesystem::exists(folder / "q9_dialogs_screen_program")) << folder / "q9_dialogs_screen_program";
  }
  std::filesystem::path folder;
  TempFolder out;
};

TEST_F(FrameworkScreen, RealXInputMovesTheSplitterAndDropsARowInTheFieldUnderXvfb) {
  const int status = RunScreenScript(std::string(kWaitFor) + kSteps, folder / "q9_dialogs_screen_program", out.Path());
  ASSERT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  std::vector<std::string> states;
  int sx = 0, sy = 0, rx = 0, ry = 0, fx = 0, fy = 0;
  for (const std::string& line : TextLines(ReadText(out / "lines"))) {
    if (line.rfind("state", 0) == 0) states.push_back(line);
    if (line.rfind("places", 0) == 0) std::sscanf(line.c_str(), "places %d %d %d %d %d %d", &sx, &sy, &rx, &ry, &fx, &fy);
  }
  ASSERT_GE(states.size(), 3u) << ReadText(out / "lines");
  EXPECT_EQ(states.front(), "state split=200 tree=195 text=");
  EXPECT_EQ(states.back(), "state split=240 tree=235 text=Invoices") << "the row's text dropped in the field";

  XwdImage before, split, drop;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "split.xwd", &split));
  ASSERT_TRUE(ReadXwd(out / "drop.xwd", &drop));
  EXPECT_GT(ChangedPixels(before, split, uint32_t(sx + 36), uint32_t(sy - 40), uint32_t(sx + 44), uint32_t(sy + 40)), 40)
      << "the splitter drawn at its new place";
  EXPECT_GT(ChangedPixels(split, drop, uint32_t(fx - 150), uint32_t(fy - 8), uint32_t(fx + 150), uint32_t(fy + 8)), 20)
      << "the dropped text in the field";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(split, folder / "screenshots" / "framework-split.png"));
  EXPECT_TRUE(WritePng(drop, folder / "screenshots" / "framework-drop.png"));
}

}  // namespace
