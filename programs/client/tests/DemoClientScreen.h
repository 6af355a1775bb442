// DemoClientScreen: what the desktop tests of Q9Client share: the demo database a first run of the
// server makes, set to serve on free ports of the test's own range, and a script of real X input run
// against the client under Xvfb on the test's own display, its lines, status and window dumps left in
// the test's folder.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/porting/TbFiles.h"
#include "tests/DesktopScripts.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

struct DemoPortRange {
  uint16_t first;
  uint16_t last;
};

inline uint16_t FreeDemoPort(DemoPortRange range, uint16_t from) {
  for (uint16_t port = from; port >= range.first && port <= range.last; ++port) {
    uint16_t bound = 0;
    // Held like the other tests' ports, so that a program beside this one never takes it meanwhile.
    if (loopback_port_detail::Binds(port, &bound) && loopback_port_detail::Reserves(port)) return port;
  }
  return 0;
}

// The demo's structure file in *structure; the server's port, 0 when it could not be set.
inline uint16_t DemoOnPortOfRange(const std::string& dataHome, std::string* structure, DemoPortRange range) {
  *structure = dataHome + "/q9/Demo/Demo.Q9B";
  {
    ServerRun first(dataHome, {});
    if (!first.Started()) return 0;
    // A loaded machine may take long to make the database: the run is stopped only once it serves
    // (or has ended, its port taken), not while it may still be writing the database.
    first.WaitForOutput("serving on port", 240);
    first.Stop(SIGTERM);
  }
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure->c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return 0;
  UsePseudoResFile(ref);
  const int32_t port = FreeDemoPort(range, range.first);
  const int32_t web = port ? FreeDemoPort(range, uint16_t(port + 1)) : 0;
  const bool written = port && web && WriteResourceValue(TbFourCC("SEpo"), -1, &port, 4) == 0 &&
                       WriteResourceValue(TbFourCC("wcpt"), -1, &web, 4) == 0;
  ClosePseudoResFile(ref, true);
  return written ? uint16_t(port) : 0;
}

inline constexpr const char* kDemoClientScriptHead = R"script(set -u
client=$1 out=$2 address=$3
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" "$address" 2>"$out/stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
)script";

// The opening of a script of the design environment: the client ready, its window found and focused,
// then a click on the menu band's Design title (its menu open in menu.xwd).
inline constexpr const char* kDemoClientDesignMenu = R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
xdotool mousemove --window "$id" 172 10 click 1
settled menu opened.xwd
)script";

// After the Design menu, its last item (Explorer); the explorer opens over the structure window, both
// below the design toolbar (waited for until its search field's frame is drawn).
inline constexpr const char* kDemoClientExplorerOpening = R"script(
xdotool mousemove --window "$id" 200 160 click 1
settled explorer menu.xwd
drawn toolbar 810 29 916 50
settled shown
)script";

