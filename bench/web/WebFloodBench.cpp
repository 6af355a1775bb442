// Database clients of Q9Server beside a web flood, in one run on loopback: 16 clients, each logged in
// on its own connection and thread, ask for a table's record count one request after the other for
// a few seconds, first with the web server idle, then while wrk keeps 256 keep-alive connections
// asking for a small file, then for the template page. Prints each phase's requests, median, p99 and
// slowest latency of the clients, the web rate during each flood and the machine's load; the goal
// is a p99 under a flood within 2x of the idle one.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>

#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

// The server program is run twice on one scratch folder: the first run only makes the demo
// database, then two free ports are written into its structure file, and the second run serves on
// them. The logged-in sockets are opened once and reused for the idle phase and for each flood, so
// the phases differ in the web load and not in the connections. Each phase starts one thread per
// socket and merges the sorted latencies into a Phase, from which the quantiles are read. A flood
// has to be started before its client phase and asked for its rate after it, since that call waits
// for wrk to end.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A full path, because posix_spawn does not search PATH; main checks that it can be executed
// before anything else is started.
constexpr const char* kWrk = "/usr/bin/wrk";
constexpr int kClients = 16;
constexpr int kFloodConnections = 256;
constexpr int kSeconds = 5;

// Binding to port 0 lets the kernel choose a free port, which getsockname then tells. The socket
// is closed before returning so that the server can bind the number itself; from then on nothing
// here holds it.
uint16_t FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  socklen_t size = sizeof at;
  getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
  close(fd);
  return ntohs(at.sin_port);
}

int ConnectLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Without TCP_NODELAY the kernel may hold back a small packet while an earlier one is
  // unacknowledged, and that delay would be counted in the latencies.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
  close(fd);
  return -1;
}

// A folder of its own under the temporary folder, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "q9floodbench-XXXXXX").string();
    // mkdtemp replaces the X's in place. When it fails fPath stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data())) fPath = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ignored);
  }
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
};

// Q9Server with its own data folder, its standard output read for the lines it says.
class Server {
 public:
  explicit Server(const std::string& dataHome) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made as descriptor 1 loses the close-on-exec flag, while both pipe ends keep it, so
    // the child is left with the pipe as its standard output only.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = Q9_SERVER_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome, "Q9_DISPLAY=headless"};
    // The inherited entries of these two names are dropped, so the server sees one value for each:
    // the ones set above.
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("Q9_DISPLAY=", 0) != 0) environment.push_back(entry);
    }
    // The pointers are taken only once the list is complete, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv, envp.data()) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end; otherwise the read in WaitFor would never see the end of
    // the output when the server exits.
    close(out[1]);
    fOut = out[0];
  }
  ~Server() {
    Stop();
    if (fOut >= 0) close(fOut);
  }
  // Output is gathered in fText across reads and calls, so a text split between two reads is still
  // found, as is one that came earlier. It gives up after 60 seconds, or at once when the pipe
  // ends; the 100 ms poll lets the deadline be checked while the server is silent.
  bool WaitFor(const std::string& text) {
    const auto end = Clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (fText.find(text) == std::string::npos && Clock::now() < end) {
      pollfd p{fOut, POLLIN, 0};
      if (poll(&p, 1, 100) != 1) continue;
      const ssize_t n = read(fOut, buffer, sizeof buffer);
      if (n <= 0) return false;
      fText.append(buffer, size_t(n));
    }
    return fText.find(text) != std::string::npos;
  }
  // The exit status of the stop (-1 when a signal ended it).
  int Stop() {
    // A second call, such as the destructor's after main's own, signals nothing and returns the
    // status kept from the first.
    if (fPid <= 0) return fStatus;
    kill(fPid, SIGTERM);
    int status = 0;
    waitpid(fPid, &status, 0);
    fPid = 0;
    fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return fStatus;
  }

 private:
  pid_t fPid = 0;
  int fOut = -1;
  int fStatus = -1;
  std::string fText;
};

bool WriteSetting(const std::string& structure, TbTypeCode type, int16_t id, int32_t value) {
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return false;
  // The write below names no file, so the opened one must be made the current one first.
  UsePseudoResFile(ref);
  const bool written = WriteResourceValue(type, id, &value, 4) == 0;
  ClosePseudoResFile(ref, true);
  return written;
}

// A stream may deliver a message in pieces, so it reads on until the length is complete. The 30
// seconds limit each wait for more bytes, not the whole message; a timeout, an error or a closed
// connection gives false.
bool ReceiveAll(int fd, void* data, size_t length) {
  auto* at = static_cast<uint8_t*>(data);
  while (length > 0) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 30000) != 1) return false;
    const ssize_t n = recv(fd, at, length, 0);
    if (n <= 0) return false;
    at += n;
    length -= size_t(n);
  }
  return true;
}

