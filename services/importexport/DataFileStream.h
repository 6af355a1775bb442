// DataFileStream: the data file of an import or an export, read or written byte by byte through a
// buffer. A failed operation stays recorded: every later write does nothing and every read meets
// the end of the data, so that a run ends at the next record instead of writing on after a fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataFileStream {
 public:
  DataFileStream() = default;
  ~DataFileStream();
  DataFileStream(const DataFileStream&) = delete;
  DataFileStream& operator=(const DataFileStream&) = delete;

  // 0, or the errno of the failure.
  int OpenForReading(const std::string& path);
  // The file is made anew, replacing one of that name.
  int CreateForWriting(const std::string& path);
  // Writes what is buffered and closes; 0, or the first fault of the stream's life.
  int Close();
  bool IsOpen() const { return fFd >= 0; }
  int Fault() const { return fFault; }

  int64_t Size() const { return fSize; }
  int64_t Position() const { return fBase + int64_t(fAt); }
  void Seek(int64_t position);
  // The next byte, or -1 at the end of the data (or after a fault).
  int ReadByte() {
    if (fAt < fEnd) return fBuffer[fAt++];
    return Refill() ? fBuffer[fAt++] : -1;
  }
  // The byte just read is read again next.
  void PutBack() {
    if (fAt > 0) --fAt;
  }

  void Write(const void* bytes, size_t count);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

 private:
  bool Refill();
  void Flush();

  int fFd = -1;
  bool fWriting = false;
  int fFault = 0;
  int64_t fSize = 0;
  int64_t fBase = 0;  // file position of the buffer's first byte
  size_t fAt = 0;
  size_t fEnd = 0;
  std::vector<uint8_t> fBuffer;
};
