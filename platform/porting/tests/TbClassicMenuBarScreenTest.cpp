// The classic bar on the SDL2 screen in a real X server: the menu-bar program
// (tests/programs/MenuBarProgram.cpp) runs under Xvfb; real X input (xdotool) presses its titles,
// drags to items, clicks and types its command key, and the lines it writes tell what each loop
// chose. The window's pixels, dumped while a drop-down is open, show the band and the drop-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// The drop-down of a title opens at the band's last row below its left end, 18 pixels an item:
// Open from 19, Close from 37, the separator from 55, Ruler from 63.
constexpr const char* kBody = R"script(next
read -r _ l1 r1 l2 r2 <<< "$last"
echo "$l1 $r1 $l2 $r2" > "$out/titles"
id=$(xdotool search --sync --onlyvisible --name '^Q9 menu bar test$')
xdotool windowfocus --sync "$id"
x1=$((l1 + 8)) x2=$((l2 + 8))
xdotool mousemove --window "$id" $x1 10 mousedown 1; next
xwd -id "$id" -silent > "$out/open.xwd"
xdotool mousemove --window "$id" $((x1 + 10)) 28 mouseup 1; next
xdotool mousemove --window "$id" $x2 10 click 1; next
xdotool mousemove --window "$id" $((x2 + 10)) 46 click 1; next
xdotool mousemove --window "$id" $x1 10 mousedown 1; next
xdotool mousemove --window "$id" $((x1 + 10)) 46 mouseup 1
xdotool mousemove --window "$id" 600 500 click 1; next
xdotool key ctrl+o; next
xdotool key Escape; next
wait "$pid"
)script";

const char* const kLines[] = {
    "open", "chose 128 1",  // pressed on File, released on Open
    "open", "chose 129 2",  // clicked on Edit, then on Copy
    "open", "chose 0 0",    // released on the disabled Close, then a click outside
    "key 128 1",            // Ctrl+O
    "end",
};

TEST(ClassicMenuBarScreen, RealXInputPullsDownTheBarAndChoosesUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "q9_porting_menubar_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  const int status = RunScreenScript(kBody, program, out.Path());
  const std::vector<std::string> lines = TextLines(ReadText(out / "lines"));
  ASSERT_FALSE(lines.empty()) << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  std::string expected = lines[0].rfind("shown ", 0) == 0 ? lines[0] + "\n" : std::string("shown ...\n");
  for (const char* line : kLines) expected += std::string(line) + "\n";
  EXPECT_EQ(ReadText(out / "lines"), expected) << "the program's stderr: " << ReadText(out / "stderr");
  EXPECT_EQ(status, 0) << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");

  XwdImage open;
  ASSERT_TRUE(ReadXwd(out / "open.xwd", &open)) << "no dump while the drop-down was open";
  int l1 = 0, r1 = 0;
  ASSERT_EQ(std::sscanf(ReadText(out / "titles").c_str(), "%d %d", &l1, &r1), 2);
  // The darkest and lightest pixels of a row of the drop-down, and of the band's title.
  auto range = [&](int top, int bottom, int left, int right, uint32_t* darkest, uint32_t* lightest) {
    *darkest = 0xFF;
    *lightest = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t blue = open.At(uint32_t(x), uint32_t(y)) & 0xFF;
        *darkest = std::min(*darkest, blue);
        *lightest = std::max(*lightest, blue);
      }
  };
  uint32_t dark = 0, light = 0;
  range(21, 35, l1 + 13, l1 + 60, &dark, &light);
  EXPECT_LT(dark, 0x40u) << "Open in black";
  EXPECT_EQ(light, 0xFFu) << "on white";
  range(39, 53, l1 + 13, l1 + 60, &dark, &light);
  EXPECT_GE(dark, 0x60u) << "Close greyed";
  EXPECT_LT(dark, 0xC0u) << "but drawn";
  range(65, 79, l1 + 1, l1 + 13, &dark, &light);
  EXPECT_LT(dark, 0x40u) << "Ruler's mark";
  range(2, 18, l1, r1, &dark, &light);
  EXPECT_LT(dark, 0x80u) << "the pressed title is drawn highlighted in the band";
}

}  // namespace
