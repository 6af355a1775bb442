// HostProcesses: the child is made with posix_spawn. Its pipe ends are inherited through dup2 only;
// every descriptor of ours is closed in the child (closefrom), and our ends are non-blocking, so
// that a full pipe or a silent child never stops the program's one thread.
#include "platform/host/HostProcesses.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/host/HostState.h"

extern char** environ;

namespace {

// A pipe whose one end stays with the program, non-blocking; both ends close on exec, the
// child's end reaching the child through dup2, which clears that flag on the copy.
bool MakePipe(int* programEnd, int* childEnd, bool programWrites) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  *programEnd = programWrites ? ends[1] : ends[0];
  *childEnd = programWrites ? ends[0] : ends[1];
  int flags = fcntl(*programEnd, F_GETFL);
  fcntl(*programEnd, F_SETFL, flags | O_NONBLOCK);
  return true;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// A program named by a relative path is found from the program's current folder, before the
// child moves to its own.
std::string ProgramPath(const std::string& name) {
  if (name.find('/') == std::string::npos || name.front() == '/') return name;
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder)) return name;
  return std::string(folder) + "/" + name;
}

std::vector<pid_t>& ForgottenChildren() { return CurrentHostState().objects.forgottenChildren; }

void ReapForgottenChildren() {
  auto& children = ForgottenChildren();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) {
                                  int status;
                                  return HostWaitChild(pid, false, &status);
                                }),
                 children.end());
}

struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

void Standard(SpawnActions& a, int childEnd, int standardFd, int openFlags) {
  if (childEnd >= 0) {
    posix_spawn_file_actions_adddup2(&a.actions, childEnd, standardFd);
  } else {
    posix_spawn_file_actions_addopen(&a.actions, standardFd, "/dev/null", openFlags, 0);
  }
}

}  // namespace

int HostSpawnProcess(const HostSpawnRequest& request, HostChild* child) {
  ReapForgottenChildren();
  *child = HostChild{};
  if (request.arguments.empty() || request.arguments.front().empty()) return ENOENT;
  int inputChild = -1, outputChild = -1, errorChild = -1;
  bool piped = true;
  if (request.redirectInput) piped = MakePipe(&child->input, &inputChild, true);
  if (piped && request.redirectOutput) {
    piped = MakePipe(&child->output, &outputChild, false) && MakePipe(&child->error, &errorChild, false);
  }
  int result = piped ? 0 : errno;
  if (result == 0) {
    SpawnActions a;
    Standard(a, inputChild, STDIN_FILENO, O_RDONLY);
    Standard(a, outputChild, STDOUT_FILENO, O_WRONLY);
    Standard(a, errorChild, STDERR_FILENO, O_WRONLY);
    posix_spawn_file_actions_addclosefrom_np(&a.actions, STDERR_FILENO + 1);
    if (!request.folder.empty()) posix_spawn_file_actions_addchdir_np(&a.actions, request.folder.c_str());

    std::string program = ProgramPath(request.arguments.front());
    std::vector<char*> argv;
    for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : request.environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char** environment = request.ownEnvironment ? envp.data() : environ;
    result = posix_spawnp(&child->pid, program.c_str(), &a.actions, nullptr, argv.data(), environment);
  }
  CloseIfOpen(inputChild);
  CloseIfOpen(outputChild);
  CloseIfOpen(errorChild);
  if (result != 0) {
    HostClosePipe(&child->input);
    HostClosePipe(&child->output);
    HostClosePipe(&child->error);
    child->pid = -1;
  }
  return result;
}

long HostReadPipe(int fd, void* buffer, size_t size) {
  if (fd < 0) return kHostPipeFailed;
  for (;;) {
    ssize_t n = read(fd, buffer, size);
    if (n > 0) return long(n);
    if (n == 0) return kHostPipeEnded;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? kHostPipeEmpty : kHostPipeFailed;
  }
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the program: it is
// held back for the write and, when the write raised it, taken away again.
long HostWritePipe(int fd, const void* data, size_t size) {
  if (fd < 0) return kHostPipeFailed;
  sigset_t pipeSignal, saved, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t n;
  do {
    n = write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  const int error = errno;
  if (n < 0 && error == EPIPE && !wasPending) {
    timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  if (n >= 0) return long(n);
  return error == EAGAIN || error == EWOULDBLOCK ? 0L : long(kHostPipeFailed);
}

void HostClosePipe(int* fd) { CloseIfOpen(*fd); }

int HostPollPipes(const int* readable, int readableCount, const int* writable, int writableCount,
                  int timeoutMilliseconds) {
  std::vector<pollfd> fds;
  for (int i = 0; i < readableCount; ++i)
    if (readable[i] >= 0) fds.push_back(pollfd{readable[i], POLLIN, 0});
  for (int i = 0; i < writableCount; ++i)
    if (writable[i] >= 0) fds.push_back(pollfd{writable[i], POLLOUT, 0});
  if (fds.empty()) return 0;
  int n;
  do {
    n = poll(fds.data(), fds.size(), timeoutMilliseconds);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : n;
}

bool HostWaitChild(pid_t pid, bool wait, int* exitStatus) {
  if (pid <= 0) return false;
  int status = 0;
  pid_t answer;
  do {
    answer = waitpid(pid, &status, wait ? 0 : WNOHANG);
  } while (answer < 0 && errno == EINTR);
  if (answer == 0) return false;
  if (answer < 0) {
    *exitStatus = -1;  // not a child of ours, or reaped already
    return true;
  }
  *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return true;
}

void HostForgetChild(pid_t pid) {
  int status;
  if (pid > 0 && !HostWaitChild(pid, false, &status)) ForgottenChildren().push_back(pid);
  ReapForgottenChildren();
}

std::vector<std::string> HostEnvironmentStrings() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}
