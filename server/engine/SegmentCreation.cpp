// SegmentCreation: the new layouts are written in one piece and flushed to disk before anything
// refers to them.
#include "server/engine/SegmentCreation.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineState.h"
#include "server/engine/SegmentBitmaps.h"
#include "server/index/CacheWriter.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int32_t kNewLayoutBytes = kNewFileZeroBlocks * kNewFileZeroBlockSize;
// Places in segment 1, in ascending order: 512 bytes from the bitmap page to the segment table,
// 384 from there to the directory and 128 from there to the end. WriteNewDataFileLayout marks
// everything below the end as used.
constexpr int32_t kFirstBitmapPage = 17024;
constexpr int32_t kFirstSegmentTable = 17536;
constexpr int32_t kFirstDirectory = 17920;
constexpr int32_t kFirstEnd = 18048;
constexpr int32_t kOtherBitmapPage = kOtherSegmentFirstPage;
constexpr int32_t kOtherEnd = kOtherSegmentEnd;

// A block that lies partly below the end is marked too: with 128-byte blocks an end of 300 marks
// blocks 0, 1 and 2. Other bits are left alone, so the page has to start out zeroed, and the end
// must lie within what one page covers.
void SetBlocksBelow(uint8_t* page, int32_t end, int32_t blockSize) {
  for (int32_t block = 0; block * blockSize < end; ++block) SetBlockBit(page, block);
}

// A short write counts as an error, so a full disk is noticed here. Success is answered only after
// fsync, which lets callers refer to the layout from then on.
int16_t WriteLayout(int16_t refNum, const std::vector<uint8_t>& bytes) {
  const int fd = TbNativeFileHandle(refNum);
  if (fd < 0) return kEngineFileNotOpen;
  if (pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) return kEngineIOError;
  return fsync(fd) == 0 ? 0 : kEngineIOError;
}

