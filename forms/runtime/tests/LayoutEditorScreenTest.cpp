// The layout editor's window on the SDL2 screen in a real X server: the layout program
// (tests/programs/LayoutEditorProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) drags the Customers form's Name field 100 pixels down and presses the palette's Save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"

namespace {

constexpr const char* kSteps = R"script(next
read -r _ fx fy sx sy <<< "$last"
wait_for "state top=42 saved=42"
id=$(xdotool search --sync --onlyvisible --name '^Q9 layout editor test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" "$fx" "$fy" mousedown 1
sleep 0.1
xdotool mousemove --window "$id" "$fx" $((fy + 50))
sleep 0.1
xdotool mousemove --window "$id" "$fx" $((fy + 100))
sleep 0.1
xdotool mouseup 1
wait_for "state top=142 saved=42"
xdotool mousemove --window "$id" "$sx" "$sy" click 1
wait_for "state top=142 saved=142"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(LayoutEditorScreen, RealXInputMovesAFieldAndSavesTheFormUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_layout_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  const int status = RunScreenScript(std::string(kWaitForLine) + kSteps, program, out.Path());
  EXPECT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
}

}  // namespace
