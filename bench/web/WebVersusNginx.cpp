// The web server of Q9Server beside nginx serving the same files on loopback, both measured by wrk
// in one run: static files of 34 bytes, 4 KB and 1 MB with keep-alive from 1 and 64 connections,
// the demo's template page and its Customers input form shown as a page by a method offered to the
// web (nginx serving each page as ours renders it, from a file; then again with both asked to close
// each connection, as ours does after every request that ran a method), and the small
// file at 64 connections again while slow and silent clients hold connections of their own. Our
// server keeps its default settings but its ports; nginx runs one worker, as our server runs one
// thread; neither writes an access log. Prints requests per second of each side and their ratio.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

extern char** environ;

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kWrk = "/usr/bin/wrk";
constexpr int kSeconds = 5;
constexpr int kSlowClients = 50;
constexpr int kSilentClients = 200;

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
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
  close(fd);
  return -1;
}

// A folder of its own under the temporary folder, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "q9webbench-XXXXXX").string();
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
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = Q9_SERVER_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome, "Q9_DISPLAY=headless"};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("Q9_DISPLAY=", 0) != 0) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv, envp.data()) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fOut = out[0];
  }
  ~Server() {
    Stop();
    if (fOut >= 0) close(fOut);
  }
  // Reads until the output holds the text, within a minute.
  bool WaitFor(const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (fText.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{fOut, POLLIN, 0};
      if (poll(&p, 1, 100) != 1) continue;
      const ssize_t n = read(fOut, buffer, sizeof buffer);
      if (n <= 0) return false;
      fText.append(buffer, size_t(n));
    }
    return fText.find(text) != std::string::npos;
  }
  void Stop() {
    if (fPid <= 0) return;
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
    fPid = 0;
  }

 private:
  pid_t fPid = 0;
  int fOut = -1;
  std::string fText;
};

bool WriteSetting(const std::string& structure, TbTypeCode type, int16_t id, int32_t value) {
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return false;
  UsePseudoResFile(ref);
  const bool written = WriteResourceValue(type, id, &value, 4) == 0;
  ClosePseudoResFile(ref, true);
  return written;
}

// A method offered to the web (attribute 0x20) that shows the first customer in the Customers input
// form: outside a context the entry answers with its page and the method ends.
bool AddFormMethod(const std::string& structure) {
  constexpr int16_t kCode = 75;
  constexpr uint8_t kOfferedToWeb = 0x20;
  constexpr size_t kEntrySize = 44;
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return false;
  UsePseudoResFile(ref);
  bool done = false;
  if (TbHandle list = GetPseudoResource(TbFourCC("TPQ9"), 0, true)) {
    std::vector<uint8_t> methods(reinterpret_cast<uint8_t*>(*list), reinterpret_cast<uint8_t*>(*list) + TbGetHandleSize(list));
    std::vector<uint8_t> entry(kEntrySize, 0);
    const std::string name = "ShowCustomer";
    entry[0] = uint8_t(name.size());
    std::memcpy(&entry[1], name.data(), name.size());
    std::memcpy(&entry[32], &kCode, 2);
    entry[34] = kOfferedToWeb;
    methods.insert(methods.end(), entry.begin(), entry.end());
    const std::vector<uint8_t> code = AssembleMethod({"#47([1])", "#57([1])"});
    RemovePseudoResource(list);
    done = WriteNewPseudoResource(methods.data(), int32_t(methods.size()), TbFourCC("TPQ9"), 0, 0) &&
           WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kCode, 0);
  }
  ClosePseudoResFile(ref, true);
  return done;
}

// The whole output of a program run to its end.
std::string RunForOutput(const std::vector<std::string>& words) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; started && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  if (started) waitpid(pid, nullptr, 0);
  return text;
}

// With closing, every request asks for its connection to be closed after its reply.
double RequestsPerSecond(uint16_t port, const std::string& path, int connections, bool closing = false) {
  std::vector<std::string> words{kWrk, "-t" + std::to_string(connections > 1 ? 2 : 1), "-c" + std::to_string(connections),
                                 "-d" + std::to_string(kSeconds) + "s"};
  if (closing) words.insert(words.end(), {"-H", "Connection: close"});
  words.push_back("http://127.0.0.1:" + std::to_string(port) + path);
  const std::string text = RunForOutput(words);
  const size_t at = text.find("Requests/sec:");
  if (at == std::string::npos) {
    std::fprintf(stderr, "wrk said:\n%s\n", text.c_str());
    return 0;
  }
  const size_t errors = text.find("Non-2xx or 3xx responses");
  if (errors != std::string::npos) std::fprintf(stderr, "wrk on port %u%s: %s", unsigned(port), path.c_str(),
                                                text.substr(errors, text.find('\n', errors) - errors + 1).c_str());
  return std::stod(text.substr(at + 13));
}

