// TbResourceFileUpdate: writing a resource file's changes. The file is written in place, so that it
// keeps what the file system holds of it (inode, owner, mode, extended attributes with the type
// and creator, access lists, hard links). A crash at any moment leaves the header naming a whole
// image, old or new: the new image first goes to free room past the end of the file and past the
// place where it will finally stand, and the header is switched to it only once it is on disk;
// then it is copied to its place after the header area, the header switched back and the file cut.
// If that second half fails, the file stays whole with its image in the free room, and the next
// update moves it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/HostFiles.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbResourceChain.h"
#include "platform/porting/TbResourceFork.h"

namespace {

constexpr uint64_t kPlacementUnit = 4096;  // the free room starts on a block of its own

TbOSErr Sync(int fd) { return fdatasync(fd) == 0 ? kTbNoErr : kTbIoErr; }

// A laid-out image (header area, data, map) moved so that its data starts at base: the header that
// names it, and the areas with the map's copy of that header.
struct PlacedImage {
  TbForkHeader header;
  std::vector<uint8_t> areas;
};

PlacedImage Place(const std::vector<uint8_t>& image, uint32_t base) {
  TbForkHeader laidOut;
  TbReadForkHeader(image.data(), image.size(), &laidOut);
  PlacedImage placed;
  placed.header = laidOut;
  placed.header.dataOffset = base;
  placed.header.mapOffset = base + (laidOut.mapOffset - kTbForkDataStart);
  placed.areas.assign(image.begin() + kTbForkDataStart, image.end());
  TbWriteForkHeader(placed.areas.data() + (laidOut.mapOffset - kTbForkDataStart), placed.header);
  return placed;
}

// The areas at their place, on disk, before the header names them.
TbOSErr WriteAreas(int fd, const PlacedImage& placed) {
  if (TbOSErr err = TbResWriteAt(fd, placed.areas.data(), placed.areas.size(), placed.header.dataOffset)) return err;
  return Sync(fd);
}

TbOSErr SwitchHeader(int fd, const TbForkHeader& header) {
  uint8_t bytes[kTbForkHeaderSize];
  TbWriteForkHeader(bytes, header);
  if (TbOSErr err = TbResWriteAt(fd, bytes, sizeof bytes, 0)) return err;
  return Sync(fd);
}

// Writes the image; answers where its data starts in the file now.
TbOSErr WriteInPlace(int fd, const std::vector<uint8_t>& image, uint32_t* dataStart) {
  struct stat info;
  if (fstat(fd, &info) != 0) return TbErrorFromErrno(errno);
  const uint64_t oldEnd = uint64_t(info.st_size);
  const uint64_t areasSize = image.size() - kTbForkDataStart;
  uint64_t spare = std::max(oldEnd, kTbForkDataStart + areasSize);
  spare = (spare + kPlacementUnit - 1) / kPlacementUnit * kPlacementUnit;
  if (spare + areasSize > UINT32_MAX) return kTbAddResFailed;

  const PlacedImage aside = Place(image, uint32_t(spare));
  if (TbOSErr err = WriteAreas(fd, aside)) {
    HostSetFileEnd(fd, int64_t(oldEnd));  // nothing names the free room yet
    return err;
  }
  // Past this switch the header names a whole image, old or new, whatever fails.
  if (TbOSErr err = SwitchHeader(fd, aside.header)) return err;
  *dataStart = uint32_t(spare);

  const PlacedImage final = Place(image, kTbForkDataStart);
  if (WriteAreas(fd, final) != kTbNoErr || SwitchHeader(fd, final.header) != kTbNoErr) return kTbNoErr;
  *dataStart = kTbForkDataStart;
  HostSetFileEnd(fd, int64_t(kTbForkDataStart + areasSize));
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

// The whole file laid out again: the pending data of changed resources, the rest as it stands.
TbOSErr LayOut(const TbResFile& file, std::vector<uint8_t>* image, std::vector<uint32_t>* offsets) {
  std::vector<uint8_t> oldData;
  for (auto& entry : file.entries) {
    if (entry->onDisk && !entry->hasPending) {
      oldData.resize(file.dataLength);
      if (TbOSErr err = TbResReadAt(file, file.dataStart, oldData.data(), file.dataLength)) return err;
      break;
    }
  }
  std::vector<TbForkResource> resources;
  for (auto& entry : file.entries) {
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
                                             file.dataLength, &length)) {
        return err;
      }
      resource.data = oldData.data() + entry->diskOffset + 4;
      resource.size = length;
    }
    resources.push_back(std::move(resource));
  }
  return TbBuildResourceFork(resources, file.attributes, image, offsets);
}

}  // namespace

TbOSErr TbResWriteFile(TbResFile* file) {
  if (file->readOnly) return kTbNoErr;
  TakeChangedData(file);
  if (!file->mapChanged) return kTbNoErr;

  std::vector<uint8_t> image;
  std::vector<uint32_t> offsets;
  if (TbOSErr err = LayOut(*file, &image, &offsets)) return err;
  uint32_t dataStart = 0;
  if (TbOSErr err = WriteInPlace(file->fd, image, &dataStart)) return err;

  for (size_t i = 0; i < file->entries.size(); ++i) {
    TbResEntry& entry = *file->entries[i];
    entry.onDisk = true;
    entry.diskOffset = offsets[i];
    entry.hasPending = false;
    entry.pending = std::vector<uint8_t>();
  }
  TbForkHeader header;
  TbReadForkHeader(image.data(), image.size(), &header);
  file->dataStart = dataStart;
  file->dataLength = header.dataLength;
  file->mapChanged = false;
  return kTbNoErr;
}
