// Form objects on the SDL2 screen in a real X server: the form program
// (tests/programs/FormObjectsProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) opens the pop-up menu and chooses its third row, presses the bevel check button and
// clicks the second tab, which shows the second page; the program reports what changed after each.
// Window dumps (xwd) show the open list and the second page; they are saved beside the test program
// as screenshots/form-popup.png and screenshots/form-tabs.png.
#include <gtest/gtest.h>

#include <cstdio>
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

constexpr const char* kScript = R"script(next
read -r _ px py rx ry bx by tx ty <<< "$last"
next
id=$(xdotool search --sync --onlyvisible --name '^Q9 form objects test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/before.xwd"
# A click opens the pop-up's list; a click on its third row chooses it.
xdotool mousemove --window "$id" "$px" "$py" click 1
sleep 0.4
xwd -id "$id" -silent > "$out/open.xwd"
xdotool mousemove --window "$id" "$rx" "$ry" click 1; next
# The bevel check button is pressed.
xdotool mousemove --window "$id" "$bx" "$by" click 1; next
# The second tab shows the second page.
xdotool mousemove --window "$id" "$tx" "$ty" click 1; next
sleep 0.3
xwd -id "$id" -silent > "$out/tabs.xwd"
kill "$pid"
wait "$pid"
exit 0
)script";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FormObjectsScreen, APopUpABevelAndATabControlWorkWithRealXInputUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_forms_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  const int status = RunScreenScript(kScript, program, out.Path());
  EXPECT_EQ(status, 0) << "the script or the program failed; the program's stderr: " << ReadText(out / "stderr");

  const std::vector<std::string> lines = Lines(ReadText(out / "lines"));
  ASSERT_EQ(lines.size(), 5u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr");
  int px = 0, py = 0, rx = 0, ry = 0, bx = 0, by = 0, tx = 0, ty = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "places %d %d %d %d %d %d %d %d", &px, &py, &rx, &ry, &bx, &by, &tx, &ty), 8);
  EXPECT_EQ(lines[1], "state popup=1 bevel=0 tab=1 page=1");
  EXPECT_EQ(lines[2], "state popup=3 bevel=0 tab=1 page=1") << "the third row chosen";
  EXPECT_EQ(lines[3], "state popup=3 bevel=1 tab=1 page=1") << "the bevel pressed";
  EXPECT_EQ(lines[4], "state popup=3 bevel=1 tab=2 page=2") << "the second tab and its page";

  XwdImage before, open, tabs;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before)) << "no first dump";
  ASSERT_TRUE(ReadXwd(out / "open.xwd", &open)) << "no dump of the open list";
  ASSERT_TRUE(ReadXwd(out / "tabs.xwd", &tabs)) << "no dump of the second page";
  // The window shows the virtual screen at its own scale, 1 under Xvfb: the program's points are the dump's.
  EXPECT_GT(ChangedPixels(before, open, uint32_t(rx - 40), uint32_t(ry - 25), uint32_t(rx + 40), uint32_t(ry + 10)), 100)
      << "the open list under the pop-up";
  EXPECT_GT(ChangedPixels(before, tabs, uint32_t(tx - 100), uint32_t(ty + 20), uint32_t(tx + 150), uint32_t(ty + 70)),
            100)
      << "the second page's button in place of the first's";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(open, folder / "screenshots" / "form-popup.png"));
  EXPECT_TRUE(WritePng(tabs, folder / "screenshots" / "form-tabs.png"));
}

}  // namespace