// The page as the server answers it: its body.
std::string Fetch(uint16_t port, const std::string& path) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return {};
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, size_t(n));
  close(fd);
  const size_t body = reply.find("\r\n\r\n");
  return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

class Nginx {
 public:
  Nginx(const std::string& prefix, const std::string& root, const std::string& page, uint16_t port) {
    std::filesystem::create_directories(prefix + "/logs");
    const std::string conf = prefix + "/nginx.conf";
    std::ofstream(conf) << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\ndaemon off;\n"
                        << "pid " << prefix << "/nginx.pid;\nerror_log " << prefix << "/logs/error.log;\n"
                        << "events { worker_connections 4096; }\nhttp {\n  include /etc/nginx/mime.types;\n"
                        << "  access_log off;\n  sendfile on;\n  tcp_nopush on;\n  keepalive_requests 100000000;\n"
                        << "  client_body_temp_path " << prefix << "/body;\n  proxy_temp_path " << prefix
                        << "/proxy;\n  fastcgi_temp_path " << prefix << "/fastcgi;\n  uwsgi_temp_path " << prefix
                        << "/uwsgi;\n  scgi_temp_path " << prefix << "/scgi;\n"
                        << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root << ";\n"
                        << "    location = /page.html { alias " << page << "; }\n  }\n}\n";
    std::vector<std::string> words{kNginx, "-p", prefix, "-c", conf};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&fPid, kNginx, nullptr, nullptr, argv.data(), environ) != 0) fPid = 0;
  }
  ~Nginx() {
    if (fPid <= 0) return;
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
  }
  bool Started() const { return fPid > 0; }

 private:
  pid_t fPid = 0;
};

// Clients that send a head one byte at a time, and clients that send nothing, for the run.
class SlowClients {
 public:
  explicit SlowClients(uint16_t port) : fThread([this, port] { Run(port); }) {}
  ~SlowClients() {
    fStop = true;
    fThread.join();
  }

 private:
  void Run(uint16_t port) {
    std::vector<int> slow, silent;
    for (int i = 0; i < kSilentClients; ++i) silent.push_back(ConnectLoopback(port));
    for (int i = 0; i < kSlowClients; ++i) slow.push_back(ConnectLoopback(port));
    const std::string head = "GET /hello.txt HTTP/1.1\r\nX-Slow: " + std::string(4000, 'x');
    size_t at = 0;
    while (!fStop) {
      for (int& fd : slow) {
        if (fd < 0 || send(fd, head.data() + at % head.size(), 1, MSG_NOSIGNAL) != 1) {
          if (fd >= 0) close(fd);
          fd = ConnectLoopback(port);
        }
      }
      ++at;
      poll(nullptr, 0, 100);
    }
    for (int fd : slow) close(fd);
    for (int fd : silent) close(fd);
  }

  std::atomic<bool> fStop{false};
  std::thread fThread;
};

}  // namespace

