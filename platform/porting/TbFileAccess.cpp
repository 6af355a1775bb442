// TbFileAccess: open files by reference number over POSIX descriptors. Each path keeps its own
// mark and reads and writes at it (pread, pwrite), so two paths to one file do not move each other.
// Positions and lengths are 32-bit, as the callers hold them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbWriteFaults.h"

namespace {

TbFileState& Files() { return CurrentPortingState().files; }

// The open file behind a reference number that the data calls may use.
TbOSErr DataFile(int16_t refNum, TbOpenFile** file) {
  TbOpenFile* found = TbFindOpenFile(refNum);
  // A path opened as a resource file gets the same error as an unknown number, so the data calls
  // can neither read it, move its mark nor close it.
  if (!found || found->resourceFile || found->fd < 0) return kTbRfNumErr;
  *file = found;
  return kTbNoErr;
}

TbOSErr FileLength(const TbOpenFile& file, int64_t* length) {
  struct stat info;
  if (fstat(file.fd, &info) != 0) return kTbIoErr;
  *length = info.st_size;
  return kTbNoErr;
}

}  // namespace

// The code comes in as an argument because a later call may change errno. A code not listed
// becomes kTbIoErr.
TbOSErr TbErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return kTbFnfErr;
    case ENOTDIR: return kTbDirNFErr;
    case EEXIST: return kTbDupFNErr;
    case EACCES: case EPERM: case EROFS: return kTbPermErr;
    case EMFILE: case ENFILE: return kTbTmfoErr;
    case ENOSPC: case EDQUOT: case EFBIG: return kTbDskFulErr;
    case ENAMETOOLONG: return kTbBdNamErr;
    case EBUSY: case ENOTEMPTY: case ETXTBSY: return kTbFBsyErr;
    case EISDIR: return kTbPermErr;
    default: return kTbIoErr;
  }
}

// Numbers go round from table.next and start again at kTbFirstFileRefNum after INT16_MAX, so a
// number just closed is not normally handed out again at once. emplace refuses a number still in
// use and the loop tries the next one; 0 means that none was found.
int16_t TbAddOpenFile(const TbOpenFile& file) {
  TbFileState& table = Files();
  for (int32_t tries = 0; tries < INT16_MAX; ++tries) {
    int16_t refNum = table.next;
    table.next = table.next == INT16_MAX ? kTbFirstFileRefNum : int16_t(table.next + 1);
    if (table.files.emplace(refNum, file).second) return refNum;
  }
  return 0;
}

// The pointer leads into the table itself: a mark changed through it stays changed, and it must
// not be used once TbRemoveOpenFile has taken that number out.
TbOpenFile* TbFindOpenFile(int16_t refNum) {
  auto found = Files().files.find(refNum);
  return found == Files().files.end() ? nullptr : &found->second;
}

void TbRemoveOpenFile(int16_t refNum) { Files().files.erase(refNum); }

// Device and inode are compared instead of the path, so a file reached by another name is still
// found. 0 means that no path to it is open.
int16_t TbFindOpenFileLike(dev_t device, ino_t inode) {
  for (const auto& [refNum, file] : Files().files) {
    if (file.fd >= 0 && file.device == device && file.inode == inode) return refNum;
  }
  return 0;
}

