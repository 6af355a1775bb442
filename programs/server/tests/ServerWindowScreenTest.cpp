// The server window on a desktop: Q9Server under Xvfb with the SDL2 screen shows its window with
// the menu bar; when a client connects, the users counter and the task list change on the screen
// (read from the window's dumps before and after; the picture after is saved beside the test
// program as screenshots/server-window.png), and the Users menu aborts the client selected in it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbMemory.h"
#include "server/shell/ServerWindowView.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/RawPeer.h"
#include "tests/DesktopScripts.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kScript = R"script(set -u
program=$1 out=$2 log=lines
export Q9_DISPLAY=sdl
coproc SERVER { exec "$program" 2>"$out/stderr"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
echo "$pid" > "$out/pid"
)script";

// The test connects once "ready" is there and tells with "connected"; the script then waits for
// the window to change and settle. Then a click selects the client's user line ($3 pixels below
// the window's top) and the Users menu's Abort (F10, Right past the edit menu, Right, Return, Return)
// ends its process.
constexpr const char* kSteps = R"script(
until_line "server window shown at"
place=$(sed -n 's/.*server window shown at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/lines")
set -- $place
x=$1 y=$2
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled before
touch "$out/ready"
for n in $(seq 300); do [ -e "$out/connected" ] && break; sleep 0.1; done
settled after "$out/before.xwd"
touch "$out/dumped"
xdotool mousemove --window "$id" $((x + 60)) $((y + userLine)) click 1
settled selected "$out/after.xwd"
xdotool key --delay 100 F10 Right Right Return Return
touch "$out/aborted"
for n in $(seq 300); do [ -e "$out/done" ] && break; sleep 0.1; done
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"
)script";

// The quit reached from the File menu with real keys (F10, Return opens File, Up wraps to its last
// item, Return takes Quit): the question cancelled with Escape; a quit of one minute whose shut-down window is
// cancelled with Return (its Cancel Quit button); then a quit of 0 minutes, which disconnects the
// client and ends the server. A second run clicks Wait for Every Client: the server serves its
// client on and ends once it has left. The test checks each step from its client between them.
constexpr const char* kQuitSteps = R"script(
until_line "server window shown at"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled start
step() { touch "$out/$1"; for n in $(seq 300); do [ -e "$out/$1.checked" ] && return 0; sleep 0.1; done; exit 1; }
step connect
xdotool key --delay 100 F10 Return Up Return
settled asked "$out/start.xwd"
xdotool key Escape
settled cancelled "$out/asked.xwd"
step asked-and-cancelled
xdotool key --delay 100 F10 Return Up Return
settled asked-again "$out/cancelled.xwd"
xdotool key --delay 100 BackSpace BackSpace 1 Return
until_line "stopping"
settled shut-down "$out/asked-again.xwd"
step timed
xdotool key Return
until_line "the quit is cancelled"
step resumed
xdotool key --delay 100 F10 Return Up Return
settled asked-last "$out/shut-down.xwd"
xdotool key --delay 100 BackSpace BackSpace 0 Return
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"

log=second
coproc SERVER { exec "$program" 2>"$out/stderr2"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
until_line "server window shown at"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled start2
step connect2
xdotool key --delay 100 F10 Return Up Return
settled asked2 "$out/start2.xwd"
# The question lies at (340, 200) of the screen; its Wait for Every Client button at 75, 20 to 95, 250.
xdotool mousemove --window "$id" 475 285 click 1
until_line "stopping once every client has disconnected"
step waiting
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status2"
)script";

// Ctrl+Alt+L asks whether to open the requests log and Return opens it; asked again, it closes;
// the Data menu's first item (F10, Right three times, Return, Return) opens the segments dialog,
// which Escape cancels; Ctrl+Q, the file menu's Quit, ends the server at once: no client is there
// to warn. The window's first look is kept for its activity gauge.
constexpr const char* kKeySteps = R"script(
until_line "server window shown at"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled start
xdotool key ctrl+alt+l
settled asked-open "$out/start.xwd"
xdotool key Return
until_line "the requests log is /"
settled opened "$out/asked-open.xwd"
xdotool key ctrl+alt+l
settled asked-close "$out/opened.xwd"
xdotool key Return
until_line "the requests log is closed"
settled closed "$out/asked-close.xwd"
xdotool key --delay 100 F10 Right Right Right Return Return
settled segments "$out/closed.xwd"
xdotool key Escape
settled segments-closed "$out/segments.xwd"
xdotool key ctrl+q
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"
)script";

