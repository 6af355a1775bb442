// VRequestLogger: the server's log of client requests, "Q9RequestsLog_%d.txt" in the folder it is
// given, %d a number that makes the name new for each opening. One tab-separated line per request,
// written after its reply went out: time (ticks since the server started), process, user, client
// address, request code, bytes in, bytes out, duration in ticks. Mode 1 logs the requests that
// succeeded; mode 2 also the failed ones, with the reply's status at the end of every line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class VRequestLogger {
 public:
  static VRequestLogger& Get();

  // The folder of the log files; when not set, the program's local folder, where the debug log lies
  // too (the server program's own folder).
  void SetFolder(const std::string& folder);
  // Closes an open log first; mode 1 or 2. False when the file cannot be made.
  bool Open(int32_t mode);
  void Close();
  bool IsOpen() const { return fFile != nullptr; }
  int32_t Mode() const { return fFile ? fMode : 0; }
  const std::string& Path() const { return fPath; }
  void Log(int16_t process, int16_t user, uint32_t client, int16_t request, int32_t bytesIn, int32_t bytesOut,
           uint32_t startTick, uint32_t endTick, int16_t status);

 private:
  std::FILE* fFile = nullptr;
  int32_t fMode = 0;
  std::string fFolder;
  std::string fPath;
  uint32_t fStartTick = 0;
};

// The database parameter's meaning: 0 closes, a positive mode closes and opens again in it, a
// negative value does nothing; answers the mode while open, else 0.
int32_t SetRequestLogMode(int32_t value);
