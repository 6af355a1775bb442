// The grid on the SDL2 screen in a real X server: the grid program (tests/programs/GridProgram.cpp)
// runs under Xvfb with Q9_DISPLAY=sdl, and real X input (xdotool) selects rows 2 to 4 by a drag,
// widens the first column by dragging its header edge, and enters the text of row 3 by a double click,
// typing and Return; Shift with the arrow keys extends and shrinks a selection of rows from where it
// began; the program reports what changed after each. Window dumps (xwd) show the
// highlight of the selected rows and the box over the cell being entered; they are saved beside the
// test program as screenshots/grid.png and screenshots/grid-entering.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// wait_for TEXT: reads the program's lines until one begins with TEXT, within a bound. Once it has
// handled all input the program tells what it saw ("seen X Y down|up PRESSES KEYS").
// changed NAME BEFORE LEFT TOP RIGHT BOTTOM: dumps the window to "$out/NAME.xwd" until the rectangle
// (right and bottom outside it) differs from the dump BEFORE in more than 4 pixels, within a bound. A
// drag is followed by a loop of the program that reads the mouse and button as they are, so each move
// waits until the program has drawn what it makes of it, before the next input goes.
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

// The program tells the screen points it wants pressed; each action waits for its state line.
constexpr const char* kSteps = R"script(next
read -r _ x2 y2 x4 y4 ex ey nx ny <<< "$last"
wait_for state
id=$(xdotool search --sync --onlyvisible --name '^Q9 grid test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/before.xwd"
# A press on row 2 dragged to row 4 selects the three rows.
ym=$(( (y2 + y4) / 2 ))
xdotool mousemove --window "$id" "$x2" "$y2" mousedown 1
xdotool mousemove --window "$id" "$x2" "$ym"; changed row3 "$out/before.xwd" $((x2 - 20)) $((ym - 3)) $((x2 + 20)) $((ym + 3))
xdotool mousemove --window "$id" "$x4" "$y4"; changed row4 "$out/before.xwd" $((x4 - 20)) $((y4 - 3)) $((x4 + 20)) $((y4 + 3))
xdotool mouseup 1; wait_for state
xwd -id "$id" -silent > "$out/rows.xwd"
# The header edge of column 1 dragged 40 pixels right widens it.
xdotool mousemove --window "$id" "$ex" "$ey" mousedown 1
xdotool mousemove --window "$id" $((ex + 20)) "$ey"; changed edge20 "$out/rows.xwd" $((ex + 18)) 0 $((ex + 23)) $((ey + 3))
xdotool mousemove --window "$id" $((ex + 40)) "$ey"; changed edge40 "$out/rows.xwd" $((ex + 38)) 0 $((ex + 43)) $((ey + 3))
xdotool mouseup 1; wait_for state
xwd -id "$id" -silent > "$out/selected.xwd"
# A double click on the text of row 3 enters it; typed text and Return store it.
xdotool mousemove --window "$id" "$nx" "$ny" click --repeat 2 --delay 80 1; wait_for "seen $nx $ny up 4 0"
xdotool type --delay 50 Zed; wait_for "seen $nx $ny up 4 3"
xwd -id "$id" -silent > "$out/entering.xwd"
xdotool key Return; wait_for state
kill "$pid"
wait "$pid"
exit 0
)script";

// The program's lines that begin with `kind`.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line.rfind(kind, 0) == 0) kept.push_back(line);
  return kept;
}

// The grid program beside the test program, run by a script under Xvfb in a scene ("" the first one).
class GridScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
    for (const char* tool : {"xdotool", "xwd", "python3"})
      ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
    folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(std::filesystem::exists(folder / "q9_grids_screen_program")) << folder / "q9_grids_screen_program";
  }
  // The lines the program told.
  std::vector<std::string> Run(const char* script, const char* scene) {
    if (*scene) setenv("Q9_GRID_SCENE", scene, 1);
    const int status = RunScreenScript(std::string(kWaitFor) + script, folder / "q9_grids_screen_program", out.Path());
    unsetenv("Q9_GRID_SCENE");
    EXPECT_EQ(status, 0) << "the script or the program failed; the program's stderr: " << ReadText(out / "stderr");
    return TextLines(ReadText(out / "lines"));
  }
  std::filesystem::path folder;
  TempFolder out;
};

