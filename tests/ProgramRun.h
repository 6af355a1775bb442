// ServerRun: a real program (Q9Server unless another is named) started as a child with its own data
// folder (XDG_DATA_HOME) on the headless screen; its standard output and error are read as they
// come, so that a test can wait for a line, stop the program with a signal and take its exit
// status. Every wait is bounded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

struct ServerOutcome {
  int exitCode = -1;  // -1: it had to be killed
  std::string out;
  std::string err;
};

class ServerRun {
 public:
#ifdef Q9_SERVER_PROGRAM
  ServerRun(const std::string& dataHome, const std::vector<std::string>& arguments)
      : ServerRun(dataHome, arguments, Q9_SERVER_PROGRAM) {}
#endif
  ServerRun(const std::string& dataHome, const std::vector<std::string>& arguments, const std::string& program) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome, "Q9_DISPLAY=headless"};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("Q9_DISPLAY=", 0) != 0) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    fOut = outPipe[0];
    fErr = errPipe[0];
  }
  ~ServerRun() {
    if (fPid > 0 && !fEnded) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
    if (fOut >= 0) close(fOut);
    if (fErr >= 0) close(fErr);
  }
  ServerRun(const ServerRun&) = delete;
  ServerRun& operator=(const ServerRun&) = delete;

  bool Started() const { return fPid > 0; }
  pid_t Pid() const { return fPid; }

  // Reads until the standard output holds the text or the program ends; false after the bound.
  bool WaitForOutput(const std::string& text, int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (fOutcome.out.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end || !ReadSome(100)) return fOutcome.out.find(text) != std::string::npos;
    }
    return true;
  }

  // The signal, then the end within the bound (killed after it).
  ServerOutcome Stop(int signalNumber, int seconds = 60) {
    if (fPid > 0 && !fEnded) kill(fPid, signalNumber);
    return Wait(seconds);
  }

  ServerOutcome Wait(int seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (ReadSome(100) && std::chrono::steady_clock::now() < end) {
    }
    if (fPid > 0 && !fEnded) {
      int status = 0;
      if (std::chrono::steady_clock::now() >= end) kill(fPid, SIGKILL);
      waitpid(fPid, &status, 0);
      fEnded = true;
      fOutcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return fOutcome;
  }

 private:
  // False once both streams are closed (the program ended).
  bool ReadSome(int milliseconds) {
    pollfd fds[2] = {{fOut, POLLIN, 0}, {fErr, POLLIN, 0}};
    if (fOut < 0 && fErr < 0) return false;
    if (poll(fds, 2, milliseconds) <= 0) return true;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? fOutcome.out : fOutcome.err).append(buffer, size_t(n));
      } else {
        close(fds[i].fd);
        (i == 0 ? fOut : fErr) = -1;
      }
    }
    return fOut >= 0 || fErr >= 0;
  }

  pid_t fPid = 0;
  bool fEnded = false;
  int fOut = -1;
  int fErr = -1;
  ServerOutcome fOutcome;
};