std::string Text(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// The target needs room for 256 bytes: the length byte and up to 255 characters.
void ToPascal(const std::string& text, unsigned char* pascal) {
  const size_t length = std::min<size_t>(text.size(), 255);
  pascal[0] = uint8_t(length);
  std::memcpy(pascal + 1, text.data(), length);
}

// Answers an empty string when the spec has no path; NextSegmentFileName then finds no folder in
// it and turns to the base name.
std::string PathOf(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

// Cuts at the last dot, so "Data.2.x" becomes "Data.2". A name whose only dot comes first, such as
// ".data", is kept whole, since cutting it would leave nothing.
std::string StemOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The path a segment's record keeps: its name when it lies beside the data file, else the whole
// path in the stored form ('\' between folders).
void StoredSegmentPath(const TbFileSpec& file, unsigned char* stored) {
  const SegmentInfo* first = Segment(1);
  if (first && first->spec.vRefNum == file.vRefNum && first->spec.parID == file.parID) {
    std::memcpy(stored, file.name, size_t(file.name[0]) + 1);
    return;
  }
  std::string path = PathOf(file);
  std::replace(path.begin(), path.end(), kTbPathSeparator, '\\');
  ToPascal(path, stored);
}

void ReportSegmentFileError(int16_t code) {
  ReportEngineDatabaseError(kDatabaseMessageCreateSegment, code, 0, 0, false);
}

// Mode 1's file: removed when there, made, filled with the zero blocks and stamped with its number.
int16_t MakeSegmentFile(const TbFileSpec& spec, int32_t number, int16_t* refNum) {
  // The result is not looked at: usually there is no file to delete, and one that could not be
  // removed shows up as an error of the creation that follows.
  TbDeleteFile(&spec);
  const TbTypeCode type = number == 1 ? kDataFileType : kSegmentFileType;
  if (TbOSErr err = TbCreateFileSpec(&spec, kProgramCreator, type, 0)) return err;
  if (TbOSErr err = TbOpenDataFork(&spec, kTbFsRdWrPerm, refNum)) {
    TbDeleteFile(&spec);
    return err;
  }
  std::vector<uint8_t> bytes(kNewLayoutBytes, 0);
  // Segment 1 gets no number, because its first bytes are the data file's header, written when
  // CreateNewDataFile lays the file out.
  if (number > 1) PutFileWord(bytes.data(), 0, int16_t(number), DataFileIsBigEndian());
  // On failure the file is closed and removed, so an error leaves nothing behind. On success the
  // file stays open and the caller owns its reference number.
  if (int16_t err = WriteLayout(*refNum, bytes)) {
    TbCloseFile(*refNum);
    TbDeleteFile(&spec);
    return err;
  }
  return 0;
}

// The name the administrator gives in the save dialog, proposed as `proposed`; a folder or name other
// than the proposed one makes its name the new base name.
bool AskSegmentFile(const TbFileSpec& proposed, TbTypeCode type, TbFileSpec* chosen) {
  FileDialogRequest request;
  // Taken before the dialog because `chosen` may be the same object as `proposed`, as in
  // ChooseSegmentFile; after the answer is converted the proposed path could no longer be
  // compared.
  const std::string path = PathOf(proposed);
  request.filters.push_back({"", type == kDataFileType ? "Q9D" : "Q9S", type, false});
  request.proposedName = Text(proposed.name);
  request.initialFolder = std::filesystem::path(path).parent_path().string();
  FileDialogAnswer answer;
  if (VSystem::SelectFileToSave(request, &answer) != 0 || answer.path.empty()) return false;
  // "File not found" is accepted, since the file to be saved need not exist yet.
  if (TbPathToFileSpec(answer.path.c_str(), chosen) != 0 && TbPathToFileSpec(answer.path.c_str(), chosen) != kTbFnfErr)
    return false;
  // Later proposals are built from the base name, so they follow the name chosen here. Accepting
  // the proposal leaves the base name alone.
  if (type == kSegmentFileType && answer.path != path) {
    unsigned char base[256];
    ToPascal(StemOf(std::filesystem::path(answer.path).filename().string()), base);
    SetSegmentBaseName(base);
  }
  return true;
}

// The length bytes are compared before the characters, so memcmp stays within both names. Names
// that differ in case count as different files.
bool SameFile(const TbFileSpec& a, const TbFileSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

// The file of a new segment (number count + 1), chosen or made, and its reference number.
bool ChooseSegmentFile(int16_t mode, int32_t count, bool automatic, TbFileSpec* spec, int16_t* refNum) {
  if (mode == kSegmentsPickExisting) {
    FileDialogRequest request;
    request.filters.push_back({"", "Q9S", kSegmentFileType, false});
    FileDialogAnswer answer;
    if (VSystem::SelectFileToOpen(request, &answer) != 0 || TbPathToFileSpec(answer.path.c_str(), spec) != 0) return false;
    // A picked file is opened but not changed yet; its start is overwritten when
    // LayOutAddedSegment runs.
    if (TbOSErr err = TbOpenDataFork(spec, kTbFsRdWrPerm, refNum)) {
      ReportEngineDatabaseError(kDatabaseMessageOpenFile, err, 0, 0, false);
      return false;
    }
    return true;
  }
  if (count > 0) {
    if (NextSegmentFileName(count, spec) != 0) return false;
    if (!automatic && !AskSegmentFile(*spec, kSegmentFileType, spec)) return false;
    // Has to come before MakeSegmentFile, which begins by deleting the file at this place: with
    // the data file's own name chosen, the data would be gone.
    if (SameFile(*spec, Segment(1)->spec)) {
      ReportSegmentFileError(kTbDupFNErr);
      return false;
    }
  } else {
    // The first segment is the data file itself, which only the administrator names.
    if (automatic || !AskSegmentFile(gEngineState.firstSegmentProposal, kDataFileType, spec)) return false;
  }
  if (int16_t err = MakeSegmentFile(*spec, count + 1, refNum)) {
    ReportSegmentFileError(err);
    return false;
  }
  return true;
}

// The added segment's bitmap page table entry and first bitmap page, written and flushed.
int16_t LayOutAddedSegment(SegmentInfo* s, int32_t number) {
  const bool big = DataFileIsBigEndian();
  std::vector<uint8_t> bytes(kNewLayoutBytes, 0);
  PutFileWord(bytes.data(), 0, int16_t(number), big);
  PutFileLong(bytes.data(), kOtherSegmentPageTableOffset, MakeFileAddress(number, kOtherBitmapPage), big);
  // The blocks below the end hold the segment's own tables, the bitmap page included, and must not
  // be given out.
  SetBlocksBelow(bytes.data() + kOtherBitmapPage, kOtherEnd, kDefaultBlockSize);
  int32_t length = 0;
  // Measured before the write: a picked file may already be longer than the layout, and
  // physicalLength keeps the larger of the two.
  TbGetEOF(s->refNum, &length);
  if (int16_t err = WriteLayout(s->refNum, bytes)) return err;
  // The fields in memory change after the layout is on disk, so on an error the segment still
  // counts as not open and InitSegments can drop it.
  s->end = kOtherEnd;
  s->physicalLength = std::max(length, kNewLayoutBytes);
  s->durableEnd = 0;  // until the next write of changes the file on disk names no such segment
  s->endChanged = 1;
  s->open = 1;
  return 0;
}

// 'SGAN' -1 when it holds a name; the length is bounded by the resource's size.
bool ReadStoredBaseName(unsigned char* name) {
  // Set first, so that a caller sees an empty name whenever this answers false.
  name[0] = 0;
  TbHandle h = GetPseudoResource(kSegmentBaseNameType, kSegmentBaseNameNumber, true);
  if (!h || !*h || TbGetHandleSize(h) < 1) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
  // A length byte of 200 in a resource of 11 bytes gives 10, the bytes that are really there.
  const int32_t length = std::min<int32_t>(bytes[0], TbGetHandleSize(h) - 1);
  name[0] = uint8_t(length);
  std::memcpy(name + 1, bytes + 1, size_t(length));
  return length > 0;
}

// Deletes the file only when this edit made it; a file the administrator picked is closed and
// stays. The record is cleared last, because its reference number and spec are needed until then.
void DropAddedSegment(SegmentInfo* s, int16_t mode) {
  if (s->refNum != 0) TbCloseFile(s->refNum);
  if (mode == kSegmentsCreateFiles) TbDeleteFile(&s->spec);
  ClearSegment(s);
}

// An edit that began without segments made segment 1 as a plain file: it becomes the data file (its
// header, bitmap, segment table and directory written, then opened), and the segments added after it
// are put back behind it, still to be laid out. Answers 0 or the creation's error.
int16_t MakeFirstSegmentTheDataFile() {
  const int32_t count = SegmentCount();
  std::vector<SegmentInfo> others(size_t(count - 1));
  // Copies are kept because the segment count goes to 0 before the data file is created. The
  // copied records still hold the open files of the segments.
  for (int32_t number = 2; number <= count; ++number) others[size_t(number - 2)] = *Segment(number);
  SegmentInfo first = *Segment(1);
  if (first.refNum != 0) TbCloseFile(first.refNum);
  SetSegmentCount(0);
  if (int16_t err = CreateNewDataFile(first.spec)) {
    TbDeleteFile(&first.spec);
    // The count is already 0 here, so the copies are the last record of these files; they are
    // closed and deleted through them.
    for (SegmentInfo& s : others) DropAddedSegment(&s, kSegmentsCreateFiles);
    return err;
  }
  // The limit was set on the record that creation replaced, so it is carried over and the record
  // marked for writing.
  Segment(1)->sizeLimit = first.sizeLimit;
  Segment(1)->recordChanged = 1;
  SetSegmentCount(count);
  for (int32_t number = 2; number <= count; ++number) *Segment(number) = others[size_t(number - 2)];
  return 0;
}

}  // namespace

// Builds the whole start of the file in one zeroed buffer, so that a single write brings header,
// bitmap, segment table and directory to disk together. Fields not set here stay zero. `path` is a
// string with a length byte, copied into the segment's record.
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
  // The first entry of segment 1's bitmap page table. The bitmap marks the blocks of all these
  // structures as used, its own page among them.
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

// Answers 0 with the spec filled in, -1 when there is no segment `count`, and 100 when no folder
// or no free name is found. With base name "Data" and one segment the first try is "Data" plus the
// extension; with two segments it is "Data2".
int16_t NextSegmentFileName(int32_t count, TbFileSpec* spec) {
  const SegmentInfo* last = Segment(count);
  if (!last) return -1;
  unsigned char base[256];
  GetSegmentBaseName(base);
  std::string stem = Text(base);
  std::filesystem::path folder = std::filesystem::path(PathOf(last->spec)).parent_path();
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    // The base name may carry the folder the segments were last put in.
    std::replace(stem.begin(), stem.end(), '\\', kTbPathSeparator);
    folder = std::filesystem::path(stem).parent_path();
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return 100;
  }
  // Only the last part of the base name goes into file names; a folder it carries has served its
  // purpose above.
  stem = std::filesystem::path(stem).filename().string();
  for (int32_t n = count; n < count + 10000; ++n) {
    std::string name = stem;
    if (n > 1) name += std::to_string(n);
    name += kSegmentFileExtension;
    const std::filesystem::path candidate = folder / name;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) continue;
    const TbOSErr err = TbPathToFileSpec(candidate.c_str(), spec);
    return err == kTbNoErr || err == kTbFnfErr ? 0 : 100;
  }
  return 100;
}

