// The controls on the SDL2 screen in a real X server: the controls program
// (tests/programs/ControlsProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, real X clicks and keys
// (xdotool) work its push button, check box, toggle button, edit box, pop-up menu and Quit button,
// and the program reports each command its controls sent. The window's picture is read back from the server (xwd)
// and saved beside the test program as screenshots/controls.png; dumps taken as soon as the program
// has told of the check box's and the toggle button's commands show their new faces (the second is
// screenshots/clicked.png), and the program's maps show no GL driver; again while the menu is open as
// screenshots/menu.png, and while the menu bar's "Format" menu shows its colour grid as
// screenshots/menubar.png, before a click on the grid chooses a colour. Then the text drop-down's
// list opened by a key (screenshots/dropdown.png), the line-width chooser's and the menu button's
// menus worked by keys, and the colour chooser's grid (screenshots/chooser.png) chosen by a click.
#include <gtest/gtest.h>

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

// The window's content starts at (200, 150) on the virtual screen, which the native window shows
// at its own scale; each click waits for the program's line about it.
constexpr const char* kScript = R"script(set -u
program=$1 out=$2
coproc CONTROLS { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${CONTROLS[0]}"
pid=$CONTROLS_PID
next() {
  local line
  IFS= read -r -t 20 line <&3 || { echo "(no line within 20 s)" >> "$out/lines"; exit 1; }
  echo "$line" >> "$out/lines"
}
# The colour grid's place on the screen, told when it is first drawn.
place() {
  local line
  IFS= read -r -t 5 line <&3 || { echo "(no grid within 5 s)" >> "$out/lines"; exit 1; }
  read -r _ _ gx gy <<< "$line"
}
next
id=$(xdotool search --sync --onlyvisible --name '^Q9 controls test$')
xdotool windowfocus --sync "$id"
xwd -id "$id" -silent > "$out/controls.xwd"
# What the program carries: GL drivers mapped (none wanted) and its threads.
echo "gl $(grep -c -E 'libGL|_dri\.so' /proc/$pid/maps) $(grep '^Threads:' /proc/$pid/status)" > "$out/weight"
xdotool mousemove --window "$id" 240 182 click 1; next
# Each click's result is on the screen by the time the program has told of its command.
xdotool mousemove --window "$id" 230 217 click 1; next
xwd -id "$id" -silent > "$out/checked.xwd"
xdotool mousemove --window "$id" 320 182 click 1; next
xwd -id "$id" -silent > "$out/toggled.xwd"
xdotool mousemove --window "$id" 260 361 click 1
xdotool key ctrl+a a b c Return; next
xdotool mousemove --window "$id" 260 402 click 1; next
sleep 0.5
xwd -id "$id" -silent > "$out/menu.xwd"
xdotool mousemove --window "$id" 260 423 click 1; next
xdotool mousemove --window "$id" 20 9 click 1; next
xdotool mousemove --window "$id" 30 46
sleep 0.3
xdotool mousemove --window "$id" 30 28
place
sleep 0.5
xwd -id "$id" -silent > "$out/menubar.xwd"
xdotool mousemove --window "$id" $((gx + 5)) $((gy + 15)) click 1; next
xdotool mousemove --window "$id" 650 181 click 1
sleep 0.3
xdotool key Down; next
sleep 0.5
xwd -id "$id" -silent > "$out/dropdown.xwd"
xdotool key Down Return; next
# A value typed and taken that is no choice: the list opens on its rows, Down takes the first.
xdotool key ctrl+a P a r i s Return; next
xdotool key Down; next
sleep 0.5
xwd -id "$id" -silent > "$out/typed.xwd"
xdotool key Down Return; next
# Typed to while open, the list's choice follows the letters; Return takes what was typed.
xdotool key Down; next
xdotool key o
sleep 0.5
xwd -id "$id" -silent > "$out/typeahead.xwd"
xdotool key Return; next
xdotool mousemove --window "$id" 720 221 click 1
sleep 0.5
xdotool key Down Down Return; next
xdotool mousemove --window "$id" 620 261 click 1
sleep 0.5
xdotool key Down Return; next
xdotool mousemove --window "$id" 620 221 click 1
sleep 0.5
xwd -id "$id" -silent > "$out/chooser.xwd"
xdotool mousemove --window "$id" 618 250 click 1; next
xdotool mousemove --window "$id" 530 362 click 1; next
wait "$pid"
)script";

const char* const kLines[] = {
    "shown",
    "command 31 0",  // the push button: its command's value stays 0
    "command 70 1",  // the check box turned on
    "command 32 1",  // the toggle button held in
    "command 33 abc",  // the edit box: clicked, all selected, typed over and confirmed
    "menu drawn",  // the style button's menu open, its items drawn
    "command 35 1",  // the style button's menu: its first item chosen
    "bar open",  // a press on the menu bar's "Format" title
    "command 38 3381759",  // its colour grid: the cell of the second row's first colour (0xFF9933 as RGB)
    "list open",  // Down on the focused text drop-down opens its list
    "command 41 Lima",  // Down moves to the second city, Return takes it as the list closes
    "command 41 Paris",  // typed over it and taken by Return: no city of the list
    "list open",  // Down opens the list on its rows, none current
    "command 41 Berlin",  // Down takes the first
    "list open",
    "command 41 o",  // "o" typed to the open list moves its choice to Oslo; Return takes the text typed
    "command 44 1",  // the line-width chooser's menu: "Thin", width 1
    "command 55 ",  // the menu button's menu: its first item, "Small"
    "command 42 6684927",  // the colour chooser's grid: a cell of its third row
    "command 99 0",  // Quit
};