// The final reply's status past the notices; -1 when none came.
int16_t FinalStatus(int fd) {
  for (;;) {
    uint8_t head[kHeadBytes];
    if (!ReceiveAll(fd, head, sizeof head)) return -1;
    int16_t status = 0;
    int32_t length = 0;
    std::memcpy(&status, head, 2);
    std::memcpy(&length, head + 2, 4);
    // A notice's data is read too, although it is dropped: left in the stream, it would be taken
    // for the next reply's head. A negative length counts as no data.
    std::vector<uint8_t> data(size_t(std::max(length, 0)));
    if (length > 0 && !ReceiveAll(fd, data.data(), data.size())) return -1;
    if (status != kReplyChangeNotices && status != kReplyDesignNotices && status != kReplyShutDownNotice) return status;
  }
}

// Builds a message in the layout FinalStatus reads back: two bytes of code, four of length at
// offset 2, both in the machine's byte order, then the data from kHeadBytes on.
std::vector<uint8_t> Request(int16_t code, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kHeadBytes));
  const int32_t length = int32_t(data.size());
  std::memcpy(bytes.data(), &code, 2);
  std::memcpy(bytes.data() + 2, &length, 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// A database client, greeted, opened and logged in as the Designer; -1 when it could not be.
int LoggedInClient(uint16_t port) {
  // The order is fixed: the server speaks first with a two-byte greeting, then the opening goes
  // out and an answer of the same size is read, and only then does the login follow. The answer's
  // content is not looked at, but its bytes must be consumed before the login's reply.
  const int fd = ConnectLoopback(port);
  int16_t greeting = 0;
  if (fd < 0 || !ReceiveAll(fd, &greeting, 2) || greeting != kGreetingAccepted) return -1;
  uint8_t opening[kOpeningBytes] = {};
  const uint32_t stamp = kConnectionStamp;
  std::memcpy(opening, &stamp, 4);
  uint8_t answer[kOpeningBytes];
  if (send(fd, opening, sizeof opening, MSG_NOSIGNAL) != ssize_t(sizeof opening) || !ReceiveAll(fd, answer, sizeof answer))
    return -1;
  std::vector<uint8_t> session(size_t(kSessionBlockBytes), 0);
  // The name is stored with its length in front: the byte 8, then the eight letters.
  session[kSessionUserName] = 8;
  std::memcpy(session.data() + kSessionUserName + 1, "Designer", 8);
  const std::vector<uint8_t> login = Request(kRequestSessionUser, session);
  if (send(fd, login.data(), login.size(), MSG_NOSIGNAL) != ssize_t(login.size()) || FinalStatus(fd) != 0) return -1;
  return fd;
}

struct Phase {
  std::vector<double> times;  // seconds per request, sorted
  int failures = 0;
  // Needs the times sorted. The index is q times the count, cut down to a whole number: of 250
  // times, 0.99 gives 247.5 and so index 247, the 248th smallest. The min keeps a q of 1 inside
  // the list, and an empty phase gives 0.
  double Quantile(double q) const { return times.empty() ? 0 : times[std::min(times.size() - 1, size_t(q * double(times.size())))]; }
};

// Every client asks for the record count of table 1, one request after the other, for the time.
Phase RunClients(const std::vector<int>& clients) {
  Phase phase;
  std::mutex lock;
  std::vector<std::thread> threads;
  // The data is the table number 1 as two bytes, low byte first. All threads share these bytes and
  // only read them.
  const std::vector<uint8_t> count = Request(kRequestRecordCount, {1, 0});
  const auto end = Clock::now() + std::chrono::seconds(kSeconds);
  for (const int fd : clients)
    threads.emplace_back([&, fd] {
      // Each thread collects its own times and takes the lock once, after its last request, so
      // that waiting for the lock never enters a latency.
      std::vector<double> mine;
      int failed = 0;
      // The deadline is checked between requests only, so a request already sent is waited for and
      // counted even if it ends late.
      while (Clock::now() < end) {
        const auto start = Clock::now();
        if (send(fd, count.data(), count.size(), MSG_NOSIGNAL) != ssize_t(count.size()) || FinalStatus(fd) != 0) {
          // The client stops at its first failure, because the place in its reply stream is no
          // longer known; a phase thus counts at most one failure per client.
          ++failed;
          break;
        }
        mine.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      }
      std::lock_guard<std::mutex> guard(lock);
      phase.times.insert(phase.times.end(), mine.begin(), mine.end());
      phase.failures += failed;
    });
  for (std::thread& t : threads) t.join();
  std::sort(phase.times.begin(), phase.times.end());
  return phase;
}

void PrintPhase(const char* name, const Phase& p) {
  std::printf("%-28s %9zu %10.3f %10.3f %10.3f %8d\n", name, p.times.size(), p.Quantile(0.5) * 1000,
              p.Quantile(0.99) * 1000, p.times.empty() ? 0 : p.times.back() * 1000, p.failures);
}

// wrk flooding the path from kFloodConnections connections, started a second before the clients'
// phase and running past it.
class WrkRun {
 public:
  WrkRun(uint16_t port, const char* path) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // With kSeconds at 5 wrk runs for 7 seconds: one before the clients start, five beside them
    // and about one after.
    std::vector<std::string> words{kWrk, "-t4", "-c" + std::to_string(kFloodConnections),
                                   "-d" + std::to_string(kSeconds + 2) + "s",
                                   "http://127.0.0.1:" + std::to_string(port) + path};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&fPid, kWrk, &actions, nullptr, argv.data(), environ) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fOut = out[0];
    // A poll on no descriptors is a plain wait of one second, in which wrk opens its connections.
    poll(nullptr, 0, 1000);
  }
  ~WrkRun() {
    if (fOut >= 0) close(fOut);
  }
  // The requests per second it tells at its end (waited for).
  double Rate() const {
    std::string text;
    char buffer[4096];
    // Reads until wrk closes its output by ending, and only then collects the process. The pipe is
    // drained by this, so a second call would find no text and return 0.
    for (ssize_t n; fOut >= 0 && (n = read(fOut, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    if (fPid > 0) waitpid(fPid, nullptr, 0);
    const size_t at = text.find("Requests/sec:");
    return at == std::string::npos ? 0 : std::stod(text.substr(at + 13));
  }

 private:
  pid_t fPid = 0;
  int fOut = -1;
};

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

}  // namespace

int main() {
  if (access(kWrk, X_OK) != 0) {
    std::fprintf(stderr, "the flood benchmark needs %s (scripts/install-deps)\n", kWrk);
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);
  Scratch home;
  {
    // The block's end stops this server and waits for its exit, so the settings below are written
    // to a structure file it no longer has open.
    Server first(home.Path());
    if (!first.WaitFor("table Orders")) {
      std::fprintf(stderr, "the demo database could not be made\n");
      return 1;
    }
  }
  InitPseudoResources();
  const std::string structure = home.Path() + "/q9/Demo/Demo.Q9B";
  const uint16_t clientPort = FreeLoopbackPort();
  // The first port is already released when the second is asked for, so the kernel may give the
  // same number again; the loop asks until they differ.
  uint16_t webPort = FreeLoopbackPort();
  while (webPort == clientPort) webPort = FreeLoopbackPort();
  if (!WriteSetting(structure, TbFourCC("SEpo"), -1, clientPort) ||
      !WriteSetting(structure, TbFourCC("wcpt"), -1, webPort)) {
    std::fprintf(stderr, "the settings could not be written\n");
    return 1;
  }
  // Declared after the scratch folder and so destroyed before it: the server has ended by the time
  // its files are removed, on the early returns too.
  Server server(home.Path());
  if (!server.WaitFor("web server on port " + std::to_string(webPort))) {
    std::fprintf(stderr, "Q9Server did not start\n");
    return 1;
  }
  std::vector<int> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(LoggedInClient(clientPort));
    if (clients.back() < 0) {
      std::fprintf(stderr, "client %d could not log in\n", i);
      return 1;
    }
  }
  std::printf("%d database clients, record counts for %d s a phase; load average %.1f\n", kClients, kSeconds,
              LoadAverage());
  std::printf("%-28s %9s %10s %10s %10s %8s\n", "phase", "requests", "median ms", "p99 ms", "max ms", "failed");
  const Phase idle = RunClients(clients);
  PrintPhase("web idle", idle);

  struct Flood {
    const char* name;
    const char* path;
  };
  const Flood floods[] = {{"flood of a small file", "/hello.txt"}, {"flood of the template page", "/"}};
  for (const Flood& f : floods) {
    const WrkRun wrk(webPort, f.path);
    const Phase flooded = RunClients(clients);
    PrintPhase(f.name, flooded);
    std::printf("  web rate during it: %.0f/s; p99 flooded / p99 idle: %.2f (goal at most 2)\n", wrk.Rate(),
                idle.Quantile(0.99) > 0 ? flooded.Quantile(0.99) / idle.Quantile(0.99) : 0);
  }
  for (const int fd : clients) close(fd);
  // Stopped here rather than left to the destructor, because the exit status decides the program's
  // own; the latency goal is only printed and does not change it.
  const int status = server.Stop();
  if (status != 0) std::printf("the server's stop answered %d\n", status);
  return status == 0 ? 0 : 1;
}
