// VFileStreamCutter: the segments after the first are files of the stream's own, named from the
// first one's path and extension ("x.part002.ext", ...). A reader does not know the writer's
// segment size: it takes each segment file's own length. Without a file dialog to ask the user for a
// missing segment, a missing segment is answered as the user's cancel (208).
#include "toolbox/streams/VFileStreamCutter.h"

#include <cstdio>

#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStream.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/SystemRandom.h"

namespace {

// Splits a written stream into segment files of at most fSegmentSize bytes and joins them again on
// reading. A segment opens with a header of a marker, an archive id and its number, handled when
// fUsed is 0; fUsed then counts the segment's bytes, header included. PutRawData and GetRawData
// work through one VFileStream at a time, and when a segment is full or read through,
// StartNextSegment or OpenNextSegment puts the next file and stream in place. The stream refers to
// fFile, so it is dropped before that file is replaced or deleted.
constexpr char16_t kFirstPartSuffix[] = u".part001";
constexpr size_t kFirstPartLength = 8;

std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return text;
}

}  // namespace

VFileStreamCutter::VFileStreamCutter(VFile* file, uint32_t segmentSize)
    : fFile(file), fArchiveId(SystemRandom(INT32_MIN, INT32_MAX)) {
  // A segment holds its header and at least one byte.
  fSegmentSize = segmentSize == 0 || segmentSize > kLargestSegment ? kLargestSegment
                 : segmentSize <= kHeaderSize                         ? kHeaderSize + 1
                                                                      : segmentSize;
  if (!fFile) return;
  VText full;
  fFile->GetFullPath(full);
  fFile->GetExtensionText(fExtension);
  std::u16string path = UnitsOf(full);
  // The path base is the full path without its extension, so that a part number can be put between
  // the two: "/d/x.ext" gives "/d/x".
  path.resize(path.size() - std::min(path.size(), size_t(fExtension.GetLength())));
  AssignUnits(fPathBase, path);
  fFile->GetName(fNameBase);
}

VFileStreamCutter::~VFileStreamCutter() {
  // The stream's destructor still asks the file about its attachment, so the stream goes first.
  fSegment.reset();
  if (fOwnsFile) delete fFile;
}