// The explorer's objects where the client shows them: their rectangles read from the form's own
// definition, the window centred across the frame's 1000 pixels (the form's width is its objects' right
// side and a margin of 20) with the form's top 127 down.
struct ExplorerObject {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};
inline std::vector<std::pair<std::string, ExplorerObject>> ExplorerObjects() {
  std::ifstream in(Q9_EXPLORER_FORM);
  std::vector<std::pair<std::string, ExplorerObject>> objects;
  const std::regex rect(R"re(rect (\d+) (\d+) (\d+) (\d+))re"), name(R"re(pstring even "([^"]+)")re");
  std::string line;
  ExplorerObject last;
  bool pending = false;
  while (std::getline(in, line)) {
    if (line.rfind("resource ", 0) == 0 && !objects.empty()) break;
    std::smatch m;
    if (std::regex_search(line, m, rect)) {
      last = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
      pending = true;
    } else if (pending && std::regex_search(line, m, name)) {
      objects.emplace_back(m[1], last);
      pending = false;
    }
  }
  return objects;
}
inline ExplorerObject ExplorerObjectRect(const std::string& variable) {
  for (const auto& [name, rect] : ExplorerObjects())
    if (name == variable) return rect;
  ADD_FAILURE() << "the explorer has no object " << variable;
  return {};
}
inline int32_t ExplorerLeft() {
  int32_t right = 0;
  for (const auto& [name, rect] : ExplorerObjects()) right = std::max(right, rect.right);
  return (1000 - (right + 20)) / 2;
}
constexpr int32_t kExplorerTop = 127;
// "x y" in the frame of the point `h` across and `v` down from the object's top left corner; without
// them, the object's middle.
inline std::string ExplorerAt(const std::string& variable, int32_t h = -1, int32_t v = -1) {
  const ExplorerObject r = ExplorerObjectRect(variable);
  const int32_t x = h < 0 ? (r.left + r.right) / 2 : r.left + h, y = v < 0 ? (r.top + r.bottom) / 2 : r.top + v;
  return std::to_string(ExplorerLeft() + x) + " " + std::to_string(kExplorerTop + y);
}
// A click at that point of the explorer, then the script's `settled` step with those words (a name,
// then the dump it is compared with).
inline std::string ExplorerClick(const std::string& at, const std::string& settled) {
  return "xdotool mousemove --window \"$id\" " + at + " click 1\nsettled " + settled + "\n";
}

// In the explorer opened as above: its methods page button, the list below the buttons (the project
// methods' folder on the methods page's second line), New under it and its pop-up's first item; the
// new-method dialog's name entry has the keys, Return makes the method of that name.
inline std::string DemoClientNewMethodScript(const std::string& name) {
  return "\n" + ExplorerClick(ExplorerAt("BtnExploMethods"), "methods shown.xwd") +
         ExplorerClick(ExplorerAt("explo_lh_method", 72, 29), "folder methods.xwd") +
         ExplorerClick(ExplorerAt("bNew"), "popup folder.xwd") +
         ExplorerClick(ExplorerAt("bNew", 52, 29), "dialog popup.xwd") + R"script(xdotool key --delay 60 End
for n in $(seq 12); do xdotool key --delay 40 BackSpace; done
xdotool type --delay 60 ')script" + name + R"script('
settled named dialog.xwd
xdotool key --delay 80 Return
settled made named.xwd

)script";
}

// Runs the body against the client connected to the address, with the built extensions beside a copy of
// the program folder and a frame of 1000 x 760; what std::system answers.
inline int RunDemoClientScript(const TempFolder& out, const std::string& dataHome, const std::string& address,
                               int display, const std::string& body) {
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  std::ofstream(out / "client.sh") << kDemoClientScriptHead << kDesktopScriptFunctions << body
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + dataHome +
                              "' timeout 150 xvfb-run -n " + std::to_string(display) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM +
                              "' '" + out.Path() + "' '" + address + "' 2>'" + (out / "xvfb-stderr") + "'; echo $? > '" +
                              (out / "status") + "'";
  return std::system(command.c_str());
}

// A test of the client on a desktop: SetUp skips without xvfb-run, fails without xdotool and xwd, makes
// the demo on a port of the test's range, lets the test look at it before it is served, then serves it.
class DemoClientScreenTest : public ::testing::Test {
 protected:
  DemoClientScreenTest(DemoPortRange ports, int display) : fPorts(ports), fDisplay(display) {}
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
    const uint16_t port = DemoOnPortOfRange(fFolder.Path(), &fStructure, fPorts);
    ASSERT_NE(port, 0) << "the demo database on a port of the range";
    BeforeServing();
    fAddress = "127.0.0.1," + std::to_string(port);
    fServer = std::make_unique<ServerRun>(fFolder.Path(), std::vector<std::string>{fStructure});
    ASSERT_TRUE(fServer->WaitForOutput("serving on port " + std::to_string(port)));
  }
  virtual void BeforeServing() {}
  // The script's run; its status and lines are checked, and the server stopped.
  void RunScript(const TempFolder& out, const std::string& body) {
    EXPECT_EQ(RunDemoClientScript(out, fFolder.Path(), fAddress, fDisplay, body), 0);
    EXPECT_EQ(ReadText(out / "status"), "0\n")
        << ReadText(out / "lines") << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
    EXPECT_EQ(fServer->Stop(SIGTERM).exitCode, 0);
  }

  TempFolder fFolder;
  std::string fStructure;
  std::string fAddress;
  std::unique_ptr<ServerRun> fServer;

 private:
  DemoPortRange fPorts;
  int fDisplay;
};