// The Data menu's third item (F10, Right three times, Return, Down twice, Return) names a new data file
// in the save dialog, whose Return takes the name it proposes; with no client to wait for the database
// opens again on the new file at once; SIGTERM then ends the server.
constexpr const char* kNewDataFileSteps = R"script(
until_line "server window shown at"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled start
xdotool key --delay 100 F10 Right Right Right Return Down Down Return
settled save "$out/start.xwd"
xdotool key Return
until_line "reopening to make a new data file"
until_line "new.Q9D"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"
)script";

bool WaitForFile(const std::filesystem::path& path, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    usleep(50000);
  }
  return true;
}

// The shared pixel counts over a rectangle of the window's content, whose top left lies at x, y.
int32_t DarkPixels(const XwdImage& image, int32_t x, int32_t y, const TbRect& r) {
  return DarkPixels(image, uint32_t(x + r.left), uint32_t(y + r.top), uint32_t(x + r.right), uint32_t(y + r.bottom));
}

int32_t DifferentPixels(const XwdImage& a, const XwdImage& b, int32_t x, int32_t y, const TbRect& r) {
  return ChangedPixels(a, b, uint32_t(x + r.left), uint32_t(y + r.top), uint32_t(x + r.right), uint32_t(y + r.bottom));
}

// The test's own client, logged in as the Designer.
class TestClient {
 public:
  explicit TestClient(uint16_t port) {
    const std::string address = "127.0.0.1," + std::to_string(port);
    if (OpenServerConnection(address.c_str(), &fConnection) != 0) return;
    uint8_t session[kSessionBlockBytes] = {};
    session[kSessionUserName] = 8;
    std::memcpy(session + kSessionUserName + 1, "Designer", 8);
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSessionUser, session, kSessionBlockBytes, 0, 0))
      TbDisposeHandle(h);
    fOpen = LastRequestError() == 0;
  }
  ~TestClient() {
    if (fOpen) CloseServerConnection(fConnection);
  }
  bool Open() const { return fOpen; }
  // A request answered (a semaphore's owner asked); the notices that came with it are then read.
  bool Ask() {
    ReceivedServerNotices() = ServerNotices{};
    uint8_t block[kSemaphoreNameBytes + 6] = {};
    block[0] = 4;
    std::memcpy(block + 1, "none", 4);
    TbHandle h = SendServerRequestOn(fConnection, kRequestSemaphore, block, sizeof block, 0, 0);
    if (h) TbDisposeHandle(h);
    return h != nullptr && LastRequestError() == 0;
  }

 private:
  ServerConnection fConnection{};
  bool fOpen = false;
};

// Xvfb and its tools, the demo database on a port of its own, and a folder for the script and what
// it leaves.
class ServerWindowScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
    for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
    port = MakeDemoOnItsOwnPort(folder.Path());
    ASSERT_NE(port, 0);
  }
  TempFolder folder, out;
  uint16_t port = 0;
};

TEST_F(ServerWindowScreen, AConnectingClientIsCountedAndListedOnTheScreenAndTheUsersMenuAbortsIt) {
  const TbRect userLine = TaskLineRect(2);
  std::ofstream(out / "window.sh") << kScript << "userLine=" << (userLine.top + userLine.bottom) / 2 << "\n"
                                   << kDesktopScriptFunctions << kSteps;
  const std::string command = "XDG_DATA_HOME='" + folder.Path() + "' timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "window.sh") + "' '" + Q9_SERVER_PROGRAM + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  int status = -1;
  std::thread desktop([&] { status = std::system(command.c_str()); });
  std::unique_ptr<TestClient> client;
  if (WaitForFile(out / "ready", 60)) client = std::make_unique<TestClient>(port);
  const bool connected = client && client->Open();
  std::ofstream(out / "connected") << "\n";
  WaitForFile(out / "dumped", 60);
  // Once aborted, the client's process is gone: its next request finds the connection closed.
  bool abortedOnTheServer = false;
  if (connected && WaitForFile(out / "aborted", 60)) {
    for (int i = 0; i < 100 && !abortedOnTheServer; ++i) {
      abortedOnTheServer = !client->Ask();
      if (!abortedOnTheServer) usleep(50000);
    }
  }
  client.reset();
  std::ofstream(out / "done") << "\n";
  desktop.join();
  const std::string lines = ReadText(out / "lines");
  ASSERT_TRUE(connected) << lines << ReadText(out / "stderr");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int x = -1, y = -1;
  const size_t at = lines.find("server window shown at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "server window shown at %d %d", &x, &y), 2) << lines;
  XwdImage before, after;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "after.xwd", &after));
  const TbRect counters = CountersRect();
  const TbRect users{counters.top, 0, counters.bottom, 170};
  EXPECT_GT(DarkPixels(before, x, y, users), 20) << "\"Users: 0\" is drawn";
  EXPECT_GT(DifferentPixels(before, after, x, y, users), 5) << "the users counter changed when the client came";
  // The task list: the server's line, the web server's process, then the client's user and process.
  const TbRect clientUser = TaskLineRect(2), clientProcess = TaskLineRect(3);
  EXPECT_LT(DarkPixels(before, x, y, clientProcess), 5) << "no client's process before";
  EXPECT_GT(DarkPixels(after, x, y, clientUser) + DarkPixels(after, x, y, clientProcess), 40)
      << "the client's user and process are listed";
  EXPECT_GT(DarkPixels(after, x, y, GaugeRect(1)), 20) << "the cache gauge is drawn";
  EXPECT_TRUE(abortedOnTheServer) << "the Users menu's Abort ended the selected client's process\n" << lines;
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(after, shots / "server-window.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
}

