// The file dialog on the SDL2 screen in a real X server: the browser program
// (tests/programs/FileBrowserProgram.cpp) asks for a file to open under Xvfb with Q9_DISPLAY=sdl, and
// real X input (xdotool) climbs from "docs/inner" to "docs" (the Left key), chooses the Tables filter
// (a click on the type chooser), types the beginning of a name, completes it with Tab and opens it
// with Return. Each step waits until the window's dump has changed and holds still.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/DesktopScripts.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/dialogs/FileBrowserDialog.h"

namespace {

constexpr const char* kScriptHead = R"script(set -u
program=$1 out=$2 filterX=$3 filterY=$4 log=lines
cd "$out"
coproc BROWSER { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${BROWSER[0]}"
pid=$BROWSER_PID
)script";

constexpr const char* kScript = R"script(
until_line "browser at"
read -r _ _ left top <<< "$(grep 'browser at' "$out/$log")"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9 browser test$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled shown "$out/none.xwd"
xdotool key Left
settled climbed "$out/shown.xwd"
xdotool mousemove --window "$id" $((left + filterX)) $((top + filterY)) click 1
settled filtered "$out/climbed.xwd"
xdotool type --delay 80 "tab"
xdotool key --delay 80 Tab
settled completed "$out/filtered.xwd"
xdotool key Return
until_line "opened "
wait "$pid"
echo $? > "$out/status"
)script";

TEST(FileBrowserScreen, RealInputClimbsFiltersCompletesAndOpens) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  std::ofstream(out / "browser.sh") << kScriptHead << kDesktopScriptFunctions << kScript;
  const FileBrowserGeometry& g = GetFileBrowserGeometry();
  const std::string filterX = std::to_string(g.filter.left + 20);
  const std::string filterY = std::to_string((g.filter.top + g.filter.bottom) / 2);
  const std::string command = "timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "browser.sh") +
                              "' '" + Q9_BROWSER_PROGRAM + "' '" + out.Path() + "' " + filterX + " " + filterY +
                              " 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(lines.find("opened " + (out / "docs/table.csv") + "\n"), std::string::npos) << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "stderr");
  // Each step drew the list's names.
  for (const char* dump : {"shown.xwd", "climbed.xwd", "filtered.xwd", "completed.xwd"}) {
    XwdImage image;
    ASSERT_TRUE(ReadXwd(out / dump, &image)) << dump;
    int32_t dark = 0;
    for (uint32_t p : image.pixels) dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    EXPECT_GT(dark, 50) << dump;
  }
}

}  // namespace
