// TbResourceFiles: opening, creating, choosing, writing and closing resource files. A file's changes
// are written by laying the whole file out again into a temporary file beside it and renaming that
// over the old one, so a failure on the way leaves the old file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbModuleImage.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbResourceChain.h"
#include "platform/porting/TbResourceFork.h"

namespace {

TbOSErr LoadMap(TbResFile* file, uint64_t fileSize) {
  if (fileSize < kTbForkHeaderSize) return kTbMapReadErr;
  uint8_t head[kTbForkHeaderSize];
  if (TbOSErr err = TbResReadAt(*file, 0, head, sizeof head)) return err;
  TbForkHeader header;
  if (TbOSErr err = TbReadForkHeader(head, fileSize, &header)) return err;
  std::vector<uint8_t> map(header.mapLength);
  if (TbOSErr err = TbResReadAt(*file, header.mapOffset, map.data(), header.mapLength)) return err;
  TbForkMap parsed;
  if (TbOSErr err = TbReadForkMap(map.data(), header.mapLength, header.dataLength, &parsed)) return err;

  file->dataStart = header.dataOffset;
  file->dataLength = header.dataLength;
  file->attributes = parsed.fileAttributes & uint16_t(~kTbMapChanged);
  if (file->attributes & kTbMapReadOnly) file->readOnly = true;
  for (TbForkEntry& forkEntry : parsed.entries) {
    auto entry = std::make_unique<TbResEntry>();
    entry->owner = file;
    entry->type = forkEntry.type;
    entry->id = forkEntry.id;
    entry->attributes = forkEntry.attributes & uint8_t(~kTbResChanged);
    entry->named = forkEntry.named;
    entry->name = std::move(forkEntry.name);
    entry->onDisk = true;
    entry->diskOffset = forkEntry.dataOffset;
    file->entries.push_back(std::move(entry));
  }
  return kTbNoErr;
}

int16_t Opened(TbResFile* file) {
  TbResState().current = file->refNum;
  TbResSetError(kTbNoErr);
  return file->refNum;
}

TbResFile* OpenFileLike(const struct stat& info) {
  for (auto& file : TbResState().chain) {
    if (file->fd >= 0 && file->device == info.st_dev && file->inode == info.st_ino) return file.get();
  }
  return nullptr;
}

int16_t OpenPath(const std::string& path, int8_t permission) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    TbResSetError(TbErrorFromErrno(errno));
    return -1;
  }
  if (TbResFile* open = OpenFileLike(info)) return Opened(open);
  int16_t refNum = 0;
  if (TbOSErr err = TbOpenPath(path, permission, true, &refNum)) {
    TbResSetError(err);
    return -1;
  }
  const TbOpenFile* openFile = TbFindOpenFile(refNum);
  auto file = std::make_unique<TbResFile>();
  file->refNum = refNum;
  file->path = path;
  file->fd = openFile->fd;
  file->readOnly = !openFile->writable;
  file->device = openFile->device;
  file->inode = openFile->inode;
  struct stat opened;
  TbOSErr err = fstat(file->fd, &opened) == 0 ? LoadMap(file.get(), uint64_t(opened.st_size)) : kTbIoErr;
  if (err) {
    close(file->fd);
    TbRemoveOpenFile(refNum);
    TbResSetError(err);
    return -1;
  }
  TbResFile* added = file.get();
  TbResState().chain.push_back(std::move(file));
  return Opened(added);
}

TbOSErr WriteAll(int fd, const std::vector<uint8_t>& bytes, off_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? TbErrorFromErrno(errno) : kTbIoErr;
    done += size_t(n);
  }
  return kTbNoErr;
}

std::vector<uint8_t> EmptyFork() {
  std::vector<uint8_t> image;
  TbBuildResourceFork({}, 0, &image, nullptr);
  return image;
}

TbOSErr CreateAt(const std::string& path) {
  struct stat info;
  int fd;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || info.st_size > 0 || OpenFileLike(info)) return kTbDupFNErr;
    fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  }
  if (fd < 0) return TbErrorFromErrno(errno);
  TbOSErr err = WriteAll(fd, EmptyFork(), 0);
  if (err == kTbNoErr && fsync(fd) != 0) err = kTbIoErr;
  close(fd);
  return err;
}

// In place, for a folder where no temporary file can be made.
TbOSErr RewriteInPlace(TbResFile* file, const std::vector<uint8_t>& image) {
  if (TbOSErr err = WriteAll(file->fd, image, 0)) return err;
  if (ftruncate(file->fd, off_t(image.size())) != 0) return TbErrorFromErrno(errno);
  return fdatasync(file->fd) == 0 ? kTbNoErr : kTbIoErr;
}

