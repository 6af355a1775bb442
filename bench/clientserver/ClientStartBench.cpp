// ClientStartBench: Q9Client started as a user starts it, against a real Q9Server serving the demo
// database on loopback: the time from the start to the opened database ("connected to") and to
// "ready", first without the structure's cache in the client's folder, then ten times with it.
// The cached starts' median and slowest are printed beside the start without a cache. Ten more starts
// on the SDL2 screen (its dummy video driver, so that no desktop is needed) time the start to the
// opening of the first form ("shown at": its window's place given and its process started, which paints
// it in its first passes), beside the budget of one second.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/clientserver/BenchPorts.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCachedStarts = 10;
constexpr double kFirstFormBudgetMs = 1000;

// A program started with its own data folder on the headless screen (or the SDL2 screen with its dummy
// video driver), its output read as it comes.
class ServerRun {
 public:
  ServerRun(const std::string& dataHome, const std::vector<std::string>& arguments, const std::string& program,
            bool sdl = false) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome, sdl ? "Q9_DISPLAY=sdl" : "Q9_DISPLAY=headless"};
    if (sdl) environment.push_back("SDL_VIDEODRIVER=dummy");
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("Q9_DISPLAY=", 0) != 0 &&
          entry.rfind("SDL_VIDEODRIVER=", 0) != 0)
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fOut = out[0];
  }
  ~ServerRun() { Stop(SIGKILL); }
  // Reads until the output holds the text; false once the program ended or after 60 seconds.
  bool WaitForOutput(const std::string& text) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
    while (fText.find(text) == std::string::npos) {
      if (fOut < 0 || Clock::now() > end) return false;
      pollfd p{fOut, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fOut, buffer, sizeof buffer);
      if (n > 0) {
        fText.append(buffer, size_t(n));
      } else {
        close(fOut);
        fOut = -1;
      }
    }
    return true;
  }
  void Stop(int signalNumber) {
    if (fPid <= 0) return;
    kill(fPid, signalNumber);
    waitpid(fPid, nullptr, 0);
    fPid = 0;
    if (fOut >= 0) close(fOut);
    fOut = -1;
  }

 private:
  pid_t fPid = 0;
  int fOut = -1;
  std::string fText;
};

// The demo database a first run of the server makes, given ports of its own; its port, 0 without.
uint16_t MakeDemo(const std::string& dataHome, const std::string& structure) {
  {
    ServerRun first(dataHome, {}, Q9_SERVER_PROGRAM);
    first.WaitForOutput("serving on port");
    first.Stop(SIGTERM);
  }
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return 0;
  UsePseudoResFile(ref);
  const int32_t port = FreePort();
  int32_t web = FreePort();
  while (web == port) web = FreePort();
  const bool written = port != 0 && web != 0 && WriteResourceValue(TbFourCC("SEpo"), -1, &port, 4) == 0 &&
                       WriteResourceValue(TbFourCC("wcpt"), -1, &web, 4) == 0;
  ClosePseudoResFile(ref, true);
  return written ? uint16_t(port) : 0;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Start {
  double connected = -1;
  double form = -1;
  double ready = -1;
};

// One start of the client, stopped again once it is ready; on the SDL2 screen the first form's showing
// is timed too.
Start TimeOneStart(const std::string& dataHome, const std::string& address, bool sdl = false) {
  Start start;
  const Clock::time_point begin = Clock::now();
  ServerRun client(dataHome, {address}, Q9_CLIENT_PROGRAM, sdl);
  if (client.WaitForOutput("connected to")) start.connected = Milliseconds(Clock::now() - begin);
  if (sdl && client.WaitForOutput(" shown at ")) start.form = Milliseconds(Clock::now() - begin);
  if (client.WaitForOutput("ready")) start.ready = Milliseconds(Clock::now() - begin);
  client.Stop(SIGTERM);
  return start;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "q9start-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::string home = pattern;
  const std::string structure = home + "/q9/Demo/Demo.Q9B";
  const uint16_t port = MakeDemo(home, structure);
  if (port == 0) {
    std::fprintf(stderr, "the demo database could not be made\n");
    std::filesystem::remove_all(home);
    return 1;
  }
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(home, {structure}, Q9_SERVER_PROGRAM);
  if (!server.WaitForOutput("serving on port " + std::to_string(port))) {
    std::filesystem::remove_all(home);
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  const Start first = TimeOneStart(home, address);
  std::vector<Start> cached;
  for (int i = 0; i < kCachedStarts; ++i) cached.push_back(TimeOneStart(home, address));
  std::vector<Start> onScreen;
  for (int i = 0; i < kCachedStarts; ++i) onScreen.push_back(TimeOneStart(home, address, true));
  server.Stop(SIGTERM);
  std::filesystem::remove_all(home);
  if (first.ready < 0 || std::any_of(cached.begin(), cached.end(), [](const Start& s) { return s.ready < 0; })) {
    std::fprintf(stderr, "a start did not become ready\n");
    return 1;
  }
  if (std::any_of(onScreen.begin(), onScreen.end(), [](const Start& s) { return s.form < 0; })) {
    std::fprintf(stderr, "a start on the SDL2 screen showed no form\n");
    return 1;
  }
  auto column = [&](double Start::*part, const std::vector<Start>& starts = {}) {
    std::vector<double> times;
    for (const Start& s : starts.empty() ? cached : starts) times.push_back(s.*part);
    std::sort(times.begin(), times.end());
    return std::pair{times[times.size() / 2], times.back()};
  };
  const auto [connectedMedian, connectedMost] = column(&Start::connected);
  const auto [readyMedian, readyMost] = column(&Start::ready);
  std::printf("client start, demo database on loopback (%d starts with the structure's cache)\n", kCachedStarts);
  std::printf("  to the opened database: without the cache %8.1f ms, with it median %8.1f ms, slowest %8.1f ms\n",
              first.connected, connectedMedian, connectedMost);
  std::printf("  to ready:               without the cache %8.1f ms, with it median %8.1f ms, slowest %8.1f ms\n",
              first.ready, readyMedian, readyMost);
  const auto [formMedian, formMost] = column(&Start::form, onScreen);
  std::printf("  to the first form's opening on the SDL2 screen: median %8.1f ms, slowest %8.1f ms (budget %.0f ms: %s)\n",
              formMedian, formMost, kFirstFormBudgetMs, formMost < kFirstFormBudgetMs ? "kept" : "exceeded");
  return 0;
}
