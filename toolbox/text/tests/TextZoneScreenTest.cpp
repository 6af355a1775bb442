// The styled editor on the SDL2 screen in a real X server of its own with a German keyboard: the
// zone program (tests/programs/TextZoneProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl; real keys
// (xdotool) type umlauts and the sharp s where the German layout has them, Shift with the arrows
// selects, and Backspace deletes the selection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"

namespace {

constexpr const char* kSteps = R"script(wait_for() {
  local n
  for n in $(seq 80); do
    next
    case "$last" in "$1"*) return 0;; esac
  done
  echo "(no line beginning with \"$1\")" >> "$out/lines"
  exit 1
}
setxkbmap de || exit 3
next
read -r _ px py <<< "$last"
wait_for "text  sel=0,0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 text zone test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" 0 0 mousemove "$px" "$py" click 1
sleep 0.3
# The umlauts and the sharp s are keys of their own in the German layout.
xdotool key --delay 60 shift+g r udiaeresis ssharp e space shift+odiaeresis l space y z adiaeresis
wait_for "text Grüße Öl yzä sel=12,12"
xdotool key --delay 60 shift+Left shift+Left shift+Left
wait_for "text Grüße Öl yzä sel=9,12"
xdotool key --delay 60 BackSpace Return
wait_for "text Grüße Öl | sel=10,10"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(TextZoneScreen, GermanKeysTypeUmlautsAndShiftArrowsSelectUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  ASSERT_TRUE(OnPath("setxkbmap")) << "setxkbmap is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_text_zone_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kSteps;
  const std::string command = "timeout 60 " + XvfbRun() +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" + program.string() +
                              "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
}

}  // namespace
