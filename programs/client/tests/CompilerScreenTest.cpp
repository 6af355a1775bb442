// Design > Compile in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server serving
// the demo with one faulty method added: real X clicks choose Design > Compile; the compiler's window
// lists the error under its method, and a real double click on the message opens the method in the
// method editor at the line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/core/MethodLookup.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/DesktopScripts.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

namespace {

// This test's ports and display.
constexpr uint16_t kFirstPort = 24400, kLastPort = 24499;
const int kDisplay = FreeXDisplay();

uint16_t FreePortFrom(uint16_t after) {
  for (uint16_t port = after; port <= kLastPort; ++port) {
    uint16_t bound = 0;
    if (loopback_port_detail::Binds(port, &bound)) return port;
  }
  return 0;
}

// The demo database a first run of the server makes, set to serve on ports of the range, with the
// faulty method added after the demo's own.
uint16_t DemoWithAFaultyMethod(const std::string& dataHome, std::string* structure) {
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
  std::vector<uint8_t> list;
  if (TbHandle h = Get1PseudoResource(kMethodListType, 0))
    list.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
  int16_t number = 0;
  for (size_t at = 0; at + kMethodEntrySize <= list.size(); at += kMethodEntrySize) {
    int16_t n = 0;
    std::memcpy(&n, &list[at + 32], 2);
    number = std::max(number, n);
  }
  ++number;
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  const char kName[] = "Faulty";
  entry[0] = uint8_t(std::strlen(kName));
  std::memcpy(&entry[1], kName, entry[0]);
  std::memcpy(&entry[32], &number, 2);
  list.insert(list.end(), entry.begin(), entry.end());
  const std::vector<uint8_t> code = AssembleMethod({"$x:=1", "$y:=2", "$x:=\"text\""});
  const int32_t port = FreePortFrom(kFirstPort);
  const int32_t web = port ? FreePortFrom(uint16_t(port + 1)) : 0;
  const bool written = port && web && WriteResourceValue(TbFourCC("SEpo"), -1, &port, 4) == 0 &&
                       WriteResourceValue(TbFourCC("wcpt"), -1, &web, 4) == 0 &&
                       WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0) &&
                       WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), number, 0);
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

// The menu band's Design title and the menu's first item (Compile); the compiler's window opens at
// its form's place, the error tree at its top; the Warnings box under it hides the warnings (the
// demo's own methods give some), leaving the method on the tree's first line and its error on the
// second. The list's look is taken once the warnings' row is empty (the box shows checked before the
// list is filled again), the editor's a second after the double click: a starved client can look
// settled before it has drawn what the click asked.
constexpr const char* kCompileScript = R"script(log=lines
cleared() {
  local n
  for n in $(seq 150); do
    xwd -id "$id" -silent > "$out/cleared.xwd"
    python3 - "$out/cleared.xwd" "$@" <<'EOF' && return 0
import struct, sys
d = open(sys.argv[1], 'rb').read()
if len(d) < 100: sys.exit(1)
f = struct.unpack('>25I', d[:100])
start, width, height, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
left, top, right, bottom = (int(v) for v in sys.argv[2:6])
dark = 0
for y in range(top, min(bottom, height)):
    for x in range(left, min(right, width)):
        p = start + y * line + x * 4
        if p + 4 > len(d): sys.exit(1)
        r, g, b = (d[p + 2], d[p + 1], d[p]) if lsb else (d[p + 1], d[p + 2], d[p + 3])
        dark += r + g + b < 3 * 128
sys.exit(0 if dark * 200 < max(1, (right - left) * (bottom - top)) else 1)
EOF
    sleep 0.1
  done
  echo "(the rectangle did not clear)" >> "$out/$log"
}
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled opened
xdotool mousemove --window "$id" 172 10 click 1
settled menu opened.xwd
xdotool mousemove --window "$id" 200 30 click 1
settled compiled menu.xwd
xdotool mousemove --window "$id" 680 389 click 1
cleared 260 214 700 228
settled filtered compiled.xwd
xdotool mousemove --window "$id" 430 183 click --repeat 2 --delay 120 1
sleep 1
settled editor filtered.xwd
)script";

// The share of the rectangle's pixels darker than middle grey.
double DarkShare(const XwdImage& image, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
  uint32_t dark = 0, all = 0;
  for (uint32_t y = top; y < bottom; ++y)
    for (uint32_t x = left; x < right; ++x, ++all) {
      const uint32_t p = image.At(x, y);
      dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    }
  return all ? double(dark) / all : 0;
}

}  // namespace

TEST(CompilerScreen, DesignCompileListsTheErrorAndADoubleClickOpensTheMethod) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = DemoWithAFaultyMethod(folder.Path(), &structure);
  ASSERT_NE(port, 0) << "the demo database on a port of the range";
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));

  TempFolder out;
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0,1000,760\n";
  std::ofstream(out / "client.sh") << kScriptHead << kDesktopScriptFunctions << kCompileScript
                                   << "kill -TERM \"$pid\"\nwait \"$pid\"\n";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" +
                              folder.Path() + "' timeout 150 xvfb-run -n " + std::to_string(kDisplay) +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM +
                              "' '" + out.Path() + "' '" + address + "' 2>'" + (out / "xvfb-stderr") + "'; echo $? > '" +
                              (out / "status") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  XwdImage opened, filtered, editor;
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  ASSERT_TRUE(ReadXwd(out / "filtered.xwd", &filtered));
  ASSERT_TRUE(ReadXwd(out / "editor.xwd", &editor));
  // The compiler's window puts no dialog's edit-only bar in the band: the menus stay those of the client.
  EXPECT_EQ(ChangedPixels(opened, filtered, 0, 0, 1000, 20), 0) << "the band with the compiler's window in front";
  // The tree's second line holds the error, its fourth nothing once the warnings are hidden; in the
  // editor the method's third line is the selection (a dark band) and its first is not.
  const double message = DarkShare(filtered, 260, 176, 700, 190);
  EXPECT_GT(message, 0.02) << "the error is listed";
  EXPECT_LT(message, 0.5);
  EXPECT_LT(DarkShare(filtered, 260, 214, 700, 228), 0.005) << "no warning is listed";
  EXPECT_GT(DarkShare(editor, 300, 153, 460, 164), 0.9) << "the method opened with its third line chosen";
  EXPECT_LT(DarkShare(editor, 300, 119, 460, 130), 0.1);
  WritePng(filtered, out / "filtered.png");
  WritePng(editor, out / "editor.png");
}
