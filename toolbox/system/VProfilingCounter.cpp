// VProfilingCounter: the clock counts nanoseconds; each start yields first, so that a measure begins
// on a fresh time slice. The log is opened for each write and released after it, so that it is
// closed between writes and every counter's lines land at its end. On this system a program's name
// has no extension of its own: only a "." inside the name itself is cut, never one of a folder.
#include "toolbox/system/VProfilingCounter.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "toolbox/system/SystemState.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t Now() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

ProfilingLogState& Log() { return CurrentSystemState().profilingLog; }

}  // namespace

VProfilingCounter::VProfilingCounter(const char* name, bool log, bool start, bool printOnDelete) : fLog(log) {
  fFrequency = kNanosecondsPerSecond;
  Start();
  Stop(false);
  fPrintOnDelete = printOnDelete;
  SetName(name);
  Reset();
  if (start) Start();
}

VProfilingCounter::~VProfilingCounter() {
  if (fPrintOnDelete) PrintStatistics();
}

void VProfilingCounter::Start() {
  sched_yield();
  fStart = Now();
}

double VProfilingCounter::GetElapsed() const {
  return double(fStop - fStart - fCorrection) * 1000000.0 / double(fFrequency);
}

void VProfilingCounter::Stop(bool print) {
  fStop = Now();
  const double measure = GetElapsed();
  fMinimum = std::min(fMinimum, measure);
  fMaximum = std::max(fMaximum, measure);
  fTotal += measure;
  ++fCount;
  if (print) PrintElapsed();
}

void VProfilingCounter::PrintElapsed() {
  char line[256];
  std::snprintf(line, sizeof line, " %g \r\n", GetElapsed());
  WriteLog(line);
}

void VProfilingCounter::PrintStatistics() {
  char line[256];
  std::snprintf(line, sizeof line, "%s : \r\n \t%i value\r\n", fName, fCount);
  WriteLog(line);
  std::snprintf(line, sizeof line, "\tlast value : %g \r\n", GetElapsed());
  WriteLog(line);
  std::snprintf(line, sizeof line, "\tmin : %g \r\n", fMinimum);
  WriteLog(line);
  std::snprintf(line, sizeof line, "\tmax : %g \r\n", fMaximum);
  WriteLog(line);
  std::snprintf(line, sizeof line, "\taverage : %g \r\n", fTotal / fCount);
  WriteLog(line);
}

void VProfilingCounter::Reset() {
  fCount = 0;
  fMinimum = kProfilingEmptyMinimum;
  fMaximum = 0;
  fTotal = 0;
}

void VProfilingCounter::SetName(const char* name) {
  std::strncpy(fName, name ? name : "", sizeof fName - 1);
  fName[sizeof fName - 1] = 0;
}

void VProfilingCounter::AppendNumberToName(int32_t number) {
  const size_t length = std::strlen(fName);
  std::snprintf(fName + length, sizeof fName - length, "%i", number);
}

std::string VProfilingCounter::LogPath() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  program.replace_extension();
  return program.string() + ".perflog.txt";
}

std::FILE* VProfilingCounter::OpenLog() {
  if (!fLog) return nullptr;
  ProfilingLogState& log = Log();
  if (!log.file) {
    const std::string path = LogPath();
    log.file.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "a+b"));
    if (log.file) ++log.users;
  }
  return log.file.get();
}

void VProfilingCounter::WriteLog(const char* text) {
  std::FILE* file = OpenLog();
  if (!file) return;
  std::fseek(file, 0, SEEK_END);
  std::fwrite(text, 1, std::strlen(text), file);
  CloseLog();
}

void VProfilingCounter::CloseLog() {
  ProfilingLogState& log = Log();
  if (!fLog || !log.file) return;
  if (--log.users <= 0) {
    log.users = 0;
    log.file.reset();
  }
}
