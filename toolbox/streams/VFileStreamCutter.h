// VFileStreamCutter: one stream spread over segment files of a fixed size, each opening with a
// 12-byte header ('VFSC', the archive's id, the segment's number from 1). A full first segment is
// renamed to its ".part001" name and the next ones are made beside it; reading follows the series
// and checks every header. Closing and reopening goes on where the last close of that kind stood.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/VSequentialStream.h"
#include "toolbox/values/VText.h"

class VFile;
class VFileStream;

// Names a segment: stores it into name. When a segment is opened for reading it is called with
// that segment's full path as name and segment number 0, and may change the bases it is given.
using SegmentNameProc = void (*)(VString& pathBase, VString& nameBase, VString& extension, VString& name,
                                 int32_t segment, bool first);

class VFileStreamCutter : public VSequentialStream {
 public:
  static constexpr uint32_t kHeaderSize = 12;
  // 2 GB less a byte, so that every position and size of a segment file stays within the file
  // layer's 32-bit positions.
  static constexpr uint32_t kLargestSegment = 0x7FFFFFFFu;

  // The first segment's file is the caller's; segment size 0 (or any larger than the largest)
  // means the largest.
  VFileStreamCutter(VFile* file, uint32_t segmentSize);
  ~VFileStreamCutter() override;

  void SetCreator(TbTypeCode creator) { fCreator = creator; }
  void SetFileType(TbTypeCode type) { fFileType = type; }
  void SetNameCallback(SegmentNameProc proc) { fNameProc = proc; }
  void GetPathBase(VString& text) const { text.AssignString(fPathBase); }

  int16_t OpenReading() override;
  int16_t OpenWriting() override;
  int16_t CloseReading() override;
  int16_t CloseWriting(bool cut) override;
  int16_t PutRawData(const void* data, int32_t count) override;
  int16_t GetRawData(void* buffer, int32_t* count) override;
  int32_t GetSize() override { return kStreamRawNotOffered; }
  int32_t GetPos() override { return kStreamRawNotOffered; }

  // first: the name a full first segment takes (no folder); otherwise the current segment's full
  // path.
  virtual void GetSegmentName(VString& name, bool first);

 private:
  enum State : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };
  enum LastClose : int32_t { kNeverClosed = 0, kClosedAfterReading = 1, kClosedAfterWriting = 2 };

  int16_t Fail(int16_t error);  // stores it with the segment stream's last failure
  void TakeFile(VFile* file);
  void DropSegmentStream();
  int16_t WriteHeader();
  int16_t StartNextSegment();
  int16_t RenameFirstSegment();
  int16_t ReadHeader();
  int16_t OpenNextSegment();

  VFile* fFile;
  TbTypeCode fFileType = 0;
  TbTypeCode fCreator = 0;
  VText fLastClosePath;
  int32_t fLastClose = kNeverClosed;
  uint32_t fLastReadPosition = 0;
  std::unique_ptr<VFileStream> fSegment;
  VText fPathBase;
  VText fNameBase;
  VText fExtension;
  int32_t fArchiveId;
  int32_t fSegmentNumber = 1;
  uint32_t fSegmentSize;
  uint32_t fUsed = 0;  // of the current segment, header included; 0: the header is still to come
  State fState = kClosed;
  VText fFullPath;
  SegmentNameProc fNameProc = nullptr;
  bool fOwnsFile = false;  // the segments after the first
};
