// SegmentCreation: the new layouts are written in one piece and flushed to disk before anything
// refers to them.
#include "server/engine/SegmentCreation.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/SegmentBitmaps.h"

namespace {

constexpr int32_t kNewLayoutBytes = kNewFileZeroBlocks * kNewFileZeroBlockSize;
constexpr int32_t kFirstBitmapPage = 17024;
constexpr int32_t kFirstSegmentTable = 17536;
constexpr int32_t kFirstDirectory = 17920;
constexpr int32_t kFirstEnd = 18048;
constexpr int32_t kOtherBitmapPage = kOtherSegmentFirstPage;
constexpr int32_t kOtherEnd = kOtherSegmentEnd;

void SetBlocksBelow(uint8_t* page, int32_t end, int32_t blockSize) {
  for (int32_t block = 0; block * blockSize < end; ++block) SetBlockBit(page, block);
}

int16_t WriteLayout(int16_t refNum, const std::vector<uint8_t>& bytes) {
  const int fd = TbNativeFileHandle(refNum);
  if (fd < 0) return kEngineFileNotOpen;
  if (pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) return kEngineIOError;
  return fsync(fd) == 0 ? 0 : kEngineIOError;
}

}  // namespace

int16_t WriteNewDataFileLayout(int16_t refNum, const unsigned char* path, int32_t stamp) {
  std::vector<uint8_t> bytes(kNewLayoutBytes, 0);
  const bool big = false;
  DataFileHeader header{};
  header.signature = kDataFileSignature;
  header.stateArgument = -1;
  header.tableDirectory = MakeFileAddress(1, kFirstDirectory);
  header.segmentCount = 1;
  header.segmentTable = MakeFileAddress(1, kFirstSegmentTable);
  header.openMark = kDataFileOpenMark;
  header.formatVersion = kDataFileFormatVersion;
  header.preferencesAddress = kNoAddress;
  EncodeDataFileHeader(header, big, bytes.data());
  PutFileLong(bytes.data(), kDefaultBlockSize + 512, MakeFileAddress(1, kFirstBitmapPage), big);
  SetBlocksBelow(bytes.data() + kFirstBitmapPage, kFirstEnd, kDefaultBlockSize);
  SegmentInfo segment;
  ClearSegment(&segment);
  segment.end = kFirstEnd;
  std::memcpy(segment.path, path, size_t(path[0]) + 1);
  EncodeSegmentRecord(segment, big, bytes.data() + kFirstSegmentTable);
  uint8_t* directory = bytes.data() + kFirstDirectory;
  PutFileWord(directory, 0, 0, big);
  PutFileLong(directory, 2, kNoAddress, big);
  PutFileLong(directory, 8, stamp, big);
  PutFileByte(directory, 27, 1);
  return WriteLayout(refNum, bytes);
}

int16_t NextSegmentFileName(int32_t count, TbFileSpec* spec) {
  const SegmentInfo* first = Segment(1);
  const SegmentInfo* last = Segment(count);
  if (!first || !last) return -1;
  unsigned char base[256];
  int32_t length = first->spec.name[0];
  for (int32_t i = length; i >= 1; --i)
    if (first->spec.name[i] == '.') {
      length = i - 1;
      break;
    }
  std::memcpy(base + 1, first->spec.name + 1, size_t(length));
  for (int32_t n = count; n < count + 10000; ++n) {
    std::string name(reinterpret_cast<const char*>(base + 1), size_t(length));
    if (n > 1) name += std::to_string(n);
    name += kSegmentFileExtension;
    if (name.size() > 255) return -1;
    unsigned char pascal[256];
    pascal[0] = uint8_t(name.size());
    std::memcpy(pascal + 1, name.data(), name.size());
    const TbOSErr err = TbMakeFileSpec(last->spec.vRefNum, last->spec.parID, pascal, spec);
    if (err == kTbFnfErr) return 0;
    if (err != kTbNoErr) return 100;
  }
  return -1;
}

bool CreateSegmentAutomatically() {
  const int32_t count = SegmentCount();
  if (count >= kMaxSegments || count < 1) return false;
  const int32_t probe = AllocateDataBlocks((count + 1) * kSegmentRecordSize, kSystemRequest);
  if (probe < 0) return false;
  FreeDataBlocks(probe, (count + 1) * kSegmentRecordSize);
  TbFileSpec spec;
  if (NextSegmentFileName(count, &spec) != 0) return false;
  if (TbCreateFileSpec(&spec, kProgramCreator, kSegmentFileType, 0) != 0) return false;
  int16_t refNum = 0;
  if (TbOpenDataFork(&spec, kTbFsRdWrPerm, &refNum) != 0) return false;
  const int32_t number = count + 1;
  const bool big = DataFileIsBigEndian();
  std::vector<uint8_t> bytes(kNewLayoutBytes, 0);
  PutFileWord(bytes.data(), 0, int16_t(number), big);
  PutFileLong(bytes.data(), kOtherSegmentPageTableOffset, MakeFileAddress(number, kOtherBitmapPage), big);
  SetBlocksBelow(bytes.data() + kOtherBitmapPage, kOtherEnd, kDefaultBlockSize);
  if (WriteLayout(refNum, bytes) != 0) {
    TbCloseFile(refNum);
    TbDeleteFile(&spec);
    return false;
  }
  SetSegmentCount(number);
  DataFileHeaderInMemory().segmentCount = number;
  SegmentInfo* s = Segment(number);
  ClearSegment(s);
  s->end = kOtherEnd;
  s->spec = spec;
  std::memcpy(s->path, spec.name, size_t(spec.name[0]) + 1);
  s->refNum = refNum;
  s->open = 1;
  s->physicalLength = kNewLayoutBytes;
  s->durableEnd = 0;  // until the next write of changes the file on disk names no such segment
  s->endChanged = 1;
  return true;
}
