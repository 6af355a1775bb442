// VProfilingCounter: measures durations with the monotonic clock, keeps the count, minimum, maximum
// and total of its measures in microseconds, and writes them as text lines to the program's one
// profiling log, beside the program and named after it with ".perflog.txt".
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "toolbox/values/VObject.h"

// The log every counter of the program shares, and how many openings are outstanding.
struct ProfilingLogState {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file;
  int32_t users = 0;
};

constexpr double kProfilingEmptyMinimum = 1.79769313486231e+308;

class VProfilingCounter : public VObject {
 public:
  VProfilingCounter(const char* name, bool log, bool start, bool printOnDelete);
  ~VProfilingCounter() override;

  void Start();
  virtual void Stop(bool print);
  virtual void PrintStatistics();
  virtual void Reset();

  double GetElapsed() const;  // the last measure
  void PrintElapsed();
  const char* GetName() const { return fName; }
  void SetName(const char* name);
  void AppendNumberToName(int32_t number);
  int32_t GetCount() const { return fCount; }
  double GetTotal() const { return fTotal; }
  double GetMinimum() const { return fMinimum; }
  double GetMaximum() const { return fMaximum; }
  double GetCharsPerSecond() const { return fTotal > 0 ? double(fCharacters) * 1000000.0 / fTotal : 0; }
  int32_t& Characters() { return fCharacters; }  // kept by the counter's owner

  std::FILE* OpenLog();
  void WriteLog(const char* text);
  void CloseLog();

  // The program's path with its name's extension cut and ".perflog.txt" appended.
  static std::string LogPath();

 private:
  char fName[256] = {0};
  bool fPrintOnDelete = false;
  int64_t fFrequency = 0;
  int64_t fStart = 0;
  int64_t fStop = 0;
  int64_t fCorrection = 0;
  bool fLog = false;
  int32_t fCount = 0;
  double fMinimum = kProfilingEmptyMinimum;
  double fMaximum = 0;
  double fTotal = 0;
  int32_t fCharacters = 0;
};