TEST(ControlsScreen, TheControlsAnswerRealClicksUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_controls_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScript;
  const std::string command = "timeout 60 " + XvfbRun() + " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") +
                              "' '" + program.string() + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());

  std::string expected;
  for (const char* line : kLines) expected += std::string(line) + "\n";
  EXPECT_EQ(ReadText(out / "lines"), expected) << "the program's stderr: " << ReadText(out / "stderr")
                                               << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(status, 0) << "the script or the program failed; the program's stderr: " << ReadText(out / "stderr");

  XwdImage picture;
  ASSERT_TRUE(ReadXwd(out / "controls.xwd", &picture)) << "no window dump";
  // The window's content starts at (200, 150); the looks draw the controls' faces over it.
  const uint32_t background = picture.At(410, 300);
  EXPECT_NE(picture.At(260, 175), background) << "the push button's face";
  EXPECT_NE(picture.At(300, 316), background) << "the text box's face";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(picture, folder / "screenshots" / "controls.png"));

  // The SDL2 screen draws in software: no GL driver in the program, one thread (the compiled-code loader
  // brings the code generator's library, the driver would bring its own GL libraries).
  EXPECT_EQ(ReadText(out / "weight"), "gl 0 Threads:\t1\n");

  // The check box's glyph shows its mark, and then the toggle button its held-in face, at once.
  XwdImage checked, toggled;
  ASSERT_TRUE(ReadXwd(out / "checked.xwd", &checked)) << "no dump after the check box's click";
  ASSERT_TRUE(ReadXwd(out / "toggled.xwd", &toggled)) << "no dump after the toggle button's click";
  EXPECT_GT(ChangedPixels(checked, picture, 222, 211, 240, 229), 6) << "the check box's mark";
  EXPECT_EQ(ChangedPixels(checked, picture, 240, 210, 340, 229), 0) << "the check box's label, left as it was";
  EXPECT_EQ(ChangedPixels(checked, picture, 312, 172, 388, 192), 0) << "the toggle button before its click";
  EXPECT_GT(ChangedPixels(toggled, checked, 312, 172, 388, 192), 40) << "the toggle button held in";
  EXPECT_TRUE(WritePng(toggled, folder / "screenshots" / "clicked.png"));

  XwdImage menu;
  ASSERT_TRUE(ReadXwd(out / "menu.xwd", &menu)) << "no dump of the open menu";
  // The menu opens below the style button, its top-left corner at (220, 414).
  EXPECT_GT(ChangedPixels(menu, picture, 224, 418, 280, 450), 56 * 32 / 2) << "the menu's items cover what was there";
  EXPECT_TRUE(WritePng(menu, folder / "screenshots" / "menu.png"));

  XwdImage bar;
  ASSERT_TRUE(ReadXwd(out / "menubar.xwd", &bar)) << "no dump of the open menu bar";
  // The bar's first title is highlighted; its menu hangs below it, the colour grid to the right,
  // its first cell white and the first of its second row orange.
  EXPECT_NE(bar.At(8, 5), picture.At(8, 5)) << "the open title's highlight";
  int32_t orange = 0;
  for (uint32_t y = 20; y < 240; ++y)
    for (uint32_t x = 40; x < 300; ++x) orange += bar.At(x, y) == 0xFF9933;
  EXPECT_GT(orange, 40) << "the grid's orange cells";
  EXPECT_TRUE(WritePng(bar, folder / "screenshots" / "menubar.png"));

  // The text drop-down's list opens below it, its three rows over (612, 194) to (758, 245).
  XwdImage list;
  ASSERT_TRUE(ReadXwd(out / "dropdown.xwd", &list)) << "no dump of the open list";
  EXPECT_GT(ChangedPixels(list, picture, 614, 195, 756, 244), 142 * 49 / 2) << "the list's rows cover what was there";
  EXPECT_TRUE(WritePng(list, folder / "screenshots" / "dropdown.png"));
  XwdImage typed, typeahead;
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed)) << "no dump of the list opened on a typed value";
  ASSERT_TRUE(ReadXwd(out / "typeahead.xwd", &typeahead)) << "no dump of the list typed to";
  EXPECT_GT(ChangedPixels(typed, picture, 614, 195, 756, 244), 1000) << "the rows of a list with no city current";
  EXPECT_GT(ChangedPixels(typeahead, typed, 614, 229, 756, 244), 142 * 15 / 2) << "Oslo's row chosen by typing";
  EXPECT_TRUE(WritePng(typed, folder / "screenshots" / "typed.png"));
  EXPECT_TRUE(WritePng(typeahead, folder / "screenshots" / "typeahead.png"));
  // The colour chooser's grid opens below it, from (610, 232).
  XwdImage grid;
  ASSERT_TRUE(ReadXwd(out / "chooser.xwd", &grid)) << "no dump of the chooser's grid";
  EXPECT_GT(ChangedPixels(grid, picture, 612, 236, 720, 340), 108 * 104 / 2) << "the grid covers what was there";
  EXPECT_TRUE(WritePng(grid, folder / "screenshots" / "chooser.png"));
}

}  // namespace
