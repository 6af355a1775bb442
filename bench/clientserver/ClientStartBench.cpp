// ClientStartBench: Q9Client started as a user starts it, against a real Q9Server serving the demo
// database on loopback: the time from the start to the opened database ("connected to") and to
// "ready", first without the structure's cache in the client's folder, then ten times with it.
// The cached starts' median and slowest are printed beside the start without a cache.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/DemoOnItsOwnPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCachedStarts = 10;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Start {
  double connected = -1;
  double ready = -1;
};

// One start of the client, stopped again once it is ready.
Start TimeOneStart(const std::string& dataHome, const std::string& address) {
  Start start;
  const Clock::time_point begin = Clock::now();
  ServerRun client(dataHome, {address}, Q9_CLIENT_PROGRAM);
  if (client.WaitForOutput("connected to")) start.connected = Milliseconds(Clock::now() - begin);
  if (client.WaitForOutput("ready")) start.ready = Milliseconds(Clock::now() - begin);
  client.Stop(SIGTERM);
  return start;
}

}  // namespace

int main() {
  TempFolder folder;
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  if (port == 0) {
    std::fprintf(stderr, "the demo database could not be made\n");
    return 1;
  }
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {folder / "q9/Demo/Demo.Q9B"}, Q9_SERVER_PROGRAM);
  if (!server.WaitForOutput("serving on port " + std::to_string(port))) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  const Start first = TimeOneStart(folder.Path(), address);
  std::vector<Start> cached;
  for (int i = 0; i < kCachedStarts; ++i) cached.push_back(TimeOneStart(folder.Path(), address));
  server.Stop(SIGTERM);
  if (first.ready < 0 || std::any_of(cached.begin(), cached.end(), [](const Start& s) { return s.ready < 0; })) {
    std::fprintf(stderr, "a start did not become ready\n");
    return 1;
  }
  auto column = [&](double Start::*part) {
    std::vector<double> times;
    for (const Start& s : cached) times.push_back(s.*part);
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
  return 0;
}
