// VProcessLauncher: the pipes are the host's non-blocking ones. A read or a write first gives the
// engine a turn, as every long operation of a process does; when its pipe has nothing (or no room),
// what the child wrote to either output pipe is kept for the later reads, and the process waits
// for the pipes without holding the thread: inside a language process through an input-output
// wait that the scheduler's sleep ends when a pipe is ready, elsewhere in the system's poll.
#include "toolbox/system/VProcessLauncher.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

#include "platform/host/HostProcesses.h"
#include "platform/host/HostWaitPoint.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kWritePiece = 8192;     // written between two turns of the engine
constexpr size_t kDrainPiece = 65536;     // read from each pipe at a time
constexpr uint32_t kExitPollTicks = 1;    // between two looks at a child that has not ended

bool CurrentProcessAborting() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

void WakeWaiter(int, short, void* data) { *static_cast<int32_t*>(data) = 0; }

// The scheduler's sleep ends when one of the pipes is ready, and the waiting process may run. The
// watches go with the guard, also when the process is killed during its wait: none is left
// pointing into its stack.
struct PipeWatch {
  int32_t waiting = 1;
  int fds[3];
  PipeWatch(const int readable[2], int writable) : fds{readable[0], readable[1], writable} {
    for (int i = 0; i < 3; ++i)
      if (fds[i] >= 0) HostWatchDescriptor(fds[i], i < 2 ? POLLIN : POLLOUT, WakeWaiter, &waiting);
  }
  ~PipeWatch() {
    for (int fd : fds)
      if (fd >= 0) HostUnwatchDescriptor(fd);
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;
};

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  size_t i = 0;
  while (i < commandLine.size()) {
    char c = commandLine[i];
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      size_t backslashes = 0;
      while (i < commandLine.size() && commandLine[i] == '\\') ++backslashes, ++i;
      if (i < commandLine.size() && commandLine[i] == '"') {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2) word += '"';
        else quoted = !quoted;
        ++i;
      } else {
        word.append(backslashes, '\\');
      }
      continue;
    }
    if (c == '"') quoted = !quoted;
    else word += c;
    ++i;
  }
  if (inWord) words.push_back(word);
  return words;
}

VProcessLauncher::~VProcessLauncher() {
  HostClosePipe(&fInput);
  HostClosePipe(&fOutput.fd);
  HostClosePipe(&fError.fd);
  if (fChild > 0 && !fEnded) HostForgetChild(fChild);
}

void VProcessLauncher::SetCommandLine(const VString* commandLine) {
  fHasCommandLine = commandLine != nullptr;
  fCommandLine = commandLine ? NativePathOf(*commandLine) : std::string();
}

void VProcessLauncher::SetCommandLineText(const char* text) {
  fHasCommandLine = text != nullptr;
  fCommandLine = text ? text : "";
}

void VProcessLauncher::AddArgument(const VString& argument) { fArguments.push_back(NativePathOf(argument)); }

void VProcessLauncher::AddArgument(const char* argument) { fArguments.emplace_back(argument ? argument : ""); }

void VProcessLauncher::SetCurrentFolder(const VString& folder) { fFolder = NativePathOf(folder); }