int16_t VFileStreamCutter::Fail(int16_t error) {
  // Fail must run before DropSegmentStream, since it copies the last entry of the segment's error
  // stack.
  if (fSegment) {
    if (const VFileError* last = fSegment->GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
  }
  if (fFile) {
    if (const VFileError* last = fFile->GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
  }
  return fError = error;
}

void VFileStreamCutter::TakeFile(VFile* file) {
  if (fOwnsFile) delete fFile;
  fFile = file;
  fOwnsFile = true;
  fFile->GetFullPath(fFullPath);
}

void VFileStreamCutter::DropSegmentStream() { fSegment.reset(); }

void VFileStreamCutter::GetSegmentName(VString& name, bool first) {
  if (fNameProc) {
    fNameProc(fPathBase, fNameBase, fExtension, name, fSegmentNumber, first);
    return;
  }
  std::u16string text;
  // The first segment has its plain path until a second one is needed; with first set, the name is
  // built from fNameBase instead, as in "x.part001.ext".
  if (fSegmentNumber == 1) {
    text = UnitsOf(first ? fNameBase : fPathBase);
    if (first) text += kFirstPartSuffix;
  } else {
    char digits[16];
    std::snprintf(digits, sizeof digits, ".part%03d", int(fSegmentNumber));
    text = UnitsOf(fPathBase);
    for (const char* c = digits; *c; ++c) text += char16_t(*c);
  }
  text += UnitsOf(fExtension);
  AssignUnits(name, text);
}

int16_t VFileStreamCutter::OpenWriting() {
  if (fState != kClosed) return kStreamAlreadyOpen;
  fError = 0;
  if (fPathBase.GetLength() == 0) return fError = kStreamNoData;
  if (!fFile) return fError = kStreamNoMemory;
  VText full;
  fFile->GetFullPath(full);
  fSegment = std::make_unique<VFileStream>(fFile, 0);
  // Goes on in the existing file only when it is the one the last close left after writing;
  // otherwise the file is created anew.
  if (UnitsOf(full) != UnitsOf(fLastClosePath) || fLastClose != kClosedAfterWriting) {
    if (fFileType != 0) fFile->SetFileType(fFileType);
    if (fCreator != 0) fFile->SetCreator(fCreator);
    if (int16_t error = fFile->CreateFile(true)) {
      Fail(error);
      DropSegmentStream();
      return fError;
    }
    // The file is closed again so that the segment stream opens it itself, and then also closes
    // it.
    fFile->CloseFile(false);
    fUsed = 0;
    fError = fSegment->OpenWriting();
  } else {
    // The segment the last writing close left: its bytes go on behind the old ones.
    fError = fSegment->OpenWriting();
    // Moving to the end also carries VFileStream's written end there, so the cut at closing keeps
    // the old bytes.
    if (fError == 0) fError = fSegment->SetPos(fSegment->GetSize());
  }
  if (fError != 0) {
    Fail(fError);
    DropSegmentStream();
    return fError;
  }
  fFullPath.AssignString(full);
  fState = kWriting;
  return 0;
}

int16_t VFileStreamCutter::OpenReading() {
  if (fState != kClosed) return kStreamAlreadyOpen;
  fError = 0;
  if (fPathBase.GetLength() == 0) return fError = kStreamNoData;
  if (!fFile) return fError = kStreamNoMemory;
  if (!fFile->Exists()) return fError = kStreamNoData;
  VText full;
  fFile->GetFullPath(full);
  fSegment = std::make_unique<VFileStream>(fFile, 0);
  if (int16_t error = fSegment->OpenReading()) {
    Fail(error);
    DropSegmentStream();
    return fError;
  }
  if (UnitsOf(full) == UnitsOf(fLastClosePath) && fLastClose == kClosedAfterReading) {
    fSegment->SetPos(int32_t(fLastReadPosition));
  }
  fFullPath.AssignString(full);
  fState = kReading;
  if (fNameProc) {
    fNameProc(fPathBase, fNameBase, fExtension, full, 0, false);
    return 0;
  }
  // A series opened at its ".part001" segment finds the others by their numbers.
  std::u16string name = UnitsOf(fNameBase);
  const size_t at = LowerAscii(name).find(kFirstPartSuffix);
  if (at != std::u16string::npos) {
    std::u16string path = UnitsOf(fPathBase);
    // For the name "x.Part001" and the path "/d/x.Part001" the suffix is at 1 in the name and at
    // 12 - 9 + 1 = 4 in the path; without it "/d/x" remains, from which the next name gets its
    // ".part002".
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
      path.erase(path.size() - name.size() + at, kFirstPartLength);
      AssignUnits(fPathBase, path);
    }
    name.erase(at, kFirstPartLength);
    AssignUnits(fNameBase, name);
  }
  return 0;
}

int16_t VFileStreamCutter::CloseReading() {
  if (fState == kWriting) return kStreamOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  fLastClosePath.AssignString(fFullPath);
  fLastClose = kClosedAfterReading;
  // After a missing segment there is no segment stream left.
  const int32_t position = fSegment ? fSegment->GetPos() : 0;
  fLastReadPosition = position > 0 ? uint32_t(position) : 0;
  fError = fSegment ? fSegment->CloseReading() : fError;
  DropSegmentStream();
  fState = kClosed;
  return fError;
}

int16_t VFileStreamCutter::CloseWriting(bool) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  fLastClosePath.AssignString(fFullPath);
  fLastClose = kClosedAfterWriting;
  // Saved first because Fail overwrites fError, and the earlier failure is the one to answer.
  const int16_t pending = fError;
  const int16_t closed = fSegment ? fSegment->CloseWriting(true) : int16_t(0);
  if (closed != 0) Fail(closed);
  fError = pending != 0 ? pending : closed;
  DropSegmentStream();
  fState = kClosed;
  return fError;
}

int16_t VFileStreamCutter::WriteHeader() {
  fSegment->PutLong(kSegmentMarker).PutLong(fArchiveId).PutLong(fSegmentNumber);
  if (int16_t error = fSegment->GetError()) return Fail(error);
  fUsed = kHeaderSize;
  return 0;
}

int16_t VFileStreamCutter::PutRawData(const void* data, int32_t count) {
  if (fState == kReading) return kStreamNotOpenForWriting;
  if (fState == kClosed) return kStreamNotOpen;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    if (fUsed == 0 && WriteHeader() != 0) return fError;
    // With 90 of 100 bytes used, a count of 9 ends here; 25 fills the segment with 10 and leaves
    // 15 for the next; exactly 10 also fills it and starts the next segment at once.
    if (uint64_t(fUsed) + uint64_t(count) < fSegmentSize) {
      if (int16_t error = fSegment->PutData(bytes, count)) return Fail(error);
      fUsed += uint32_t(count);
      return 0;
    }
    const auto piece = int32_t(fSegmentSize - fUsed);
    if (int16_t error = fSegment->PutData(bytes, piece)) return Fail(error);
    fUsed = fSegmentSize;
    bytes += piece;
    count -= piece;
    if (StartNextSegment() != 0) return fError;
  }
  return 0;
}

