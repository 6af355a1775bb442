// TransactionFile: lengths read back are bounded by what the file holds.
#include "server/engine/TransactionFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/RecordCache.h"
#include "server/engine/TemporaryFiles.h"
#include "server/index/CachePool.h"

namespace {

// Built from the process number alone, so opening and deleting reach the same file without its
// name being stored.
std::string NameOf(int16_t process) { return "$" + std::to_string(process) + "$.trs"; }

void CloseOpen() {
  if (gEngineState.transactionFile.fd >= 0) close(gEngineState.transactionFile.fd);
  gEngineState.transactionFile = TransactionFileState{};
}

}  // namespace

int16_t OpenTransactionFile() {
  // The last error is put back after the open, so a failure here shows only in the return value.
  const int16_t saved = EngineLastError;
  EngineProcess& p = CurrentEngineProcess();
  if (gEngineState.transactionFile.fd >= 0 && gEngineState.transactionFile.process == p.number) return 0;
  CloseOpen();
  // A fileState of 0 means this process already has a file, whose copies must survive another
  // process having used the single descriptor; otherwise an empty one is created.
  int fd = p.transaction.fileState == 0 ? OpenTemporaryFile(NameOf(p.number)) : CreateTemporaryFile(NameOf(p.number));
  EngineLastError = saved;
  if (fd < 0) return kEngineFileNotOpen;
  p.transaction.fileState = 0;
  gEngineState.transactionFile = TransactionFileState{fd, p.number};
  return 0;
}

int32_t WriteTransactionCopy(const void* packed, int32_t length) {
  if (OpenTransactionFile() != 0 || length < 0) return -1;
  struct stat info;
  if (fstat(gEngineState.transactionFile.fd, &info) != 0) return -1;
  // The end is rounded up to an even offset: 7 becomes 8, 8 stays 8. The maps store offset + 1 and
  // know a spilled copy by that odd number.
  const int64_t offset = (int64_t(info.st_size) + 1) & ~int64_t(1);
  if (offset + 4 + length > INT32_MAX - 2) return -1;
  if (pwrite(gEngineState.transactionFile.fd, &length, 4, offset) != 4) return -1;
  if (length > 0 && pwrite(gEngineState.transactionFile.fd, packed, size_t(length), offset + 4) != length) return -1;
  return int32_t(offset);
}

TbHandle ReadTransactionCopy(int32_t offset) {
  if (OpenTransactionFile() != 0) return nullptr;
  struct stat info;
  int32_t length = 0;
  if (fstat(gEngineState.transactionFile.fd, &info) != 0 || offset < 0 || pread(gEngineState.transactionFile.fd, &length, 4, offset) != 4) return nullptr;
  // A length of 100 at offset 40 needs a file of at least 144 bytes; this is checked before the
  // length sizes a block.
  if (length < 0 || int64_t(offset) + 4 + length > info.st_size) return nullptr;
  TbHandle copy = CacheNewHandle(kCachedRecordHead + length, kCacheBlockTable);
  if (!copy) return nullptr;
  std::memset(*copy, 0, kCachedRecordHead);
  std::memcpy(*copy + 2, &offset, 4);
  if (length > 0 && pread(gEngineState.transactionFile.fd, *copy + kCachedRecordHead, size_t(length), offset + 4) != length) {
    CacheDisposeHandle(copy);
    return nullptr;
  }
  return copy;
}

void DeleteTransactionFile(int16_t process) {
  // Only this process's descriptor is closed; another process's open file stays open.
  if (gEngineState.transactionFile.process == process) CloseOpen();
  DeleteTemporaryFile(NameOf(process));
  // With -1 the next OpenTransactionFile creates a file instead of looking for the deleted one.
  if (EngineProcess* p = EngineProcessOf(process)) p->transaction.fileState = -1;
}