// Tries the stored name, then has one derived from the last segment and reads it back. `name`
// needs 256 bytes, and stays empty when there is no segment 1 either.
void GetSegmentBaseName(unsigned char* name) {
  if (ReadStoredBaseName(name)) return;
  DeriveSegmentBaseName();
  if (ReadStoredBaseName(name)) return;
  // Without a structure to keep it, every name follows the data file's.
  if (const SegmentInfo* first = Segment(1)) ToPascal(StemOf(Text(first->spec.name)), name);
}

void SetSegmentBaseName(const unsigned char* name) {
  WriteResourceValue(kSegmentBaseNameType, kSegmentBaseNameNumber, name, int32_t(name[0]) + 1);
}

void DeriveSegmentBaseName() {
  const SegmentInfo* last = Segment(SegmentCount());
  if (!last) return;
  unsigned char base[256];
  ToPascal(StemOf(Text(last->spec.name)), base);
  SetSegmentBaseName(base);
}

// Adds one segment behind the present ones; `count` has to be the current count. The new segment
// has a file and a record but is not usable until InitSegments lays it out.
bool CreateSegment(int16_t mode, int32_t count, bool automatic) {
  if (count >= kMaxSegments || count != SegmentCount()) return false;
  if (mode == kSegmentsCreateFiles && count > 0 && DataFileIsOpen()) {
    // Tests whether the data file has room for a segment table with one more record, before any
    // file is made, and gives the blocks back at once. The real table is written when InitSegments
    // ends the edit.
    const int32_t probe = AllocateDataBlocks((count + 1) * kSegmentRecordSize, kSystemRequest);
    if (probe < 0) {
      unsigned char text[256];
      TbGetIndString(text, kSegmentTextList, kSegmentTextNoRoom);
      Installed<EngineMessageServices>().showAttentionAlert(text);
      return false;
    }
    FreeDataBlocks(probe, (count + 1) * kSegmentRecordSize);
  }
  TbFileSpec spec{};
  int16_t refNum = 0;
  // Asked before the count is raised, so a cancelled dialog or a failed creation leaves the
  // segment list unchanged.
  if (!ChooseSegmentFile(mode, count, automatic, &spec, &refNum)) return false;
  SetSegmentCount(count + 1);
  SegmentInfo* s = Segment(count + 1);
  ClearSegment(s);
  s->end = kOtherSegmentFirstPage;
  // Set before StoredSegmentPath is called: when this is segment 1, that function compares the
  // file with this very record and so keeps only the name.
  s->spec = spec;
  StoredSegmentPath(spec, s->path);
  s->refNum = refNum;
  // Marks the segment as not laid out yet, the state in which RemoveSegment will still take it
  // away.
  s->open = 0;
  return true;
}

