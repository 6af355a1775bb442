// The application builder in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server
// serving the demo: real X clicks choose Design > Build Application..., real keys type the build
// settings' path into the file dialog and Return opens it; the client is built beside the settings
// with its log and its connection file naming the server, and the alert telling so is closed with
// Return. A second round with damaged settings builds nothing and logs why. Then, the server gone,
// the built client says so and offers the connection dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/porting/TbFiles.h"
#include "tests/DesktopScripts.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// This test's ports and display.
constexpr uint16_t kFirstPort = 24300, kLastPort = 24399;
const int kDisplay = FreeXDisplay();
// The second client's screen: the first one's server may still hold its display for a moment.
const int kOrphanDisplay = FreeXDisplay();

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
client=$1 out=$2 address=$3 settings=$4 damaged=$5
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" "$address" 2>"$out/stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
)script";

// The menu band's Design title; Build Application... is the design menu's last item, under
// Explorer. The file dialog takes a typed path whole; the alert closes with Return.
constexpr const char* kBuilderScript = R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
build() {
  xdotool mousemove --window "$id" 172 10 click 1
  settled menu-$1 "$out/opened.xwd"
  xdotool mousemove --window "$id" 200 178 click 1
  settled dialog-$1 "$out/menu-$1.xwd"
  xdotool type --delay 40 "$2"
  settled typed-$1 "$out/dialog-$1.xwd"
  xdotool key --delay 80 Return
  for n in $(seq 200); do [ -e "$3" ] && break; sleep 0.1; done
  settled alert-$1 "$out/typed-$1.xwd"
  xdotool key --delay 80 Return
  settled closed-$1 "$out/alert-$1.xwd"
}
build good "$settings" "$out/project/Shop Build/Build Log.xml"
build damaged "$damaged" "$out/project/Broken Build/Build Log.xml"
)script";

// The built client started with its server gone: it says so in a line and an alert, closed with
// Return, then offers the connection dialog, which Escape cancels.
constexpr const char* kOrphanHead = R"script(set -u
client=$1 out=$2
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" 2>"$out/orphan-stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
)script";
constexpr const char* kOrphanScript = R"script(log=orphan-lines
until_line "choose another server"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled gone-alert "$out/none.xwd"
xdotool key --delay 80 Return
settled gone-dialog "$out/gone-alert.xwd"
xdotool key --delay 80 Escape
until_line "no server was chosen"
wait "$pid"
echo $? > "$out/orphan-status"
)script";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(BuilderScreen, RealInputBuildsASealedClientAndRefusesDamagedSettings) {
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
  std::filesystem::create_directories(out / "project");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  const std::string settings = out / "project/Shop.xml";
  std::ofstream(settings) << "<BuildInfo><BuildName>Shop</BuildName><BuildIPAdress>127.0.0.1</BuildIPAdress>"
                          << "<BuildIPPort>" << port << "</BuildIPPort></BuildInfo>";
  const std::string damaged = out / "project/Broken.xml";
  std::ofstream(damaged) << "<BuildInfo><BuildName>Broken</BuildName><BuildIPPort>port</BuildIPPort></BuildInfo>";
  std::ofstream(out / "client.sh") << kScriptHead << kDesktopScriptFunctions << kBuilderScript
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + folder.Path() +
                              "' timeout 150 xvfb-run -n " + std::to_string(kDisplay) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM +
                              "' '" + out.Path() + "' '" + address + "' '" + settings + "' '" + damaged + "' 2>'" +
                              (out / "xvfb-stderr") + "'; echo $? > '" + (out / "status") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  const std::string client = out / "project/Shop Build/Shop Client";
  EXPECT_TRUE(std::filesystem::exists(client + "/Shop Client")) << "the client program, named after the application";
  EXPECT_TRUE(std::filesystem::exists(client + "/Shop Client.rsr"));
  EXPECT_NE(Read(client + "/Q9 Extensions/SealedServer.xml").find("<IPAdress>" + address + "</IPAdress>"),
            std::string::npos);
  EXPECT_NE(Read(out / "project/Shop Build/Build Log.xml").find("<CodeDesc>NO_ERR</CodeDesc>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out / "project/Broken Build/Broken Client"));
  const std::string refused = Read(out / "project/Broken Build/Build Log.xml");
  EXPECT_NE(refused.find("<CodeDesc>INVALID_XML</CodeDesc>"), std::string::npos) << refused;
  EXPECT_NE(refused.find("BuildIPPort"), std::string::npos) << refused;

  // The server is gone now: the built client says so and offers another.
  std::ofstream(out / "orphan.sh") << kOrphanHead << kDesktopScriptFunctions << kOrphanScript;
  const std::string orphan = "Q9_APPLICATION_FOLDER='" + client + "' XDG_DATA_HOME='" + folder.Path() +
                             "' timeout 120 xvfb-run -n " + std::to_string(kOrphanDisplay) +
                             " -s '-screen 0 1024x768x24' bash '" + (out / "orphan.sh") + "' '" + client +
                             "/Shop Client' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  EXPECT_EQ(std::system(orphan.c_str()), 0);
  const std::string said = ReadText(out / "orphan-lines");
  EXPECT_EQ(ReadText(out / "orphan-status"), "0\n") << said << ReadText(out / "orphan-stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(said.find("Q9Client: the server this application is built for, " + address + ", cannot be reached"),
            std::string::npos) << said;
  EXPECT_NE(said.find("the application Shop, version 1, built for the server " + address), std::string::npos) << said;
}