TEST_F(GridScreen, RealXInputSelectsResizesAndEntersUnderXvfb) {
  const std::vector<std::string> all = Run(kSteps, "");
  const std::vector<std::string> places = LinesOf(all, "places"), lines = LinesOf(all, "state");
  ASSERT_EQ(places.size(), 1u) << ReadText(out / "lines");
  ASSERT_EQ(lines.size(), 5u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  int x2 = 0, y2 = 0, x4 = 0, y4 = 0, ex = 0, ey = 0, nx = 0, ny = 0;
  ASSERT_EQ(std::sscanf(places[0].c_str(), "places %d %d %d %d %d %d %d %d", &x2, &y2, &x4, &y4, &ex, &ey, &nx, &ny), 8);
  int width = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "state rows= width=%d", &width), 1) << lines[0];
  const auto state = [](const char* rows, int w, const char* name) {
    return std::string("state rows=") + rows + " width=" + std::to_string(w) + " name3=" + name;
  };
  EXPECT_EQ(lines[0], state("", width, "row 3"));
  EXPECT_EQ(lines[1], state("2,3,4", width, "row 3")) << "the drag from row 2 to row 4";
  EXPECT_EQ(lines[2], state("2,3,4", width + 40, "row 3")) << "the header edge dragged 40 pixels";
  EXPECT_EQ(lines[3], state("3", width + 40, "row 3")) << "the double click's first press selects its row";
  EXPECT_EQ(lines[4], state("3", width + 40, "Zed")) << "typed and stored by Return";

  XwdImage before, selected, entering;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before)) << "no first dump";
  ASSERT_TRUE(ReadXwd(out / "selected.xwd", &selected)) << "no dump after the selection";
  ASSERT_TRUE(ReadXwd(out / "entering.xwd", &entering)) << "no dump while entering";
  // The window shows the virtual screen at its own scale, 1 under Xvfb: the program's points are the dump's.
  const uint32_t top2 = uint32_t(y2 - 6), bottom4 = uint32_t(y4 + 6);
  EXPECT_GT(ChangedPixels(before, selected, uint32_t(x2 - 20), top2, uint32_t(x2 + 20), bottom4), 40 * 30)
      << "the highlight of rows 2 to 4";
  EXPECT_EQ(ChangedPixels(before, selected, uint32_t(x2 - 20), bottom4 + 14, uint32_t(x2 + 20), bottom4 + 30), 0)
      << "row 6 is left as it was";
  EXPECT_GT(ChangedPixels(selected, entering, uint32_t(nx - 150), uint32_t(ny - 6), uint32_t(nx + 150),
                          uint32_t(ny + 6)), 40)
      << "the box over row 3 with the typed text";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(selected, folder / "screenshots" / "grid.png"));
  EXPECT_TRUE(WritePng(entering, folder / "screenshots" / "grid-entering.png"));
}

// A click selects row 2; Shift+Down twice extends the selection to rows 2 to 4, Shift+Up takes row 4
// back, and Down alone leaves one row, the one after where the selection began.
constexpr const char* kShiftArrowsScript = R"script(next
read -r _ x2 y2 x4 y4 ex ey nx ny <<< "$last"
wait_for state
id=$(xdotool search --sync --onlyvisible --name '^Q9 grid test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" "$x2" "$y2" click 1; wait_for state
xdotool key shift+Down; wait_for state
xdotool key shift+Down; wait_for state
xdotool key shift+Up; wait_for state
xdotool key Down; wait_for state
kill "$pid"
wait "$pid"
exit 0
)script";

