// The icon toolbar on the SDL2 screen in a real X server: the toolbar program
// (tests/programs/ToolbarProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl and shows two menus' items
// as buttons under the menu bar; real X input (xdotool) moves the mouse over the first button, which
// stands out, clicks the second, drags the strip off the top (it floats) and its window back by its
// caption (it docks), and clicks the fourth; the program is told of the items chosen. The dumps (xwd)
// are saved beside the test program as screenshots/toolbar.png, toolbar-hover.png and
// toolbar-floating.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

// The strip lies under the 20-pixel menu bar; its buttons' middles are 15 pixels below its top.
constexpr const char* kBody = R"script(next
id=$(xdotool search --sync --onlyvisible --name '^Q9 toolbar test$')
xdotool windowfocus --sync "$id"
sleep 0.5
xwd -id "$id" -silent > "$out/plain.xwd"
xdotool mousemove --window "$id" 20 35
sleep 1
xwd -id "$id" -silent > "$out/hover.xwd"
xdotool mousemove --window "$id" 45 35 click 1; next
# Its empty part dragged down: it floats, its content 15 pixels above the drop, 40 left of it.
xdotool mousemove --window "$id" 300 35 mousedown 1
xdotool mousemove --window "$id" 300 120 mousemove --window "$id" 400 300 mouseup 1; next
sleep 0.5
xwd -id "$id" -silent > "$out/floating.xwd"
# By its caption back under the menu bar: docked.
xdotool mousemove --window "$id" 400 279 mousedown 1
xdotool mousemove --window "$id" 400 150 mousemove --window "$id" 400 30 mouseup 1; next
xdotool mousemove --window "$id" 102 35 click 1; next
wait "$pid"
)script";

TEST(ToolbarScreen, TheIconToolbarAnswersRealClicksUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_toolbar_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kBody;
  // The toolbar's kept place goes to a profile of the test's own, not the user's, which other tests write too.
  std::filesystem::create_directories(out / "config");
  const std::string command = "Q9_WINDOWS_FOLDER='" + (out / "config") + "' timeout 60 " + XvfbRun() + " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") +
                              "' '" + program.string() + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(ReadText(out / "lines"), "shown\nchoice 3101 2\nfloating\ndocked\nchoice 3102 2\n")
      << "the program's stderr: " << ReadText(out / "stderr") << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(status, 0) << ReadText(out / "stderr");

  XwdImage plain, hover;
  ASSERT_TRUE(ReadXwd(out / "plain.xwd", &plain)) << "no window dump";
  ASSERT_TRUE(ReadXwd(out / "hover.xwd", &hover)) << "no dump while hovering";
  EXPECT_EQ(plain.At(20, 35), 0x404040u) << "the first button's mark";
  EXPECT_EQ(plain.At(3, 35), 0xDDDDDDu) << "the strip's face";
  EXPECT_GT(ChangedPixels(hover, plain, 7, 23, 33, 48), 20) << "the hovered button stands out";
  EXPECT_EQ(ChangedPixels(hover, plain, 60, 23, 120, 48), 0) << "the others stay as they were";
  XwdImage floating;
  ASSERT_TRUE(ReadXwd(out / "floating.xwd", &floating)) << "no dump of the floating toolbar";
  EXPECT_EQ(floating.At(380, 300), 0x404040u) << "the floating window's first button, 20 in from its left";
  EXPECT_NE(floating.At(20, 35), 0x404040u) << "the strip left the top";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(floating, folder / "screenshots" / "toolbar-floating.png"));
  EXPECT_TRUE(WritePng(plain, folder / "screenshots" / "toolbar.png"));
  EXPECT_TRUE(WritePng(hover, folder / "screenshots" / "toolbar-hover.png"));
}

}  // namespace
