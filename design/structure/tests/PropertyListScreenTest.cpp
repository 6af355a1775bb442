// The form editor's properties window on the SDL2 screen in a real X server: the property list program
// (tests/programs/PropertyListProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input (xdotool)
// opens the properties window from the context menu of the right button on a field, released on its
// first item, clicks the value of the row "Left" and types a new one, which moves the field (Ctrl+Z
// undoes it, Ctrl+Shift+Z does it again), clicks the
// check box of the row "Bold", types the first letters of "Italic" to reach that row and ticks its box
// with the space bar: the field takes both styles. A second run steps the object chooser and switches
// the tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"

namespace {

constexpr const char* kSteps = R"script(next
read -r _ fx fy <<< "$last"
wait_for "state props=0 left=10 bold=0 italic=0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 property list test$')
xdotool windowfocus --sync "$id"
# The right button on the field, released on the context menu's first item (18 pixels high).
xdotool mousemove --window "$id" "$fx" "$fy" mousedown 3
sleep 0.2
xdotool mousemove --window "$id" $((fx + 20)) $((fy + 9))
sleep 0.2
xdotool mouseup 3
wait_for "state props=1 left=10 bold=0 italic=0 current="
read -r _ _ _ _ _ _ _ bx by lx ly <<< "$last"
# A click on the value of "Left" makes it the current row and opens its editor; a new value typed
# and Return move the field.
sleep 0.3
xdotool mousemove --window "$id" "$lx" "$ly" click 1
wait_for "state props=1 left=10 bold=0 italic=0 current=Left"
xdotool key ctrl+a
xdotool type --delay 60 "77"
xdotool key Return
wait_for "state props=1 left=77 bold=0 italic=0"
# Ctrl+Z undoes the change, Ctrl+Shift+Z does it again.
sleep 0.3
xdotool key ctrl+z
wait_for "state props=1 left=10 bold=0 italic=0"
xdotool key ctrl+shift+z
wait_for "state props=1 left=77 bold=0 italic=0"
read -r _ _ _ _ _ _ _ bx by lx ly <<< "$last"
# A click on the check box of "Bold" ticks it.
xdotool mousemove --window "$id" "$bx" "$by" click 1
wait_for "state props=1 left=77 bold=1 italic=0 current=Bold"
# Letters typed in quick succession find the row whose name begins with them; space ticks its box.
xdotool type --delay 40 "it"
wait_for "state props=1 left=77 bold=1 italic=0 current=Italic"
xdotool key space
wait_for "state props=1 left=77 bold=1 italic=1 current=Italic"
kill "$pid"
wait "$pid"
exit 0
)script";

// The right button selects the field, which the object chooser shows (element 4: the form, a separator,
// then the button and the field by their data sources); its step to the previous object selects the
// button in the layout editor; a click on the second tab shows its theme list.
constexpr const char* kChooserSteps = R"script(next
read -r _ fx fy <<< "$last"
wait_for "state props=0"
id=$(xdotool search --sync --onlyvisible --name '^Q9 property list test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" "$fx" "$fy" mousedown 3
sleep 0.2
xdotool mousemove --window "$id" $((fx + 20)) $((fy + 9))
sleep 0.2
xdotool mouseup 3
wait_for "chooser chosen=4 selected=1 tab=0 at "
read -r _ _ _ _ _ sx sy tx ty <<< "$last"
sleep 0.3
xdotool mousemove --window "$id" "$sx" "$sy" click 1
wait_for "chooser chosen=3 selected=1 tab=0"
xdotool mousemove --window "$id" "$tx" "$ty" click 1
wait_for "chooser chosen=3 selected=1 tab=1"
kill "$pid"
wait "$pid"
exit 0
)script";

int RunUnderXvfb(const char* steps, std::string* report) {
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_property_list_screen_program";
  if (!std::filesystem::exists(program)) {
    *report = "missing " + program.string();
    return -1;
  }
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << steps;
  const std::string command = "timeout 60 " + XvfbRun() +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" + program.string() +
                              "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  *report = ReadText(out / "lines") + "\nthe program's stderr: " + ReadText(out / "stderr") +
            "\nxvfb: " + ReadText(out / "xvfb-stderr");
  return status;
}

TEST(PropertyListScreen, RealXInputStepsTheObjectChooserAndSwitchesTheTabUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  std::string report;
  EXPECT_EQ(RunUnderXvfb(kChooserSteps, &report), 0) << report;
}

TEST(PropertyListScreen, RealXInputOpensThePropertiesWindowAndEditsAFieldsPlaceAndStylesUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  std::string report;
  EXPECT_EQ(RunUnderXvfb(kSteps, &report), 0) << report;
}

}  // namespace