TEST_F(GridScreen, ShiftWithTheArrowKeysExtendsTheRowsSelectedUnderXvfb) {
  const std::vector<std::string> lines = LinesOf(Run(kShiftArrowsScript, ""), "state");
  ASSERT_EQ(lines.size(), 6u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  const auto rows = [&](size_t n) {
    const std::string& line = lines[n];
    const size_t from = line.find("rows=") + 5;
    return line.substr(from, line.find(' ', from) - from);
  };
  EXPECT_EQ(rows(1), "2") << "the click";
  EXPECT_EQ(rows(2), "2,3") << "Shift+Down";
  EXPECT_EQ(rows(3), "2,3,4") << "Shift+Down again";
  EXPECT_EQ(rows(4), "2,3") << "Shift+Up";
  EXPECT_EQ(rows(5), "3") << "Down alone";
}

// The split box dragged down splits the grid into two pane rows; a wheel turn over the lower pane
// scrolls it alone.
constexpr const char* kSplitSteps = R"script(next
read -r _ bx by ty lx ly <<< "$last"
wait_for panes
id=$(xdotool search --sync --onlyvisible --name '^Q9 grid test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/before.xwd"
ym=$(( (by + ty) / 2 ))
# The bar's feedback is inverted on the screen's port, which the window's dump does not show, and the
# drag's loop reads the mouse as it is: nothing outside tells that a move was seen, so the moves are
# paced.
xdotool mousemove --window "$id" "$bx" "$by" mousedown 1
sleep 0.2
xdotool mousemove --window "$id" "$bx" "$ym"
sleep 0.2
xdotool mousemove --window "$id" "$bx" "$ty"
sleep 0.2
xdotool mouseup 1; wait_for panes
xdotool mousemove --window "$id" "$lx" "$ly"; wait_for "seen $lx $ly up 1 "
xdotool click 5; wait_for panes
xwd -id "$id" -silent > "$out/split.xwd"
# The bar itself dragged 40 pixels down.
xdotool mousemove --window "$id" "$lx" "$ty" mousedown 1
sleep 0.2
xdotool mousemove --window "$id" "$lx" $((ty + 20))
sleep 0.2
xdotool mousemove --window "$id" "$lx" $((ty + 40))
sleep 0.2
xdotool mouseup 1; wait_for panes
kill "$pid"
wait "$pid"
exit 0
)script";

TEST_F(GridScreen, RealXInputSplitsTheGridAndScrollsOnePaneUnderXvfb) {
  const std::vector<std::string> all = Run(kSplitSteps, "split");
  const std::vector<std::string> places = LinesOf(all, "places"), lines = LinesOf(all, "panes");
  ASSERT_EQ(places.size(), 1u) << ReadText(out / "lines");
  ASSERT_EQ(lines.size(), 4u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  int bx = 0, by = 0, ty = 0, lx = 0, ly = 0;
  ASSERT_EQ(std::sscanf(places[0].c_str(), "places %d %d %d %d %d", &bx, &by, &ty, &lx, &ly), 5) << places[0];
  EXPECT_EQ(lines[0], "panes rows=1 split=0 upper=0 lower=0");
  int splitOrigin = 0, lower = 0;
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "panes rows=2 split=110 upper=0 lower=%d", &splitOrigin), 1)
      << "the split box dragged down: " << lines[1];
  EXPECT_GT(splitOrigin, 0) << "the lower pane goes on where the upper one ends";
  ASSERT_EQ(std::sscanf(lines[2].c_str(), "panes rows=2 split=110 upper=0 lower=%d", &lower), 1)
      << "the upper pane moved: " << lines[2];
  EXPECT_GT(lower, splitOrigin) << "the wheel over the lower pane";
  EXPECT_EQ(lines[3].rfind("panes rows=2 split=150 upper=0 lower=", 0), 0u) << "the bar dragged: " << lines[3];

  XwdImage before, split;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before)) << "no first dump";
  ASSERT_TRUE(ReadXwd(out / "split.xwd", &split)) << "no dump after the split";
  EXPECT_GT(ChangedPixels(before, split, uint32_t(lx - 100), uint32_t(ty), uint32_t(lx + 100), uint32_t(ty + 4)), 100)
      << "the split bar";
  EXPECT_GT(ChangedPixels(before, split, uint32_t(lx - 100), uint32_t(ly - 20), uint32_t(lx + 100), uint32_t(ly + 20)), 100)
      << "the lower pane shows other rows";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(split, folder / "screenshots" / "grid-split.png"));
}

}  // namespace