// A plain socket's connection: whether the server hangs it up (a refused connection) rather than
// greet it within the bound.
bool ConnectionRefused(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool refused = false;
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    refused = poll(&p, 1, 5000) == 1 && read(fd, &byte, 1) == 0;
  }
  if (fd >= 0) close(fd);
  return refused;
}

TEST_F(ServerWindowScreen, TheFileMenusQuitAsksTellsTheClientsAndCanBeCancelled) {
  std::ofstream(out / "quit.sh") << kScript << kDesktopScriptFunctions << kQuitSteps;
  const std::string command = "XDG_DATA_HOME='" + folder.Path() + "' timeout 150 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "quit.sh") + "' '" + Q9_SERVER_PROGRAM + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  int status = -1;
  std::thread desktop([&] { status = std::system(command.c_str()); });
  auto checked = [&](const char* step) { std::ofstream(out / (std::string(step) + ".checked")) << "\n"; };
  bool reached = WaitForFile(out / "connect", 60);
  auto client = std::make_unique<TestClient>(port);
  EXPECT_TRUE(client->Open());
  checked("connect");
  reached = reached && WaitForFile(out / "asked-and-cancelled", 60);
  EXPECT_TRUE(reached && client->Ask()) << "the server serves on after the question was cancelled";
  EXPECT_FALSE(ReceivedServerNotices().shutDownAnnounced);
  checked("asked-and-cancelled");
  reached = reached && WaitForFile(out / "timed", 60);
  EXPECT_TRUE(reached && client->Ask());
  EXPECT_TRUE(ReceivedServerNotices().shutDownAnnounced) << "the client is told how long it has";
  EXPECT_GT(ReceivedServerNotices().shutDownSeconds, 40);
  EXPECT_LE(ReceivedServerNotices().shutDownSeconds, 60);
  EXPECT_TRUE(ConnectionRefused(port)) << "no new client while the quit runs";
  {
    // The shut-down window waits out the time without drawing itself again and again.
    const pid_t server = pid_t(std::stol("0" + ReadText(out / "pid")));
    const long before = ProcessorTicks(server);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double share = double(ProcessorTicks(server) - before) / double(sysconf(_SC_CLK_TCK)) / elapsed;
    EXPECT_LT(share, 0.1) << "the waiting server used " << share * 100 << "% of a processor";
  }
  checked("timed");
  reached = reached && WaitForFile(out / "resumed", 60);
  EXPECT_TRUE(reached && client->Ask());
  EXPECT_TRUE(ReceivedServerNotices().shutDownAnnounced);
  EXPECT_EQ(ReceivedServerNotices().shutDownSeconds, -1) << "the client is told the quit is off";
  {
    TestClient another(port);
    EXPECT_TRUE(another.Open()) << "new clients come again";
  }
  checked("resumed");
  // The second run: a quit that waits for the client, which goes on being served until it leaves.
  reached = reached && WaitForFile(out / "connect2", 90);
  auto staying = std::make_unique<TestClient>(port);
  EXPECT_TRUE(staying->Open());
  checked("connect2");
  reached = reached && WaitForFile(out / "waiting", 60);
  EXPECT_TRUE(reached && staying->Ask()) << "a waiting quit serves its clients on";
  EXPECT_FALSE(ReceivedServerNotices().shutDownAnnounced) << "no time is announced while the server waits";
  EXPECT_TRUE(ConnectionRefused(port)) << "no new client while the quit waits";
  staying.reset();
  checked("waiting");
  desktop.join();
  const std::string lines = ReadText(out / "lines");
  EXPECT_TRUE(reached) << lines << ReadText(out / "stderr");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_NE(lines.find("stopped; the cache is written and the database closed"), std::string::npos) << lines;
  const std::string waiting = ReadText(out / "second");
  EXPECT_EQ(ReadText(out / "status2"), "0\n") << waiting << ReadText(out / "stderr2");
  EXPECT_NE(waiting.find("stopped; the cache is written"), std::string::npos) << "the server ended once its client left\n"
                                                                              << waiting;
  EXPECT_FALSE(client->Ask()) << "the quit of 0 minutes disconnected the client";
  client.reset();
}