// A full segment is closed; the next one is created and opened.
int16_t VFileStreamCutter::StartNextSegment() {
  if (int16_t error = fSegment->CloseWriting(true)) {
    Fail(error);
    DropSegmentStream();
    fState = kClosed;
    return fError;
  }
  DropSegmentStream();
  // A stream that does not fill its first segment keeps the plain name; the rename waits until the
  // segment's stream has let go of the file.
  if (fSegmentNumber == 1 && RenameFirstSegment() != 0) {
    fState = kClosed;
    return fError;
  }
  ++fSegmentNumber;
  VText name;
  GetSegmentName(name, false);
  auto* next = new VFile(name, fFileType, fCreator, kFileKeepsExtension);
  int16_t error = next->CreateFile(true);
  if (error == 0) error = next->CloseFile(false);
  if (error != 0) {
    if (const VFileError* last = next->GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
    delete next;
    // The number goes back, because the segment it counted was not made.
    --fSegmentNumber;
    fState = kClosed;
    return fError = error;
  }
  TakeFile(next);
  fSegment = std::make_unique<VFileStream>(fFile, 0);
  fUsed = 0;
  if (int16_t opened = fSegment->OpenWriting()) {
    Fail(opened);
    DropSegmentStream();
    fState = kClosed;
    return fError;
  }
  return 0;
}

int16_t VFileStreamCutter::RenameFirstSegment() {
  VText name;
  GetSegmentName(name, true);
  std::unique_ptr<VFolder> folder(fFile->GetParentFolder());
  if (folder) {
    VFile existing(*folder, name, 0, 0, kFileKeepsExtension);
    VText current, wanted;
    fFile->GetFullPath(current);
    existing.GetFullPath(wanted);
    // When the file already bears the name, going on would find it existing and delete the segment
    // just written.
    if (UnitsOf(current) == UnitsOf(wanted)) return 0;
    if (existing.Exists() && existing.DeleteFile() != 0) {
      if (const VFileError* last = existing.GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
      return fError = kFileCannotDelete;
    }
  }
  if (int16_t error = fFile->Rename(name)) return Fail(error);
  fFile->GetFullPath(fFullPath);
  return 0;
}

int16_t VFileStreamCutter::ReadHeader() {
  int32_t marker = fSegment->GetLong();
  if (int16_t error = fSegment->GetError()) return Fail(error);
  if (marker != kSegmentMarker) {
    // A marker that matches only after its bytes are swapped comes from a writer of the other byte
    // order. The switch applies to the id and number that follow, and as each segment has its own
    // stream, each header decides for itself.
    if (int32_t(__builtin_bswap32(uint32_t(marker))) != kSegmentMarker) return fError = kStreamDamaged;
    fSegment->SetByteOrder(kSetBigEndian, kKeepByteOrder);
  }
  const int32_t id = fSegment->GetLong();
  const int32_t number = fSegment->GetLong();
  if (int16_t error = fSegment->GetError()) return Fail(error);
  // The first segment sets the id and the later ones must repeat it, so a segment of another
  // series with a fitting name is refused.
  if (fSegmentNumber == 1) {
    fArchiveId = id;
  } else if (id != fArchiveId) {
    return fError = kStreamDamaged;
  }
  if (number != fSegmentNumber) return fError = kStreamDamaged;
  fUsed = kHeaderSize;
  return 0;
}

// The current segment is read through; the next one is opened.
int16_t VFileStreamCutter::OpenNextSegment() {
  fSegment->CloseReading();
  DropSegmentStream();
  ++fSegmentNumber;
  VText name;
  GetSegmentName(name, false);
  auto* next = new VFile(name, 0, 0, kFileKeepsExtension);
  if (!next->Exists()) {
    delete next;
    // The state stays kReading with no segment stream: GetRawData then answers kStreamNotOpen, and
    // CloseReading still answers the error kept here.
    return fError = kStreamNoData;
  }
  TakeFile(next);
  fSegment = std::make_unique<VFileStream>(fFile, 0);
  fUsed = 0;
  if (int16_t error = fSegment->OpenReading()) return Fail(error);
  return 0;
}

int16_t VFileStreamCutter::GetRawData(void* buffer, int32_t* count) {
  if (fState == kWriting) {
    *count = 0;
    return kStreamOpenForWriting;
  }
  if (fState == kClosed || !fSegment) {
    *count = 0;
    return kStreamNotOpen;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  const int32_t wanted = *count;
  int32_t delivered = 0;
  while (delivered < wanted) {
    if (fUsed == 0 && ReadHeader() != 0) break;
    const int32_t size = fSegment->GetSize();
    const uint32_t left = uint32_t(size) > fUsed ? uint32_t(size) - fUsed : 0;
    // With a segment of 100 bytes, 90 used and 25 wanted, 10 come from here and 15 from the next
    // segment, after its header.
    const int32_t asked = uint32_t(wanted - delivered) <= left ? wanted - delivered : int32_t(left);
    int32_t got = asked;
    // A segment with nothing left is not read, since that would give end of data although the next
    // one may go on.
    const int16_t error = asked > 0 ? fSegment->GetData(out + delivered, &got) : int16_t(0);
    delivered += got;
    fUsed += uint32_t(got);
    if (error != 0) {
      Fail(error);
      break;
    }
    // The next segment is opened only when bytes are still wanted, so reading up to the very end
    // of the last one gives no error.
    if (delivered < wanted && OpenNextSegment() != 0) break;
  }
  *count = delivered;
  return fError;
}
