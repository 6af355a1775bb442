// TbResourceFiles: opening, creating, choosing and closing resource files; their changes are written
// in place by TbResourceFileUpdate. A new file receives its type and creator.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbModuleImage.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbResourceChain.h"
#include "platform/porting/TbResourceFork.h"

namespace {

// Opens resource files from disk or from the module image, keeps them in the chain of TbResState,
// and creates, updates and closes them. The calls that take a name or a spec turn it into a path
// and meet in OpenPath, which answers a file already open or has LoadMap turn the header and map
// into entries; the resources' data is not read at this stage. Opening makes a file current, and
// closing the current file picks another. Opening, creating, updating and closing leave their
// result with TbResSetError.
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
  // The stored changed bits, here and on each entry below, are dropped so that a freshly loaded
  // file does not start out as modified.
  file->attributes = parsed.fileAttributes & uint16_t(~kTbMapChanged);
  if (file->attributes & kTbMapReadOnly) file->readOnly = true;
  for (TbForkEntry& forkEntry : parsed.entries) {
    auto entry = std::make_unique<TbResEntry>();
    // A bare pointer back to the file. It stays valid while the chain grows, because the chain
    // holds each TbResFile through a unique_ptr.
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

// Compares device and inode rather than paths, so two hard links to one file give the same match.
// A file without a descriptor is passed over.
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
  // A file already open keeps its number and its access; the permission asked for now is not
  // applied to it.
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
  // The size comes from the opened descriptor, since the path may name another file by now than at
  // the stat above.
  TbOSErr err = fstat(file->fd, &opened) == 0 ? LoadMap(file.get(), uint64_t(opened.st_size)) : kTbIoErr;
  // The file has not joined the chain yet, so undoing the open means closing the descriptor and
  // dropping its open-file record; the unique_ptr frees the rest.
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

// A fork without resources is 286 bytes long: 256 before the data area, no data, then a map of 28
// header bytes and the 2-byte type count.
std::vector<uint8_t> EmptyFork() {
  std::vector<uint8_t> image;
  TbBuildResourceFork({}, 0, &image, nullptr);
  return image;
}

TbOSErr CreateAt(const std::string& path, TbTypeCode creator, TbTypeCode fileType) {
  struct stat info;
  int fd;
  if (stat(path.c_str(), &info) == 0) {
    // An existing file is filled in place if it is empty and not open in the chain. A directory, a
    // file with content or an open one answers kTbDupFNErr and stays untouched.
    if (S_ISDIR(info.st_mode) || info.st_size > 0 || OpenFileLike(info)) return kTbDupFNErr;
    fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // O_EXCL makes the call fail if a file appeared after the stat, instead of overwriting it.
    fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  }
  if (fd < 0) return TbErrorFromErrno(errno);
  const std::vector<uint8_t> image = EmptyFork();
  TbOSErr err = TbResWriteAt(fd, image.data(), image.size(), 0);
  if (err == kTbNoErr && fsync(fd) != 0) err = kTbIoErr;
  close(fd);
  // Runs after the fork is written, and is skipped when both codes are 0. Note the order:
  // TbWriteTypeAndCreator takes the type first, CreateAt the creator.
  if (err == kTbNoErr && (creator != 0 || fileType != 0)) err = TbWriteTypeAndCreator(path, fileType, creator);
  return err;
}

}  // namespace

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
  // The image's address identifies the module file, so a second call answers the same number.
  for (auto& file : TbResState().chain) {
    if (file->memory == image) return Opened(file.get());
  }
  auto file = std::make_unique<TbResFile>();
  file->memory = image;
  file->memorySize = size;
  file->readOnly = true;
  // The map is loaded before a reference number is taken, so a failure here has no open-file
  // record to undo.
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
  TbOSErr err = TbItemPathOfMacName(name, &path);
  // kTbFnfErr is no failure here: the file to be created need not exist yet.
  TbResSetError(err == kTbNoErr || err == kTbFnfErr ? CreateAt(path, 0, 0) : err);
}

void TbCreateResFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t) {
  std::string path;
  TbOSErr err = TbItemPathOfSpec(spec, &path);
  TbResSetError(err == kTbNoErr || err == kTbFnfErr ? CreateAt(path, creator, fileType) : err);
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
  // Written first, while the descriptor and the entries still exist. A failure does not stop the
  // closing; it is kept and reported at the end.
  const TbOSErr err = TbResWriteFile(file);
  for (auto& entry : file->entries) {
    // The handle is disposed of if it still belongs to this entry. It is noted before
    // TbResForgetHandle breaks the link, and freed after, so that the entry never refers to a
    // freed handle.
    TbHandle h = entry->handle && TbResEntryOf(entry->handle) == entry.get() ? entry->handle : nullptr;
    TbResForgetHandle(entry.get());
    if (h) TbDisposeHandle(h);
  }
  if (file->fd >= 0) close(file->fd);
  TbRemoveOpenFile(refNum);
  // The file opened just before takes over, or the last one when the first is closed. With files
  // 3, 5 and 8 open, closing a current 5 selects 3, and closing a current 3 selects 8. This must
  // precede the erase, as index and the size test count the closing file.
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
  // 0 stands for the file at the front of the chain, the one opened earliest of those still open.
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

// Answers by device and inode like OpenPath, but neither opens the file nor makes it current. A
// null refNum is allowed when just the answer matters.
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
