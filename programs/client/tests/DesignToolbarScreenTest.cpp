// The design toolbar in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server serving
// the demo: a real X click on Design > Structure brings the design process's structure window to the
// front, and the strip under the menu bar becomes the design toolbar; real keys type into its search
// field, its Find button opens the design's search dialog, Return in the field opens it with the text,
// and its Explorer button opens the explorer, all in the design process. Window dumps after each step
// show the change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "tests/DesktopScripts.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// This test's ports and display.
constexpr uint16_t kFirstPort = 24600, kLastPort = 24699;
constexpr int kDisplay = 84;

uint16_t FreePortFrom(uint16_t after) {
  for (uint16_t port = after; port <= kLastPort; ++port) {
    uint16_t bound = 0;
    if (loopback_port_detail::Binds(port, &bound)) return port;
  }
  return 0;
}

// The demo database a first run of the server makes, set to serve on ports of the range.
uint16_t DemoOnThisTestsPort(const std::string& dataHome, std::string* structure) {
  *structure = dataHome + "/q9/Demo/Demo.Q9B";
  {
    ServerRun first(dataHome, {});
    if (!first.Started()) return 0;
    first.WaitForOutput("serving on port");
    first.Stop(SIGTERM);
  }
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure->c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return 0;
  UsePseudoResFile(ref);
  const int32_t port = FreePortFrom(kFirstPort);
  const int32_t web = port ? FreePortFrom(uint16_t(port + 1)) : 0;
  const bool written = port && web && WriteResourceValue(TbFourCC("SEpo"), -1, &port, 4) == 0 &&
                       WriteResourceValue(TbFourCC("wcpt"), -1, &web, 4) == 0;
  ClosePseudoResFile(ref, true);
  return written ? uint16_t(port) : 0;
}


constexpr const char* kScriptHead = R"script(set -u
client=$1 out=$2 address=$3
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" "$address" 2>"$out/stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
)script";

// The menu band's Design title and its third item (Structure); in the design toolbar below the menu
// band the search field (typed into, then Return), its Find button (the search dialog, closed by
// Escape) and the Explorer button, the seventh, 80 pixels apart from 6 on.
constexpr const char* kToolbarScript = R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
xdotool mousemove --window "$id" 172 10 click 1
settled menu opened.xwd
xdotool mousemove --window "$id" 200 60 click 1
settled design menu.xwd
xdotool mousemove --window "$id" 860 39 click 1
xdotool type --delay 60 'Customers'
settled typed design.xwd
xdotool mousemove --window "$id" 946 39 click 1
settled search typed.xwd
xdotool key --delay 80 Escape
settled searched search.xwd
xdotool mousemove --window "$id" 860 39 click 1
xdotool key --delay 80 Return
settled returned searched.xwd
xdotool key --delay 80 Escape
settled again returned.xwd
xdotool mousemove --window "$id" 524 39 click 1
settled explorer again.xwd

)script";

}  // namespace

TEST(DesignToolbarScreen, TheDesignToolbarShowsOverTheStructureAndItsButtonsOpenTheSearchAndTheExplorer) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = DemoOnThisTestsPort(folder.Path(), &structure);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));

  TempFolder out;
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  std::ofstream(out / "client.sh") << kScriptHead << kDesktopScriptFunctions << kToolbarScript
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + folder.Path() +
                              "' timeout 150 xvfb-run -n " + std::to_string(kDisplay) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM +
                              "' '" + out.Path() + "' '" + address + "' 2>'" + (out / "xvfb-stderr") + "'; echo $? > '" +
                              (out / "status") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);

  XwdImage opened, design, typed, search, searched, returned, explorer;
  for (auto [name, image] : {std::pair{"opened", &opened}, {"design", &design}, {"typed", &typed}, {"search", &search},
                             {"searched", &searched}, {"returned", &returned}, {"explorer", &explorer}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  EXPECT_GT(ChangedPixels(opened, design, 6, 28, 720, 50), 200) << "the design toolbar's buttons under the menu band";
  EXPECT_GT(ChangedPixels(design, typed, 816, 30, 910, 48), 40) << "the text typed in its search field";
  EXPECT_GT(ChangedPixels(typed, search, 330, 230, 670, 440), 2000) << "Find opened the search dialog";
  EXPECT_GT(ChangedPixels(searched, returned, 330, 230, 670, 440), 2000) << "Return in the field opened it too";
  EXPECT_GT(ChangedPixels(search, returned, 400, 250, 660, 272), 40) << "with the field's text to find";
  EXPECT_GT(ChangedPixels(searched, explorer, 200, 130, 800, 450), 2000) << "the explorer opened";
}