void VProcessLauncher::SetEnvironment(const VArrayString* names, const VArrayString* values) {
  FreeEnvironment();
  if (!names || !values || names->GetCount() == 0 || names->GetCount() != values->GetCount()) return;
  for (const std::string& entry : HostEnvironmentStrings()) {
    size_t equals = entry.find('=', 1);  // a leading '=' belongs to the name on Windows
    if (equals == std::string::npos) continue;
    fEnvironment[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (int32_t i = 1; i <= names->GetCount(); ++i) {
    VText name, value;
    names->GetString(name, nullptr, i);
    values->GetString(value, nullptr, i);
    std::string key = NativePathOf(name);
    if (key.empty()) continue;
    fEnvironment[key] = NativePathOf(value);
  }
  fHasEnvironment = true;
}

void VProcessLauncher::FreeEnvironment() {
  fEnvironment.clear();
  fHasEnvironment = false;
}

std::vector<std::string> VProcessLauncher::GetEnvironmentEntries() const {
  std::vector<std::string> entries;
  if (!fHasEnvironment) return entries;
  for (const auto& [name, value] : fEnvironment) entries.push_back(name + "=" + value);
  return entries;
}

int16_t VProcessLauncher::Launch() {
  if (fLaunched) return 1;
  fLaunched = true;
  HostSpawnRequest request;
  if (fHasCommandLine) request.arguments = SplitCommandLine(fCommandLine);
  request.arguments.insert(request.arguments.end(), fArguments.begin(), fArguments.end());
  request.environment = GetEnvironmentEntries();
  request.ownEnvironment = fHasEnvironment;
  request.folder = fFolder;
  request.redirectInput = fRedirectInput;
  request.redirectOutput = fRedirectOutput;
  HostChild child;
  if (HostSpawnProcess(request, &child) != 0) return 1;
  fChild = child.pid;
  fInput = child.input;
  fOutput.fd = child.output;
  fError.fd = child.error;
  return 0;
}

int32_t VProcessLauncher::WriteInput(const void* data, int32_t count) {
  VEngine::Idle(-1);
  if (fInput < 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int32_t written = 0;
  bool failed = false;
  while (written < count && !failed) {
    int32_t piece = std::min(kWritePiece - written % kWritePiece, count - written);
    long n = HostWritePipe(fInput, bytes + written, size_t(piece));
    if (n == kHostPipeFailed || (n == 0 && CurrentProcessAborting())) {
      failed = true;
    } else if (n == 0) {
      DrainPipes();
      WaitForPipes(true);
    } else {
      written += int32_t(n);
      if (written % kWritePiece == 0 && written < count) VEngine::Idle(-1);
    }
  }
  HostClosePipe(&fInput);
  return failed ? -1 : written;
}

int32_t VProcessLauncher::ReadOutput(void* buffer, int32_t size) { return ReadPipe(fOutput, buffer, size); }

int32_t VProcessLauncher::ReadError(void* buffer, int32_t size) { return ReadPipe(fError, buffer, size); }

int32_t VProcessLauncher::ReadPipe(Pipe& pipe, void* buffer, int32_t size) {
  if (size <= 0) return -1;
  VEngine::Idle(-1);
  for (;;) {
    DrainPipes();
    if (!pipe.pending.empty()) {
      size_t n = std::min(pipe.pending.size(), size_t(size));
      std::memcpy(buffer, pipe.pending.data(), n);
      pipe.pending.erase(0, n);
      return int32_t(n);
    }
    if (pipe.fd < 0 || CurrentProcessAborting()) return -1;
    WaitForPipes(false);
  }
}

// What each pipe holds now goes into its pending bytes; a pipe that ended, or failed, is closed.
void VProcessLauncher::DrainPipes() {
  char chunk[4096];
  for (Pipe* pipe : {&fOutput, &fError}) {
    size_t taken = 0;
    while (pipe->fd >= 0 && taken < kDrainPiece) {
      long n = HostReadPipe(pipe->fd, chunk, sizeof chunk);
      if (n == kHostPipeEmpty) break;
      if (n <= 0) {
        HostClosePipe(&pipe->fd);
        break;
      }
      pipe->pending.append(chunk, size_t(n));
      taken += size_t(n);
    }
  }
}

void VProcessLauncher::WaitForPipes(bool writing) {
  const int readable[2] = {fOutput.fd, fError.fd};
  const int writable[1] = {writing ? fInput : -1};
  if (!InsideProcess()) {
    HostPollPipes(readable, 2, writable, 1, -1);
    return;
  }
  if (HostPollPipes(readable, 2, writable, 1, 0) > 0) return;
  PipeWatch watch(readable, writable[0]);
  SetProcessIOWait(&watch.waiting);
  YieldToScheduler();
  ClearProcessIOWait(CurrentProcessNumber());
}

bool VProcessLauncher::CheckExit(bool wait) {
  if (fEnded) return true;
  if (fChild <= 0) return false;
  int status;
  if (!HostWaitChild(fChild, wait, &status)) return false;
  fEnded = true;
  fExitStatus = status;
  return true;
}

void VProcessLauncher::WaitForExit() {
  if (!InsideProcess()) {
    CheckExit(true);
    return;
  }
  while (!CheckExit(false) && !CurrentProcessAborting()) {
    DelayProcess(CurrentProcessNumber(), kExitPollTicks);
    YieldToScheduler();
  }
}

int32_t VProcessLauncher::GetExitStatus() {
  CheckExit(false);
  return fExitStatus;
}
