// HostProcesses: external programs, started without a shell (posix_spawn with an argument array,
// so that no text of the caller's can add or split arguments), their standard input, output and
// error through pipes that never block the program, and their end. Windows joined a command line
// for CreateProcessA; here every argument reaches the child as it was given.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct HostSpawnRequest {
  std::vector<std::string> arguments;    // the program first; looked up in PATH when it has no '/'
  std::vector<std::string> environment;  // "NAME=value" entries, the child's whole environment
  bool ownEnvironment = false;           // false: the child inherits the program's environment
  std::string folder;                    // the child's current folder; empty: the program's
  bool redirectInput = false;            // a pipe to the child's standard input
  bool redirectOutput = false;           // pipes from its standard output and error
};

// The child and the program's ends of its pipes (-1 for none).
struct HostChild {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int error = -1;
};

// 0 when the program was started; else the system's error number (ENOENT when it cannot be found).
// Standard handles that are not redirected read and write /dev/null, and the child inherits no
// other descriptor of the program.
int HostSpawnProcess(const HostSpawnRequest& request, HostChild* child);

enum : long {
  kHostPipeEnded = 0,    // the other end is closed and everything was read
  kHostPipeEmpty = -1,   // nothing to read now, or no room to write now
  kHostPipeFailed = -2,
};

// Bytes read (above 0), or one of the three answers above.
long HostReadPipe(int fd, void* buffer, size_t size);
// Bytes written (0 when the pipe is full), or kHostPipeFailed (the reader has gone, among others).
long HostWritePipe(int fd, const void* data, size_t size);
void HostClosePipe(int* fd);  // closes it when open, and marks it -1
// Waits at most timeoutMilliseconds (-1 without limit) until one of the descriptors can be read or
// written as asked; answers how many can.
int HostPollPipes(const int* readable, int readableCount, const int* writable, int writableCount,
                  int timeoutMilliseconds);

// True, with the child's exit status (128 + the signal for a child that a signal ended), when it
// has ended; with wait, waits for that.
bool HostWaitChild(pid_t pid, bool wait, int* exitStatus);
// The launcher is done with a child that may still run: it is reaped when it ends, so that no
// finished child lingers.
void HostForgetChild(pid_t pid);

// The program's environment, as "NAME=value" entries.
std::vector<std::string> HostEnvironmentStrings();
