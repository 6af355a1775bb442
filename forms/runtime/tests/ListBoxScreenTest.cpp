// The list box and a hierarchical list area of a form on the SDL2 screen in a real X server: the list
// box program (tests/programs/ListBoxProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) sorts the list box by a click on its first header, selects row 2 and enters its name by a
// second click once the double-click interval has passed, typing and Return, and opens the list's first
// item by its node box; the program reports what changed after each. Window dumps (xwd) show the sorted
// rows, the box over the cell being entered and the opened item; they are saved beside the test program
// as screenshots/listbox.png and screenshots/listbox-entering.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// The body after the screen scripts' opening (XvfbTools.h).
constexpr const char* kScript = R"script(next
read -r _ hx hy cx cy nx ny <<< "$last"
next
id=$(xdotool search --sync --onlyvisible --name '^Q9 list box test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/before.xwd"
# A click on the first header sorts the rows by their keys.
xdotool mousemove --window "$id" "$hx" "$hy" click 1; next
xwd -id "$id" -silent > "$out/sorted.xwd"
# A click selects row 2; a second one on it, well after, enters its name once the interval has passed.
xdotool mousemove --window "$id" "$cx" "$cy" click 1; next
sleep 1
xdotool mousemove --window "$id" "$cx" "$cy" click 1
sleep 1.5
xdotool type --delay 50 Zed
sleep 0.3
xwd -id "$id" -silent > "$out/entering.xwd"
xdotool key Return; next
# The node box of the list's first item opens it.
xdotool mousemove --window "$id" "$nx" "$ny" click 1; next
xwd -id "$id" -silent > "$out/opened.xwd"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(ListBoxScreen, RealXInputSortsEntersAndOpensUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_listbox_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  const int status = RunScreenScript(kScript, program, out.Path());
  EXPECT_EQ(status, 0) << "the script or the program failed; the program's stderr: " << ReadText(out / "stderr");

  const std::vector<std::string> lines = TextLines(ReadText(out / "lines"));
  ASSERT_EQ(lines.size(), 6u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  int hx = 0, hy = 0, cx = 0, cy = 0, nx = 0, ny = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "places %d %d %d %d %d %d", &hx, &hy, &cx, &cy, &nx, &ny), 6);
  EXPECT_EQ(lines[1], "state keys=312 name2=name 2 rows= lines=2");
  EXPECT_EQ(lines[2], "state keys=123 name2=name 2 rows= lines=2") << "the header click sorts up";
  EXPECT_EQ(lines[3], "state keys=123 name2=name 2 rows=2 lines=2") << "the first click selects row 2";
  EXPECT_EQ(lines[4], "state keys=123 name2=Zed rows=2 lines=2") << "the second click entered, Return stored";
  EXPECT_EQ(lines[5], "state keys=123 name2=Zed rows=2 lines=4") << "the node box opened the first item";

  XwdImage before, sorted, entering, opened;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before)) << "no first dump";
  ASSERT_TRUE(ReadXwd(out / "sorted.xwd", &sorted)) << "no dump after the sort";
  ASSERT_TRUE(ReadXwd(out / "entering.xwd", &entering)) << "no dump while entering";
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened)) << "no dump after the item opened";
  // The window shows the virtual screen at scale 1 under Xvfb: the program's points are the dump's.
  EXPECT_GT(ChangedPixels(before, sorted, uint32_t(cx - 150), uint32_t(cy - 30), uint32_t(cx + 100), uint32_t(cy + 30)),
            40)
      << "the rows show in their new order";
  EXPECT_GT(ChangedPixels(sorted, entering, uint32_t(cx - 20), uint32_t(cy - 6), uint32_t(cx + 120), uint32_t(cy + 6)),
            20)
      << "the box over row 2 with the typed text";
  EXPECT_GT(ChangedPixels(entering, opened, uint32_t(nx), uint32_t(ny), uint32_t(nx + 200), uint32_t(ny + 40)), 40)
      << "the children of the opened item";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(sorted, folder / "screenshots" / "listbox.png"));
  EXPECT_TRUE(WritePng(entering, folder / "screenshots" / "listbox-entering.png"));
}

}  // namespace
