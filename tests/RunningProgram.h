// RunningProgram: a real process whose program file has a given name (a copy of the system's sleep
// program in a temporary folder), for the tests that look for programs among the running
// processes. It runs until the object goes away, which kills and reaps it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/TempFolder.h"

class RunningProgram {
 public:
  explicit RunningProgram(const std::string& fileName) {
    std::error_code error;
    const std::string copy = fFolder / fileName;
    for (const char* sleep : {"/bin/sleep", "/usr/bin/sleep"}) {
      if (std::filesystem::copy_file(sleep, copy, error)) break;
    }
    if (error) return;
    std::string seconds = "60";
    char* arguments[] = {const_cast<char*>(copy.c_str()), seconds.data(), nullptr};
    if (posix_spawn(&fPid, copy.c_str(), nullptr, nullptr, arguments, environ) != 0) fPid = 0;
  }
  ~RunningProgram() {
    if (fPid <= 0) return;
    kill(fPid, SIGKILL);
    waitpid(fPid, nullptr, 0);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t Pid() const { return fPid; }  // 0 when it could not be started

 private:
  TempFolder fFolder;
  pid_t fPid = 0;
};
