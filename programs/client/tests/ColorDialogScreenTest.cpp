// The colour dialog on the SDL2 screen in a real X server: the colour program
// (tests/programs/ColorDialogProgram.cpp) asks twice for a colour under Xvfb with Q9_DISPLAY=sdl.
// Real X input (xdotool) picks a basic colour with a click, drags across the hue and saturation
// field, types the red number and confirms with Return; then picks a colour and cancels with
// Escape. The dumps show the colour chosen in the dialog's swatch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/DesktopScripts.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/dialogs/ColorChooserDialog.h"

namespace {

constexpr const char* kScriptHead = R"script(set -u
program=$1 out=$2 cellX=$3 cellY=$4 fieldX=$5 fieldY=$6 log=lines
cd "$out"
coproc DIALOG { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${DIALOG[0]}"
pid=$DIALOG_PID
)script";

constexpr const char* kScript = R"script(
until_line "dialog at"
read -r _ _ left top <<< "$(grep 'dialog at' "$out/$log" | head -n 1)"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9 colour test$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled shown "$out/none.xwd"
xdotool mousemove --window "$id" $((left + cellX)) $((top + cellY)) click 1
settled picked "$out/shown.xwd"
xdotool mousemove --window "$id" $((left + fieldX)) $((top + fieldY)) mousedown 1
xdotool mousemove --window "$id" $((left + fieldX + 20)) $((top + fieldY + 10))
xdotool mousemove --window "$id" $((left + fieldX + 40)) $((top + fieldY + 20)) mouseup 1
settled dragged "$out/picked.xwd"
xdotool type --delay 80 "200"
settled typed "$out/dragged.xwd"
xdotool key Return
until_line "chosen "
until_line "dialog at"
settled again "$out/none.xwd"
xdotool mousemove --window "$id" $((left + cellX)) $((top + cellY)) click 1
settled cancelling "$out/again.xwd"
xdotool key Escape
until_line "unchanged "
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ColorDialogScreen, RealInputPicksDragsTypesConfirmsAndCancels) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  std::ofstream(out / "colour.sh") << kScriptHead << kDesktopScriptFunctions << kScript;
  const ColorChooserGeometry& g = GetColorChooserGeometry();
  // Basic cell 8: the first of the second row, full red.
  const int cellX = g.basic.left + g.cellWidth / 2 - 2, cellY = g.basic.top + g.cellHeight + g.cellHeight / 2 - 2;
  const int fieldX = g.field.left + 30, fieldY = g.field.top + 30;
  const std::string command = "timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "colour.sh") +
                              "' '" + Q9_COLOR_PROGRAM + "' '" + out.Path() + "' " + std::to_string(cellX) + " " +
                              std::to_string(cellY) + " " + std::to_string(fieldX) + " " + std::to_string(fieldY) +
                              " 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "stderr");
  // The drag ended 70 pixels into the field and 50 down: hue 140 degrees, saturation 155 of 255, at
  // the full brightness of the red picked before (green 255, blue about 151; the press alone would
  // have given blue 60); the keys then typed the red as 200.
  const size_t chosen = lines.find("chosen ");
  ASSERT_NE(chosen, std::string::npos) << lines;
  const std::string hex = lines.substr(chosen + 7, 6);
  const unsigned long rgb = std::stoul(hex, nullptr, 16);
  EXPECT_EQ(rgb >> 16, 200u) << hex;
  EXPECT_EQ((rgb >> 8) & 0xFF, 255u) << hex;
  EXPECT_NEAR(double(rgb & 0xFF), 151, 4) << hex;
  EXPECT_NE(lines.find("unchanged 000000\n"), std::string::npos) << lines;
  // The swatch of the colour chosen, right of the one the dialog started at, shows the red picked.
  XwdImage image;
  ASSERT_TRUE(ReadXwd(out / "picked.xwd", &image));
  const size_t at = lines.find("dialog at ");
  int left = 0, top = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "dialog at %d %d", &left, &top), 2);
  EXPECT_EQ(image.At(uint32_t(left + g.chosenSwatch.left + 10), uint32_t(top + g.chosenSwatch.top + 10)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.At(uint32_t(left + g.startSwatch.left + 10), uint32_t(top + g.startSwatch.top + 10)) & 0xFFFFFF, 0x000000u)
      << "the colour it started at";
}

}  // namespace