TbOSErr TbOpenPath(const std::string& path, int8_t permission, bool resourceFile, int16_t* refNum) {
  if (permission < kTbFsCurPerm || permission > kTbFsRdWrShPerm) return kTbParamErr;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return TbErrorFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return kTbFnfErr;

  // Who holds the file already: one writer at a time, unless every writer shares.
  int16_t exclusiveWriter = 0;
  bool anyWriter = false;
  for (const auto& [number, file] : Files().files) {
    // Only paths that may write count here; open readers never keep a writer out.
    if (file.fd < 0 || file.device != info.st_dev || file.inode != info.st_ino || !file.writable) continue;
    anyWriter = true;
    if (!file.sharedWrite && !exclusiveWriter) exclusiveWriter = number;
  }
  const bool shared = permission == kTbFsRdWrShPerm;
  bool wantsWrite = permission != kTbFsRdPerm;
  // With kTbFsCurPerm, a file that already has a writer is opened for reading instead of being
  // refused.
  if (permission == kTbFsCurPerm && anyWriter) wantsWrite = false;
  // A kTbFsRdWrShPerm path may join other shared writers. A kTbFsRdWrPerm path is refused while
  // any writer is open, and once open it keeps out every further writer. Opening for reading
  // passes in each case.
  if (wantsWrite && (exclusiveWriter || (!shared && anyWriter))) {
    // On refusal the caller still gets a number: the exclusive writer's if there is one, else the
    // first open path to the file.
    if (refNum) *refNum = exclusiveWriter ? exclusiveWriter : TbFindOpenFileLike(info.st_dev, info.st_ino);
    return kTbOpWrErr;
  }

  int fd = open(path.c_str(), (wantsWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  // Only kTbFsCurPerm may settle for less: when the host denies writing, the file is opened again
  // for reading and the path is marked as not writable.
  if (fd < 0 && permission == kTbFsCurPerm && (errno == EACCES || errno == EROFS)) {
    wantsWrite = false;
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return TbErrorFromErrno(errno);

  TbOpenFile file;
  file.fd = fd;
  file.path = path;
  file.device = info.st_dev;
  file.inode = info.st_ino;
  file.writable = wantsWrite;
  file.sharedWrite = shared;
  file.resourceFile = resourceFile;
  const int16_t number = TbAddOpenFile(file);
  // Without a table entry nothing would ever close the descriptor, so it is closed here.
  if (number == 0) {
    close(fd);
    return kTbTmfoErr;
  }
  *refNum = number;
  return kTbNoErr;
}

TbOSErr TbOpenDataFork(const TbFileSpec* spec, int8_t permission, int16_t* refNum) {
  if (!refNum) return kTbParamErr;
  std::string path;
  if (TbOSErr err = TbPathOfSpec(spec, &path)) return err;
  return TbOpenPath(path, permission, false, refNum);
}

// The count goes in as the bytes wanted and comes out as the bytes read, and the mark moves by the
// same number, also after an error. With a length of 10, the mark at 6 and a count of 8, it reads
// 4, leaves the mark at 10 and answers kTbEofErr. A count of 0 succeeds even at the end.
TbOSErr TbFSRead(int16_t refNum, int32_t* count, void* buffer) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  if (!count || *count < 0 || (*count > 0 && !buffer)) return kTbParamErr;
  int64_t done = 0;
  while (done < *count) {
    ssize_t n = pread(file->fd, static_cast<char*>(buffer) + done, size_t(*count - done), off_t(file->mark + done));
    // A signal interrupted the call before it moved any byte, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *count = int32_t(done);
      file->mark += done;
      return kTbIoErr;
    }
    if (n == 0) break;
    done += n;
  }
  const bool short_ = done < *count;
  *count = int32_t(done);
  file->mark += done;
  return short_ ? kTbEofErr : kTbNoErr;
}

TbOSErr TbFSWrite(int16_t refNum, int32_t* count, const void* buffer) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  if (!file->writable) return kTbWrPermErr;
  if (!count || *count < 0 || (*count > 0 && !buffer)) return kTbParamErr;
  // Positions must fit in 32 bits, so a write that would pass INT32_MAX is refused whole, before
  // any byte goes out.
  if (file->mark + *count > INT32_MAX) return kTbDskFulErr;
  int64_t whole = *count;
  const TbFileState& files = Files();
  // The hook answers how many bytes may be written, held to 0 up to the count. If it allows 30 of
  // 100, those 30 are really written, the count and the mark follow them, and the answer is
  // kTbDskFulErr.
  if (files.writeFault)
    whole = std::clamp<int64_t>(files.writeFault(file->mark, *count, files.writeFaultData), 0, *count);
  int64_t done = 0;
  TbOSErr result = whole < *count ? kTbDskFulErr : kTbNoErr;
  while (done < whole) {
    ssize_t n = pwrite(file->fd, static_cast<const char*>(buffer) + done, size_t(whole - done),
                       off_t(file->mark + done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as an error too, or the loop would never end.
    if (n <= 0) {
      result = n < 0 ? TbErrorFromErrno(errno) : kTbIoErr;
      if (result == kTbPermErr) result = kTbWrPermErr;
      break;
    }
    done += n;
  }
  *count = int32_t(done);
  file->mark += done;
  return result;
}

void TbSetWriteFault(TbWriteFaultProc proc, void* data) {
  Files().writeFault = proc;
  Files().writeFaultData = data;
}

TbOSErr TbGetFPos(int16_t refNum, int32_t* position) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  if (!position) return kTbParamErr;
  *position = int32_t(file->mark);
  return kTbNoErr;
}

// A target outside the file still moves the mark, to the nearer end, and answers an error. With a
// length of 100, kTbFsFromLEOF and -120 give -20: the mark goes to 0 with kTbPosErr. Mode
// kTbFsFromStart with 150 puts it at 100 with kTbEofErr.
TbOSErr TbSetFPos(int16_t refNum, int16_t mode, int32_t offset) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  int64_t length = 0;
  if (TbOSErr err = FileLength(*file, &length)) return err;
  int64_t target;
  switch (mode) {
    case kTbFsAtMark: return kTbNoErr;
    case kTbFsFromStart: target = offset; break;
    case kTbFsFromLEOF: target = length + offset; break;
    case kTbFsFromMark: target = file->mark + offset; break;
    default: return kTbParamErr;
  }
  if (target < 0) {
    file->mark = 0;
    return kTbPosErr;
  }
  if (target > length) {
    file->mark = length;
    return kTbEofErr;
  }
  file->mark = target;
  return kTbNoErr;
}