TEST_F(ServerWindowScreen, CtrlAltLTogglesTheRequestsLogTheDataMenuOpensTheSegmentsAndCtrlQQuitsAtOnce) {
  std::ofstream(out / "keys.sh") << kScript << kDesktopScriptFunctions << kKeySteps;
  const std::string command = "XDG_DATA_HOME='" + folder.Path() + "' timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "keys.sh") + "' '" + Q9_SERVER_PROGRAM + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  // The log the server opened lies beside the program: the test takes it away again.
  const std::string opened = "the requests log is /";
  const size_t at = lines.find(opened);
  std::string logPath;
  if (at != std::string::npos) logPath = lines.substr(at + opened.size() - 1, lines.find('\n', at) - at - opened.size() + 1);
  const bool logWritten = !logPath.empty() && std::filesystem::exists(logPath);
  if (!logPath.empty()) std::filesystem::remove(logPath);
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_TRUE(logWritten) << "Ctrl+Alt+L, confirmed, opened the log\n" << lines;
  EXPECT_NE(lines.find("the requests log is closed"), std::string::npos) << "asked again, it closed\n" << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_NE(lines.find("stopped; the cache is written and the database closed"), std::string::npos)
      << "Ctrl+Q ended the server without a question\n" << lines;
  // Just after the start nobody works: the opening's work before the window is not its activity.
  int x = -1, y = -1;
  const size_t shown = lines.find("server window shown at ");
  ASSERT_NE(shown, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + shown, "server window shown at %d %d", &x, &y), 2) << lines;
  XwdImage start;
  ASSERT_TRUE(ReadXwd(out / "start.xwd", &start));
  const TbRect gauge = GaugeRect(0);
  const TbRect inside{int16_t(gauge.top + 1), int16_t(gauge.left + 1), int16_t(gauge.bottom - 1), int16_t(gauge.right - 1)};
  EXPECT_LT(DarkPixels(start, x, y, inside), (inside.bottom - inside.top) * (inside.right - inside.left) / 10)
      << "the activity gauge reads under 10 % at the start";
  EXPECT_EQ(lines.find("did not settle"), std::string::npos) << "each key changed the screen\n" << lines;
  EXPECT_EQ(lines.find("the data segments are changed"), std::string::npos) << "the cancelled dialog changed nothing";
}

TEST_F(ServerWindowScreen, TheDataMenuNamesANewDataFileThatTheDatabaseOpensOnOnceTheClientsHaveLeft) {
  std::ofstream(out / "keys.sh") << kScript << kDesktopScriptFunctions << kNewDataFileSteps;
  const std::string command = "XDG_DATA_HOME='" + folder.Path() + "' timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "keys.sh") + "' '" + Q9_SERVER_PROGRAM + "' '" + out.Path() + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const size_t restart = lines.find("reopening to make a new data file");
  ASSERT_NE(restart, std::string::npos) << lines;
  const size_t reopened = lines.find("data file: ", restart);
  ASSERT_NE(reopened, std::string::npos) << lines;
  const std::string path = lines.substr(reopened + 11, lines.find('\n', reopened) - reopened - 11);
  EXPECT_EQ(path.substr(path.size() - 8), " new.Q9D") << lines;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(lines.find("did not settle"), std::string::npos) << lines;
}

}  // namespace
