// The structure window in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server
// serving the demo: real X clicks choose Design > Structure and make a table through the background's
// menu; the right button on its title, released on its menu's New Field, opens the field dialog on the
// field to come; real keys type its name over the one offered, Add adds it and Escape closes the dialog
// on the next one. The server's structure then holds the new table with that one field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "design/structure/StructureRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// This test's ports; each run of the client takes a display of its own.
constexpr DemoPortRange kPorts{26400, 26499};

// The fields of a table of a structure file, by name.
std::vector<std::string> FieldNames(const std::string& structure, int16_t table) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  std::vector<std::string> names;
  if (ref == 0) return names;
  UsePseudoResFile(ref);
  TbHandle head = Get1PseudoResource(kStructureHeadType, 0);
  const int32_t at = kTableEntryBase + kTableEntryBytes * table + kEntryDescriptorId;
  if (head && TbGetHandleSize(head) >= at + 2) {
    int16_t id = 0;
    std::memcpy(&id, *head + at, 2);
    if (TbHandle d = Get1PseudoResource(kStructureDescriptorType, id)) {
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
        unsigned char name[32];
        DescriptorFieldName(d, f, name);
        names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
      }
    }
  }
  ClosePseudoResFile(ref, false);
  return names;
}

// After the Design menu, its Structure item; the background's menu makes a table where it was pressed
// (its third row, New Table), whose menu's third row is New Field; the dialog opens with the name
// offered in its name entry, and its Add button at the bottom. The new table, then its new field, is
// chosen, and the chosen one's outline marches.
constexpr const char* kNewFieldScript = R"script(
restless=1
xdotool mousemove --window "$id" 197 62 click 1
settled structure menu.xwd
xdotool mousemove --window "$id" 500 400 mousedown 3
sleep 0.2
xdotool mousemove --window "$id" 504 434 mouseup 3
settled table structure.xwd
xdotool mousemove --window "$id" 562 429 mousedown 3
sleep 0.2
xdotool mousemove --window "$id" 566 463 mouseup 3
settled dialog table.xwd
xdotool key --delay 60 End
for n in $(seq 10); do xdotool key --delay 40 BackSpace; done
xdotool type --delay 60 'Weight'
settled named dialog.xwd
xdotool mousemove --window "$id" 513 520 click 1
settled added named.xwd
xdotool key --delay 80 Escape
settled closed added.xwd

)script";

class StructureScreen : public DemoClientScreenTest {
 protected:
  StructureScreen() : DemoClientScreenTest(kPorts, FreeXDisplay()) {}
};

TEST_F(StructureScreen, AFieldAddedThroughTheTableMenusNewFieldWithRealInputIsTheServers) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kNewFieldScript);
  const std::vector<std::string> expected = {"Weight"};
  EXPECT_EQ(FieldNames(fStructure, 3), expected) << "the new table's one field, on the server";
}

// The structure window's field menu open, then the program told to stop: by the X server killed under
// it while the right button holds the menu, or by SIGTERM once the menu stays open after a click. The
// menu shows only once the button comes up: a held press shows nothing new.
// Either way the client stops in order (its stop reaches past the menu's own loop), instead of ending
// inside Xlib, whose exit tore the program's state down under the menu, or waiting for the menu.
std::string MenuOpenThenStopScript(const std::string& press, const std::string& stop) {
  return R"script(
xdotool mousemove --window "$id" 197 62 click 1
settled structure menu.xwd
xdotool mousemove --window "$id" 200 190 )script" + press + R"script(
settled held
)script" + stop + R"script(
for n in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "still running" > "$out/ended"; kill -KILL "$pid"; fi
wait "$pid"
echo $? >> "$out/ended"
while IFS= read -r -t 5 line <&3; do echo "$line" >> "$out/lines"; done
exit 0
)script";
}

TEST_F(StructureScreen, AClientWhoseDisplayGoesOrThatIsStoppedWhileAMenuIsOpenStopsInOrder) {
  struct Case {
    const char* what;
    std::string press, stop, said;
  };
  const Case cases[] = {
      {"the display lost", "mousedown 3", "pkill -f \"^Xvfb $DISPLAY \"",
       "Q9Client: the connection to the display is lost; the program stops"},
      {"SIGTERM", "mousedown 3 sleep 0.12 mouseup 3", "kill -TERM \"$pid\"", ""},
  };
  for (const Case& c : cases) {
    TempFolder out;
    RunDemoClientScript(out, fFolder.Path(), fAddress, FreeXDisplay(),
                        std::string(kDemoClientDesignMenu) + MenuOpenThenStopScript(c.press, c.stop));
    const std::string why = std::string(c.what) + "\n" + ReadText(out / "lines") + ReadText(out / "stderr");
    EXPECT_EQ(ReadText(out / "ended"), "0\n") << why;
    EXPECT_NE(ReadText(out / "stderr").find(c.said), std::string::npos) << why;
    EXPECT_NE(ReadText(out / "lines").find("Q9Client: stopped"), std::string::npos) << why;
  }
  EXPECT_EQ(fServer->Stop(SIGTERM).exitCode, 0);
}

// The server stopped under a client on a desktop: the client's alert says the connection was lost,
// and a SIGTERM while the alert waits for its OK stops the client in order (the alert's own loop
// ended by the stop) instead of leaving it running until someone clicks.
TEST_F(StructureScreen, AClientShowingTheLostConnectionAlertStopsAtSigterm) {
  const std::string script = std::string(R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
settled opened
server=)script") + std::to_string(fServer->Pid()) + R"script(
kill -TERM $server
for n in $(seq 100); do case "$(ps -o stat= -p $server)" in Z*|"") break;; esac; sleep 0.1; done
# The idle client learns of the loss at its next poll of the server, and its alert then waits.
sleep 8
kill -TERM "$pid"
for n in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then echo "still running" > "$out/ended"; kill -KILL "$pid"; fi
wait "$pid"
echo $? >> "$out/ended"
while IFS= read -r -t 5 line <&3; do echo "$line" >> "$out/lines"; done
exit 0
)script";
  TempFolder out;
  RunDemoClientScript(out, fFolder.Path(), fAddress, FreeXDisplay(), script);
  const std::string why = ReadText(out / "lines") + ReadText(out / "stderr");
  EXPECT_EQ(ReadText(out / "ended"), "0\n") << why;
  EXPECT_NE(ReadText(out / "lines").find("Q9Client: the connection to the server was lost"), std::string::npos) << why;
  EXPECT_NE(ReadText(out / "lines").find("Q9Client: stopped"), std::string::npos) << why;
  EXPECT_EQ(fServer->Wait().exitCode, 0) << "the server stopped in order";
}

}  // namespace