// A file longer than INT32_MAX is answered as INT32_MAX, since the caller's length has 32 bits.
TbOSErr TbGetEOF(int16_t refNum, int32_t* length) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  if (!length) return kTbParamErr;
  int64_t size = 0;
  if (TbOSErr err = FileLength(*file, &size)) return err;
  *length = size > INT32_MAX ? INT32_MAX : int32_t(size);
  return kTbNoErr;
}

TbOSErr TbSetEOF(int16_t refNum, int32_t length) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  if (!file->writable) return kTbWrPermErr;
  if (length < 0) return kTbParamErr;
  if (ftruncate(file->fd, off_t(length)) != 0) return TbErrorFromErrno(errno);
  // The mark may not lie past the end, so shortening the file pulls it back.
  if (file->mark > length) file->mark = length;
  return kTbNoErr;
}

TbOSErr TbCloseFile(int16_t refNum) {
  TbOpenFile* file = nullptr;
  if (TbOSErr err = DataFile(refNum, &file)) return err;
  // The descriptor is copied first because removing the entry ends the life of what file points
  // to. The number is given up even when close fails.
  const int fd = file->fd;
  TbRemoveOpenFile(refNum);
  return close(fd) == 0 ? kTbNoErr : kTbIoErr;
}

// Looks in the table directly, not through DataFile, so it also answers for resource files.
int TbNativeFileHandle(int16_t refNum) {
  TbOpenFile* file = TbFindOpenFile(refNum);
  return file ? file->fd : -1;
}

TbOSErr TbCreateFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t) {
  std::string path;
  // kTbFnfErr is the answer wanted here: the folder exists, the name is free and path is filled
  // in.
  TbOSErr err = TbItemPathOfSpec(spec, &path);
  if (err == kTbNoErr) return kTbDupFNErr;
  if (err != kTbFnfErr) return err;
  // O_EXCL makes the creation fail if the name was taken since the check, so an existing file is
  // never opened or emptied.
  int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return TbErrorFromErrno(errno);
  close(fd);
  if (creator == 0 && fileType == 0) return kTbNoErr;
  return TbWriteTypeAndCreator(path, fileType, creator);
}

TbOSErr TbDeleteFile(const TbFileSpec* spec) {
  std::string path;
  if (TbOSErr err = TbItemPathOfSpec(spec, &path)) return err;
  struct stat info;
  // lstat looks at a link itself, so deleting a link leaves its target alone. A folder goes only
  // when empty.
  if (lstat(path.c_str(), &info) != 0) return TbErrorFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return rmdir(path.c_str()) == 0 ? kTbNoErr : TbErrorFromErrno(errno);
  if (TbFindOpenFileLike(info.st_dev, info.st_ino)) return kTbFBsyErr;
  return unlink(path.c_str()) == 0 ? kTbNoErr : TbErrorFromErrno(errno);
}

TbOSErr TbFlushVol(const unsigned char*, int16_t vRefNum) { return TbFlushVolume(vRefNum); }

// The file system of the current folder, where the program's files are.
TbOSErr TbFlushVolume(int16_t vRefNum) {
  if (vRefNum != 0 && vRefNum != kTbVolumeRefNum) return kTbNsvErr;
  // syncfs needs a descriptor on the file system it is to write out; the current folder serves as
  // one.
  int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return TbErrorFromErrno(errno);
  const int result = syncfs(folder);
  close(folder);
  return result == 0 ? kTbNoErr : kTbIoErr;
}
