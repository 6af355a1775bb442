// HostSharedMemory: a named block of memory shared by the programs running on this computer,
// over POSIX shared memory. Layout: the data size and the access mode (32-bit, host order), then
// the data. The name space is the program's own ("/q9_" before the block's name).
#pragma once

#include <cstdint>
#include <string>

class HostSharedMemory {
 public:
  HostSharedMemory() = default;
  HostSharedMemory(const HostSharedMemory&) = delete;
  HostSharedMemory& operator=(const HostSharedMemory&) = delete;
  ~HostSharedMemory();

  bool Create(const char* name, int32_t dataSize, int32_t accessMode);  // false when it exists
  bool Open(const char* name);                                           // false when it does not
  void Close();
  bool Unlink();  // removes the name, so that later opens fail
  static void Unlink(const char* name);
  bool MakeReadOnly();                             // this view only
  void Flush(size_t offset, size_t length) const;  // to the view's end when length is 0
  size_t MappedBytes() const { return fMappedBytes; }

  bool IsOpen() const { return fView != nullptr; }
  int32_t GetDataSize() const;
  int32_t GetAccessMode() const;
  char* GetData() const { return fView ? fView + 8 : nullptr; }

  static std::string SystemName(const char* name);

 private:
  std::string fName;
  char* fView = nullptr;
  size_t fMappedBytes = 0;
};