TbOSErr ReplaceContents(TbResFile* file, const std::vector<uint8_t>& image) {
  char real[PATH_MAX];
  const std::string target = realpath(file->path.c_str(), real) ? std::string(real) : file->path;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string temp = (folder == "/" ? "" : folder) + "/.rsrc-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EROFS ? RewriteInPlace(file, image) : TbErrorFromErrno(errno);
  struct stat old;
  TbOSErr err = WriteAll(fd, image, 0);
  if (err == kTbNoErr && fstat(file->fd, &old) == 0) fchmod(fd, old.st_mode & 07777);
  if (err == kTbNoErr && fsync(fd) != 0) err = kTbIoErr;
  close(fd);
  if (err == kTbNoErr && rename(temp.c_str(), target.c_str()) != 0) err = TbErrorFromErrno(errno);
  if (err) {
    unlink(temp.c_str());
    return err;
  }
  if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  int reopened = open(target.c_str(), O_RDWR | O_CLOEXEC);
  struct stat info;
  if (reopened < 0 || fstat(reopened, &info) != 0) {
    if (reopened >= 0) close(reopened);
    return kTbIoErr;
  }
  close(file->fd);
  file->fd = reopened;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  if (TbOpenFile* openFile = TbFindOpenFile(file->refNum)) {
    openFile->fd = reopened;
    openFile->device = info.st_dev;
    openFile->inode = info.st_ino;
  }
  return kTbNoErr;
}

// The data of changed resources, taken from their handles into file form; a resource added and
// never written goes too, whatever its attributes say now.
void TakeChangedData(TbResFile* file) {
  for (auto& entry : file->entries) {
    const bool neverWritten = !entry->onDisk && !entry->hasPending;
    if (!(entry->attributes & kTbResChanged) && !neverWritten) continue;
    entry->attributes &= uint8_t(~kTbResChanged);
    TbHandle h = entry->handle && TbResEntryOf(entry->handle) == entry.get() ? entry->handle : nullptr;
    if (!h || !*h) continue;
    const int32_t size = TbGetHandleSize(h);
    entry->pending.assign(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + size);
    TbResConvert(*file, entry->type, kTbFromHost, entry->pending.data(), size);
    entry->hasPending = true;
    file->mapChanged = true;
  }
}

}  // namespace

TbOSErr TbResWriteFile(TbResFile* file) {
  if (file->readOnly) return kTbNoErr;
  TakeChangedData(file);
  if (!file->mapChanged) return kTbNoErr;

  std::vector<uint8_t> oldData;
  for (auto& entry : file->entries) {
    if (entry->onDisk && !entry->hasPending) {
      oldData.resize(file->dataLength);
      if (TbOSErr err = TbResReadAt(*file, file->dataStart, oldData.data(), file->dataLength)) return err;
      break;
    }
  }
  std::vector<TbForkResource> resources;
  for (auto& entry : file->entries) {
    TbForkResource resource;
    resource.type = entry->type;
    resource.id = entry->id;
    resource.attributes = entry->attributes;
    resource.named = entry->named;
    resource.name = entry->name;
    if (entry->hasPending) {
      resource.data = entry->pending.data();
      resource.size = uint32_t(entry->pending.size());
    } else if (entry->onDisk) {
      uint32_t length = 0;
      if (TbOSErr err = TbReadForkDataLength(oldData.data() + entry->diskOffset, entry->diskOffset,
                                             file->dataLength, &length)) {
        return err;
      }
      resource.data = oldData.data() + entry->diskOffset + 4;
      resource.size = length;
    }
    resources.push_back(std::move(resource));
  }
  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  if (TbOSErr err = TbBuildResourceFork(resources, file->attributes, &image, &offsets)) return err;
  if (TbOSErr err = ReplaceContents(file, image)) return err;

  for (size_t i = 0; i < file->entries.size(); ++i) {
    TbResEntry& entry = *file->entries[i];
    entry.onDisk = true;
    entry.diskOffset = offsets[i];
    entry.hasPending = false;
    entry.pending = std::vector<uint8_t>();
  }
  TbForkHeader header;
  TbReadForkHeader(image.data(), image.size(), &header);
  file->dataStart = header.dataOffset;
  file->dataLength = header.dataLength;
  file->mapChanged = false;
  return kTbNoErr;
}

int16_t TbOpenResFile(const unsigned char* name) {
  std::string path;
  if (TbOSErr err = TbPathOfMacName(name, &path)) {
    TbResSetError(err);
    return -1;
  }
  return OpenPath(path, kTbFsCurPerm);
}

