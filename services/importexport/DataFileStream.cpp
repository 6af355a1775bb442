/*
 * Moves a file's bytes through one buffer in front of a POSIX descriptor, opened either for
 * reading or for writing. When reading, the buffer holds the file from fBase on, fAt is the next
 * byte and Refill loads the next stretch. When writing, fEnd counts the bytes that wait for Flush.
 * The first fault stays in fFault until the next open, and Refill and Write do nothing after it.
 */
#include "services/importexport/DataFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kBufferBytes = 1 << 16;

}  // namespace

DataFileStream::~DataFileStream() { Close(); }

int DataFileStream::OpenForReading(const std::string& path) {
  Close();
  fFault = 0;
  fFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fFd < 0) return errno;
  struct stat s {};
  if (fstat(fFd, &s) != 0 || !S_ISREG(s.st_mode)) {
    const int fault = S_ISDIR(s.st_mode) ? EISDIR : errno;
    close(fFd);
    fFd = -1;
    return fault ? fault : EINVAL;
  }
  fSize = s.st_size;
  fWriting = false;
  fBase = 0;
  fAt = fEnd = 0;
  fBuffer.resize(kBufferBytes);
  return 0;
}

int DataFileStream::CreateForWriting(const std::string& path) {
  Close();
  fFault = 0;
  fFd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fFd < 0) return errno;
  fWriting = true;
  fSize = fBase = 0;
  fAt = fEnd = 0;
  fBuffer.resize(kBufferBytes);
  return 0;
}

// Syncs before closing so that a late write error still reaches the result; a second call returns
// the same fault.
int DataFileStream::Close() {
  if (fFd < 0) return fFault;
  if (fWriting) {
    Flush();
    if (fFault == 0 && fsync(fFd) != 0) fFault = errno;
  }
  if (close(fFd) != 0 && fFault == 0 && fWriting) fFault = errno;
  fFd = -1;
  return fFault;
}

void DataFileStream::Seek(int64_t position) {
  if (fFd < 0 || fWriting) return;
  if (position < 0) position = 0;
  // A target within the buffer, or just past its last byte, moves only fAt. Any other empties the
  // buffer, and the next read loads from there.
  if (position >= fBase && position <= fBase + int64_t(fEnd)) {
    fAt = size_t(position - fBase);
    return;
  }
  fBase = position;
  fAt = fEnd = 0;
}

bool DataFileStream::Refill() {
  if (fFd < 0 || fWriting || fFault) return false;
  fBase += int64_t(fEnd);
  fAt = fEnd = 0;
  for (;;) {
    const ssize_t n = pread(fFd, fBuffer.data(), fBuffer.size(), fBase);
    if (n > 0) {
      fEnd = size_t(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) {
      fFault = errno;
      return false;
    }
  }
}

void DataFileStream::Write(const void* bytes, size_t count) {
  if (fFd < 0 || !fWriting || fFault) return;
  const uint8_t* from = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    if (fEnd == fBuffer.size()) Flush();
    if (fFault) return;
    const size_t n = std::min(count, fBuffer.size() - fEnd);
    std::memcpy(fBuffer.data() + fEnd, from, n);
    fEnd += n;
    from += n;
    count -= n;
  }
}

void DataFileStream::Flush() {
  size_t done = 0;
  while (done < fEnd && fFault == 0) {
    const ssize_t n = write(fFd, fBuffer.data() + done, fEnd - done);
    if (n > 0)
      done += size_t(n);
    else if (n < 0 && errno != EINTR)
      fFault = errno;
  }
  // After a fault the unwritten rest is dropped, and fSize counts only the bytes the system took.
  fSize += int64_t(done);
  fBase = fSize;
  fEnd = 0;
}
