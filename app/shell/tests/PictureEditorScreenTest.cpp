// The picture editor on the SDL2 screen in a real X server: the picture editor program
// (tests/programs/PictureEditorProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl and opens the
// stand-alone editor on a white picture zoomed by 4; real X input (xdotool) drags the pencil across
// one row of pixels, then closes the editor with Escape and keeps the changes with Return; the
// picture handed back holds exactly that row. The dump (xwd) is saved as screenshots/picture-editor.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kBody = R"script(wait_for shown
set -- $last
x=$2 y=$3
id=$(xdotool search --sync --onlyvisible --name '^Q9 picture editor test$')
xdotool windowfocus --sync "$id"
sleep 0.5
# The pencil from pixel (2, 3) to pixel (9, 3): 4 screen pixels a picture pixel.
xdotool mousemove --window "$id" $((x + 8)) $((y + 12)) mousedown 1
sleep 0.2
xdotool mousemove --window "$id" $((x + 20)) $((y + 12))
sleep 0.2
xdotool mousemove --window "$id" $((x + 36)) $((y + 12))
sleep 0.2
xdotool mouseup 1
sleep 0.5
xwd -id "$id" -silent > "$out/editor.xwd"
xdotool key Escape
sleep 0.5
xdotool key Return
wait_for result
next
wait "$pid"
)script";

TEST(PictureEditorScreen, ThePencilDraggedByRealInputDrawsThePixelsKept) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_picture_editor_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << kBody;
  std::filesystem::create_directories(out / "config");
  const std::string command = "Q9_WINDOWS_FOLDER='" + (out / "config") + "' timeout 60 " + XvfbRun() + " -s '-screen 0 1024x768x24' bash '" +
                              (out / "check.sh") + "' '" + program.string() + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::vector<std::string> lines = TextLines(ReadText(out / "lines"));
  ASSERT_GE(lines.size(), 3u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                              << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(lines[lines.size() - 2], "result 40 30");
  EXPECT_EQ(lines.back(), "dark 2,3 3,3 4,3 5,3 6,3 7,3 8,3 9,3");
  EXPECT_EQ(status, 0) << ReadText(out / "stderr");

  XwdImage shown;
  ASSERT_TRUE(ReadXwd(out / "editor.xwd", &shown)) << "no window dump";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(shown, folder / "screenshots" / "picture-editor.png"));
}

}  // namespace
