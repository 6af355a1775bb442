// A pop-up menu with a sub-menu on the SDL2 screen in a real X server: the menu-bar program
// (tests/programs/MenuBarProgram.cpp) pops it up at a press of real X input (xdotool); a click on an
// item chooses it, and keys open the sub-menu and choose in it. The window's pixels, dumped while
// the menu is open, show the menu at the press.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// The press at (300, 300) opens the menu at (302, 302), 18 pixels an item: Open from 302, More from 320.
constexpr const char* kBody = R"script(next
id=$(xdotool search --sync --onlyvisible --name '^Q9 menu bar test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" 300 300 mousedown 1 mouseup 1
sleep 0.5
xwd -id "$id" -silent > "$out/open.xwd"
xdotool mousemove --window "$id" 315 311 click 1; next
xdotool mousemove --window "$id" 300 300 mousedown 1 mouseup 1
sleep 0.5
xdotool key Down Down Right Down Return; next
xdotool mousemove --window "$id" 300 300 mousedown 1 mouseup 1
sleep 0.5
xdotool key Escape; next
xdotool key Escape; next
wait "$pid"
)script";

const char* const kLines[] = {
    "popup 130 1",  // a click on Open
    "popup 131 2",  // More's sub-menu opened by keys, Beta chosen
    "popup 0 0",    // dismissed
    "end",
};

TEST(PopUpMenuScreen, RealXInputChoosesInAPopUpAndItsSubMenuUnderXvfb) {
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
  ASSERT_TRUE(ReadXwd(out / "open.xwd", &open)) << "no dump while the menu was open";
  auto darkest = [&](int top, int bottom, int left, int right) {
    uint32_t dark = 0xFF;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) dark = std::min(dark, open.At(uint32_t(x), uint32_t(y)) & 0xFF);
    return dark;
  };
  EXPECT_LT(darkest(304, 318, 315, 345), 0x40u) << "Open in black below and right of the press";
  EXPECT_LT(darkest(322, 336, 315, 345), 0x40u) << "More under it";
  EXPECT_GE(darkest(250, 290, 500, 600), 0xC0u) << "nothing drawn away from the menu";
}

}  // namespace
