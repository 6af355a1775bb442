// ForkedServer: the servers a test starts in a process of its own. The process is killed when the
// test's process ends, however it ends (a failed assertion, a crash, ctest's timeout), so that no
// server outlives its test idle in poll and holds ctest's output open. The parent-death signal
// follows the thread that forked: fork from the test's main thread, as gtest runs the tests.
//
// A child that is only forked inherits every lock another thread of the test program held at that
// moment (the sanitizer's allocator among them), and may wait on it for ever: a fork waits a while
// for other threads to end. While they still run, a role runs instead in this test program started
// again: forked and at once executed afresh, registering then only the role's test, which runs
// after the program's environments and each test's own start as any test does. What the role needs
// comes through a pipe, as bytes; what the test program set for it beyond that is not there, which
// is why a program of one thread forks.
#pragma once

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

// Whether the program runs threads besides the one asking.
inline bool OtherThreadsRunning() {
  int threads = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) threads += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
  }
  return threads != 1;
}

// Whether the other threads have ended within the time. Some end by themselves soon after they
// start (the font library's, which reads its settings once): a fork waits for them.
inline bool OtherThreadsEnd(int milliseconds = 2000) {
  for (int waited = 0; OtherThreadsRunning(); ++waited) {
    if (waited >= milliseconds) return false;
    usleep(1000);
  }
  return true;
}

inline pid_t ForkEndingWithTest() {
  OtherThreadsEnd();
  const pid_t test = getpid();
  const pid_t pid = fork();
  // The test may have ended between the fork and the request: then no signal would ever come.
  if (pid == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test)) _exit(127);
  return pid;
}

namespace forked_role_detail {

constexpr char kVariable[] = "Q9_FORKED_ROLE";
constexpr char kSuite[] = "Q9ForkedRole";

using Work = int (*)(const std::string& payload);

inline std::map<std::string, Work>& Roles() {
  static std::map<std::string, Work> roles;
  return roles;
}

// The role's test: "<name> <payload descriptor> <standard output descriptor>" in the variable.
class RoleTest : public ::testing::Test {
 public:
  void TestBody() override {
    const char* spec = std::getenv(kVariable);
    char name[64] = {0};
    int payloadFd = -1, outFd = -1;
    if (!spec || std::sscanf(spec, "%63s %d %d", name, &payloadFd, &outFd) != 3) _exit(126);
    unsetenv(kVariable);  // whatever the role starts in turn is no role
    std::string payload;
    char buffer[4096];
    for (ssize_t n; (n = read(payloadFd, buffer, sizeof buffer)) > 0;) payload.append(buffer, size_t(n));
    close(payloadFd);
    // gtest's lines went nowhere; the role's own go where the test's go.
    dup2(outFd, 1);
    close(outFd);
    const auto found = Roles().find(name);
    _exit(found == Roles().end() ? 126 : found->second(payload));
  }
};

// Registered only in a program started for a role, so that no test program lists it.
inline const bool kRoleTestRegistered = [] {
  if (!std::getenv(kVariable)) return false;
  ::testing::RegisterTest(kSuite, "Run", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> ::testing::Test* { return new RoleTest; });
  return true;
}();

// The place that every function of the test program is counted from: the program is loaded
// elsewhere each time it starts, but as a whole.
inline void Anchor() {}

}  // namespace forked_role_detail

// For the initialiser of a file's constant: `work` runs as the role `name` (a word) in a program
// started by StartForkedRole, with the bytes it was given; its answer is the program's exit status.
inline bool RegisterForkedRole(const char* name, forked_role_detail::Work work) {
  forked_role_detail::Roles()[name] = work;
  return true;
}

// A function of the test program as a distance that holds in the program started again; false
// when it lies in a library loaded apart, whose place is its own.
template <typename Function>
bool FunctionDistance(Function* function, int64_t* distance) {
  *distance = 0;
  if (!function) return true;
  Dl_info at{}, anchor{};
  const void* address = reinterpret_cast<const void*>(function);
  const void* origin = reinterpret_cast<const void*>(&forked_role_detail::Anchor);
  if (dladdr(address, &at) == 0 || dladdr(origin, &anchor) == 0 || at.dli_fbase != anchor.dli_fbase) return false;
  *distance = int64_t(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(origin));
  return true;
}

// The function at the distance, in this program (null for a distance that FunctionDistance gave a null).
template <typename Function>
Function* FunctionAtDistance(int64_t distance, bool present) {
  if (!present) return nullptr;
  const uintptr_t origin = reinterpret_cast<uintptr_t>(&forked_role_detail::Anchor);
  return reinterpret_cast<Function*>(origin + uintptr_t(distance));
}

// Starts the role in this test program started again, its payload written to it; answers its
// process (a child of this one, ended with the test as ForkEndingWithTest's), or -1. Between the
// fork and the start nothing is allocated, so no lock is ever needed there.
inline pid_t StartForkedRole(const char* name, const std::string& payload) {
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return -1;
  program[length] = 0;
  // Written whole before the fork, so that no write can meet a child that ended without reading.
  if (payload.size() > 60000) return -1;
  int payloadPipe[2];
  if (pipe2(payloadPipe, O_CLOEXEC) != 0) return -1;
  const bool written = write(payloadPipe[1], payload.data(), payload.size()) == ssize_t(payload.size());
  close(payloadPipe[1]);
  const int out = written ? fcntl(1, F_DUPFD_CLOEXEC, 3) : -1;
  if (out < 0) {
    close(payloadPipe[0]);
    return -1;
  }
  std::string filter = std::string("--gtest_filter=") + forked_role_detail::kSuite + ".Run";
  std::string argument0 = program;
  char* const argv[] = {argument0.data(), filter.data(), nullptr};
  std::vector<std::string> environment{std::string(forked_role_detail::kVariable) + "=" + name + " " +
                                       std::to_string(payloadPipe[0]) + " " + std::to_string(out)};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, forked_role_detail::kVariable, sizeof forked_role_detail::kVariable - 1) != 0)
      environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ForkEndingWithTest();
  if (pid == 0) {
    fcntl(payloadPipe[0], F_SETFD, 0);
    fcntl(out, F_SETFD, 0);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) dup2(nothing, 1);
    execve(program, argv, envp.data());
    _exit(127);
  }
  close(payloadPipe[0]);
  close(out);
  return pid;
}