int main(int argc, char** argv) {
  // A word given runs only the cases whose name holds it ("form"), for profiling one of them.
  const std::string only = argc > 1 ? argv[1] : "";
  if (access(kNginx, X_OK) != 0 || access(kWrk, X_OK) != 0) {
    std::fprintf(stderr, "the web benchmark needs %s and %s (scripts/install-deps)\n", kNginx, kWrk);
    return 1;
  }
  Scratch home;
  {
    // The first run makes the demo database.
    Server first(home.Path());
    if (!first.WaitFor("table Orders")) {
      std::fprintf(stderr, "the demo database could not be made\n");
      return 1;
    }
  }
  InitPseudoResources();
  // Ports of its own; every other setting as a new database has it.
  const std::string structure = home.Path() + "/q9/Demo/Demo.Q9B";
  const uint16_t clientPort = FreeLoopbackPort();
  uint16_t webPort = FreeLoopbackPort();
  while (webPort == clientPort) webPort = FreeLoopbackPort();
  if (!WriteSetting(structure, TbFourCC("SEpo"), -1, clientPort) ||
      !WriteSetting(structure, TbFourCC("wcpt"), -1, webPort) || !AddFormMethod(structure)) {
    std::fprintf(stderr, "the web settings could not be written\n");
    return 1;
  }
  Server server(home.Path());
  if (!server.WaitFor("web server on port " + std::to_string(webPort))) {
    std::fprintf(stderr, "Q9Server's web server did not start\n");
    return 1;
  }
  const std::string root = home.Path() + "/q9/Demo/WebFolder";
  std::ofstream(root + "/4k.txt") << std::string(4096, 'f');
  std::ofstream(root + "/1m.txt") << std::string(1 << 20, 'm');
  const std::string page = home.Path() + "/rendered.html";
  const std::string rendered = Fetch(webPort, "/");
  std::ofstream(page) << rendered;
  const std::string form = Fetch(webPort, "/Q9METHOD/ShowCustomer");
  std::ofstream(root + "/form.html") << form;
  const uint16_t nginxPort = FreeLoopbackPort();
  Nginx nginx(home.Path() + "/nginx", root, page, nginxPort);
  bool nginxUp = false;
  for (int i = 0; i < 100 && !nginxUp; ++i) {
    nginxUp = Fetch(nginxPort, "/page.html") == rendered;
    if (!nginxUp) poll(nullptr, 0, 50);
  }
  if (!nginx.Started() || !nginxUp || rendered.empty() || form.find("Q9Field-1-2") == std::string::npos) {
    std::fprintf(stderr, "nginx did not serve the files\n");
    return 1;
  }
  std::printf("requests per second, wrk for %d s each on loopback (nginx: one worker, no access log)\n", kSeconds);
  std::printf("%-52s %12s %12s %8s\n", "case", "Q9Server", "nginx", "ratio");
  struct Case {
    const char* name;
    const char* ours;
    const char* theirs;
    int connections;
    bool closing = false;  // both asked to close each connection, as ours does after a method
  };
  const Case cases[] = {
      {"static file (34 bytes), keep-alive, 1 connection", "/hello.txt", "/hello.txt", 1},
      {"static file (34 bytes), keep-alive, 64 connections", "/hello.txt", "/hello.txt", 64},
      {"static file (4 KB), keep-alive, 1 connection", "/4k.txt", "/4k.txt", 1},
      {"static file (4 KB), keep-alive, 64 connections", "/4k.txt", "/4k.txt", 64},
      {"static file (1 MB), keep-alive, 1 connection", "/1m.txt", "/1m.txt", 1},
      {"static file (1 MB), keep-alive, 64 connections", "/1m.txt", "/1m.txt", 64},
      {"template page, keep-alive, 1 connection", "/", "/page.html", 1},
      {"template page, keep-alive, 64 connections", "/", "/page.html", 64},
      {"form page, keep-alive, 1 connection", "/Q9METHOD/ShowCustomer", "/form.html", 1},
      {"form page, keep-alive, 64 connections", "/Q9METHOD/ShowCustomer", "/form.html", 64},
      {"form page, connection closed, 1 connection", "/Q9METHOD/ShowCustomer", "/form.html", 1, true},
      {"form page, connection closed, 64 connections", "/Q9METHOD/ShowCustomer", "/form.html", 64, true},
  };
  double staticRate64 = 0;
  for (const Case& c : cases) {
    if (!only.empty() && std::string(c.name).find(only) == std::string::npos) continue;
    const double ours = RequestsPerSecond(webPort, c.ours, c.connections, c.closing);
    const double theirs = RequestsPerSecond(nginxPort, c.theirs, c.connections, c.closing);
    if (c.connections == 64 && std::string(c.ours) == "/hello.txt") staticRate64 = ours;
    std::printf("%-52s %12.0f %12.0f %8.2f\n", c.name, ours, theirs, theirs > 0 ? ours / theirs : 0);
  }
  double slowOurs = 0, slowTheirs = 0;
  if (!only.empty()) {
    server.Stop();
    return 0;
  }
  {
    SlowClients slowOnOurs(webPort);
    slowOurs = RequestsPerSecond(webPort, "/hello.txt", 64);
  }
  {
    SlowClients slowOnTheirs(nginxPort);
    slowTheirs = RequestsPerSecond(nginxPort, "/hello.txt", 64);
  }
  std::printf("%-52s %12.0f %12.0f %8.2f\n", "static file, 64 connections beside 50 slow, 200 silent", slowOurs,
              slowTheirs, slowTheirs > 0 ? slowOurs / slowTheirs : 0);
  std::printf("with the slow and silent clients our rate is %.2f of what it is without them\n",
              staticRate64 > 0 ? slowOurs / staticRate64 : 0);
  server.Stop();
  return 0;
}