bool RemoveSegment(int16_t mode, int32_t segment) {
  const int32_t count = SegmentCount();
  SegmentInfo* s = Segment(segment);
  if (!s || s->open) return false;
  DropAddedSegment(s, mode);
  // Closes the gap: when segment 3 of 5 goes, 4 becomes 3 and 5 becomes 4. The first word of a
  // segment file holds its number, so it is rewritten for every file that moves.
  for (int32_t number = segment; number < count; ++number) {
    SegmentInfo* to = Segment(number);
    *to = *Segment(number + 1);
    uint8_t stamp[2];
    PutFileWord(stamp, 0, int16_t(number), DataFileIsBigEndian());
    const int fd = TbNativeFileHandle(to->refNum);
    if (fd >= 0 && pwrite(fd, stamp, sizeof stamp, 0) == ssize_t(sizeof stamp)) fsync(fd);
  }
  // Cleared, not dropped: after the shift the record before it owns the same open file, which must
  // stay open.
  ClearSegment(Segment(count));
  SetSegmentCount(count - 1);
  return true;
}

void ProposeFirstSegment(const TbFileSpec& spec) { gEngineState.firstSegmentProposal = spec; }

// Ends an edit of the segments; `firstNewMinusOne` is the number of segments there were before it.
// When cancelled, all the added ones are dropped.
void InitSegments(int32_t firstNewMinusOne, int16_t mode, bool cancelled) {
  const int32_t count = SegmentCount();
  if (count <= firstNewMinusOne) return;
  // There was no data file before the edit, so segment 1 has to become one first. It then counts
  // as present, and the loop below starts at segment 2.
  if (firstNewMinusOne == 0 && !cancelled && !DataFileIsOpen()) {
    if (MakeFirstSegmentTheDataFile() != 0) return;
    firstNewMinusOne = 1;
  }
  for (int32_t number = firstNewMinusOne + 1; number <= count; ++number) {
    SegmentInfo* s = Segment(number);
    // The first failure ends the work, but segments laid out before it are kept. With segments 3
    // to 5 added and 4 failing, 3 stays, 4 and 5 are dropped, and the count becomes 3.
    if (!cancelled && LayOutAddedSegment(s, number) == 0) continue;
    for (int32_t rest = number; rest <= count; ++rest) DropAddedSegment(Segment(rest), mode);
    SetSegmentCount(number - 1);
    break;
  }
  // Reached with the layouts flushed, so the header and table written below name only segments
  // whose files are ready.
  if (SegmentCount() == firstNewMinusOne || !DataFileIsOpen()) return;
  DataFileHeader& header = DataFileHeaderInMemory();
  header.segmentCount = SegmentCount();
  // The table moves to blocks of the new size; the old ones are freed with the next write of changes.
  if (header.segmentTable != kNoAddress) FreeDataBlocks(header.segmentTable, firstNewMinusOne * kSegmentRecordSize);
  header.segmentTable = kNoAddress;
  ChangedParts().header = true;
  WriteSegmentTable();
  CacheWriteSoon();
}

// A limit of 0 stands for no limit. The megabytes are clamped before they are multiplied, which
// keeps the result within the largest segment end.
void SetSegmentLimit(int32_t segment, bool limited, int32_t megabytes) {
  SegmentInfo* s = Segment(segment);
  if (!s) return;
  int64_t limit = limited ? int64_t(std::clamp(megabytes, 0, kSegmentEndLimit / kSegmentLimitUnit)) * kSegmentLimitUnit : 0;
  // The limit is kept at least 1024 bytes above the present end: with an end of 5000000, a limit
  // of 4194304 becomes 5001024. The raised value can pass the largest end, hence the second bound
  // below.
  if (limit != 0 && limit < int64_t(s->end) + 1024) limit = int64_t(s->end) + 1024;
  s->sizeLimit = int32_t(std::min<int64_t>(limit, kSegmentEndLimit));
  s->recordChanged = 1;
  // A segment not laid out yet is not written here; its record goes to the file with the table
  // that InitSegments writes.
  if (DataFileIsOpen() && s->open) WriteSegmentTable();
}