int16_t TbOpenResFileSpec(const TbFileSpec* spec, int8_t permission) {
  std::string path;
  if (TbOSErr err = TbPathOfSpec(spec, &path)) {
    TbResSetError(err);
    return -1;
  }
  return OpenPath(path, permission);
}

int16_t TbOpenModuleResFile() {
  const uint8_t* image = nullptr;
  uint32_t size = 0;
  if (!TbGetModuleImage(&image, &size)) {
    TbResSetError(kTbResFNotFound);
    return -1;
  }
  for (auto& file : TbResState().chain) {
    if (file->memory == image) return Opened(file.get());
  }
  auto file = std::make_unique<TbResFile>();
  file->memory = image;
  file->memorySize = size;
  file->readOnly = true;
  if (TbOSErr err = LoadMap(file.get(), size)) {
    TbResSetError(err);
    return -1;
  }
  TbOpenFile openFile;
  openFile.resourceFile = true;
  file->refNum = TbAddOpenFile(openFile);
  if (file->refNum == 0) {
    TbResSetError(kTbTmfoErr);
    return -1;
  }
  TbResFile* added = file.get();
  TbResState().chain.push_back(std::move(file));
  return Opened(added);
}

void TbCreateResFile(const unsigned char* name) {
  std::string path;
  TbOSErr err = TbPathOfMacName(name, &path);
  TbResSetError(err == kTbNoErr || err == kTbFnfErr ? CreateAt(path) : err);
}

void TbCreateResFileSpec(const TbFileSpec* spec, TbTypeCode, TbTypeCode, int16_t) {
  std::string path;
  TbOSErr err = TbPathOfSpec(spec, &path);
  TbResSetError(err == kTbNoErr || err == kTbFnfErr ? CreateAt(path) : err);
}

void TbUpdateResFile(int16_t refNum) {
  TbResFile* file = TbResFindFile(refNum);
  TbResSetError(file ? TbResWriteFile(file) : kTbResFNotFound);
}

void TbCloseResFile(int16_t refNum) {
  TbResourceState& state = TbResState();
  size_t index = 0;
  while (index < state.chain.size() && state.chain[index]->refNum != refNum) ++index;
  if (index == state.chain.size()) {
    TbResSetError(kTbResFNotFound);
    return;
  }
  TbResFile* file = state.chain[index].get();
  const TbOSErr err = TbResWriteFile(file);
  for (auto& entry : file->entries) {
    TbHandle h = entry->handle && TbResEntryOf(entry->handle) == entry.get() ? entry->handle : nullptr;
    TbResForgetHandle(entry.get());
    if (h) TbDisposeHandle(h);
  }
  if (file->fd >= 0) close(file->fd);
  TbRemoveOpenFile(refNum);
  if (state.current == refNum) {
    if (index > 0) {
      state.current = state.chain[index - 1]->refNum;
    } else {
      state.current = state.chain.size() > 1 ? state.chain.back()->refNum : -1;
    }
  }
  state.chain.erase(state.chain.begin() + std::ptrdiff_t(index));
  TbResSetError(err);
}

void TbUseResFile(int16_t refNum) {
  TbResourceState& state = TbResState();
  if (refNum == 0 && !state.chain.empty()) refNum = state.chain.front()->refNum;
  if (!TbResFindFile(refNum)) {
    TbResSetError(kTbResFNotFound);
    return;
  }
  state.current = refNum;
  TbResSetError(kTbNoErr);
}

int16_t TbCurResFile() { return TbResState().current; }

int16_t TbHomeResFile(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return -1;
  }
  TbResSetError(kTbNoErr);
  return entry->owner->refNum;
}

bool TbFindOpenResFile(const TbFileSpec* spec, int16_t* refNum) {
  std::string path;
  struct stat info;
  if (TbPathOfSpec(spec, &path) != kTbNoErr || stat(path.c_str(), &info) != 0) return false;
  TbResFile* file = OpenFileLike(info);
  if (!file) return false;
  if (refNum) *refNum = file->refNum;
  return true;
}

TbOSErr TbSetResFileSwapProc(int16_t refNum, TbResSwapProc proc) {
  TbResFile* file = TbResFindFile(refNum);
  if (!file) return TbResSetError(kTbResFNotFound);
  file->swapProc = proc;
  return TbResSetError(kTbNoErr);
}

void TbSetResLoad(bool load) { TbResState().load = load; }

TbOSErr TbResError() { return TbResState().error; }
