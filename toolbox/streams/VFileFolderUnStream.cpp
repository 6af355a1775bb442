// VFileFolderUnStream: a destination path is the destination folder followed by the entry's
// name without its leading "./" and its tag, every component a plain name: an empty component,
// "." or "..", which would lead elsewhere than under the destination, makes the entry refused, and
// so does a link met on the way (the path is walked from the destination without following links).
// A refused entry's bytes are read and dropped, a record of it goes on the error stack, and the
// other entries are restored; the restore then answers 220. Each file is written under a passing
// name and takes its own when whole; the destination goes to disk once, at the end.
// The data part is read behind an ArchiveDataStart, which steps over the empty block that a
// catalog of a whole number of compressed blocks leaves behind it in archives from other writers
// (this writer's catalogs, a 21-byte header and entries of even lengths, never are).
#include "toolbox/streams/VFileFolderUnStream.h"

#include <cerrno>

#include "platform/host/HostFiles.h"
#include "platform/porting/TbAfpInfo.h"
#include "toolbox/streams/ArchiveDataChain.h"
#include "toolbox/streams/ArchiveDataStart.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr int32_t kCopyPiece = 32768;
constexpr char16_t kTagMark[] = u"::";
constexpr char16_t kStructFileTag[] = u"::StructFile::";

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Whether a relative path names something under the folder it is put behind.
bool StaysInside(const std::u16string& relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = start;
    while (end < relative.size() && !IsSeparator(relative[end])) ++end;
    const std::u16string component = relative.substr(start, end - start);
    if (component.empty() || component == u"." || component == u".." ||
        component.find(u'\0') != std::u16string::npos)
      return false;
    start = end + 1;
  }
  return true;
}

// A short data part is damage as much as a bad checksum.
int16_t AsDamage(int16_t error) { return error == kStreamEndOfData ? int16_t(kStreamDamaged) : error; }

}  // namespace

VFileFolderUnStream::VFileFolderUnStream() = default;

VFileFolderUnStream::~VFileFolderUnStream() {
  fSegments.reset();
  if (fOwnsArchive) delete fArchive;
}

int16_t VFileFolderUnStream::SetDestinationFolder(const VString& folder) {
  VText text(folder);
  ConvertStoredPath(text);
  if (text.GetLength() == 0 || text.GetUniChar(text.GetLength()) != kPathSeparator) text.AppendUniChar(kPathSeparator);
  fDestination.AssignString(text);
  std::unique_ptr<VFolder> made(CreateFolderPath(text));
  return made ? int16_t(0) : int16_t(kStreamNoData);
}

int16_t VFileFolderUnStream::SetArchiveFile(VFile* file) {
  if (!file) return kStreamNoData;
  if (fOwnsArchive) delete fArchive;
  fArchive = file;
  fOwnsArchive = false;
  return 0;
}

int16_t VFileFolderUnStream::SetArchivePath(const VString& path) {
  if (fOwnsArchive) delete fArchive;
  fArchive = new VFile(path, 0, 0, kFileKeepsExtension);
  fOwnsArchive = true;
  return 0;
}

void VFileFolderUnStream::KeepLastError(const VFileErrorStack& stack) {
  if (const VFileError* last = stack.GetLast()) fErrorStack.PushCopy(*last);
}

bool VFileFolderUnStream::Progress(int32_t phase) {
  bool cancel = ReportArchiveProgress(fProgress, phase, fBytesDone, fBytesInAll);
  if (cancel) fCancelled = true;
  return cancel;
}

int16_t VFileFolderUnStream::ReadCatalog() {
  if (!fArchive || !fArchive->Exists()) return kStreamNoData;
  fSegments = std::make_unique<VFileStreamCutter>(fArchive, 0);
  fSegments->SetNameCallback(fSegmentNameProc);
  fBytesInAll = 0;
  int16_t error = 0;
  {
    VCompressStream catalog(fSegments.get(), 0);
    error = catalog.OpenReading();
    if (error == 0) {
      ArchiveCatalog header;
      error = ReadArchiveCatalogHeader(catalog, fExpectedVersion, &header);
      if (error == 0) {
        fCompressed = header.compressed;
        fRedundancy = header.redundancy;
        fInterlacing = header.interlacing;
        fEntryCount = header.entryCount;
        error = ReadEntries(catalog);
      }
      const int16_t closed = catalog.CloseReading();
      if (error == 0 && closed != 0 && closed != kStreamEndOfData) error = closed;
    }
  }
  if (error != 0) {
    KeepLastError(fSegments->GetErrorStack());
    KeepLastError(fArchive->GetErrorStack());
    fSegments.reset();
    return AsDamage(error);
  }
  return 0;
}

int16_t VFileFolderUnStream::ReadEntries(VStream& catalog) {
  for (int32_t n = 0; n < fEntryCount; ++n) {
    ArchiveCatalogEntry entry;
    if (int16_t error = ReadArchiveCatalogEntry(catalog, &entry)) return error;
    AddEntry(entry);
  }
  return 0;
}

void VFileFolderUnStream::AddEntry(const ArchiveCatalogEntry& entry) {
  const std::u16string name = UnitsOf(entry.name);
  std::u16string relative = name.compare(0, 2, u"./") == 0 ? name.substr(2) : name;
  const std::u16string raw = UnitsOf(fDestination) + relative;
  VText text;
  AssignUnits(text, raw);
  fRawNames.AppendString(text, false);
  const size_t tag = relative.find(kTagMark);
  if (tag != std::u16string::npos) {
    fTaggedNames.AppendString(text, false);
    relative.resize(tag);
  }
  const bool refused = !name.empty() && !StaysInside(relative);
  std::u16string path;
  if (!name.empty() && !refused) {
    for (char16_t& c : relative)
      if (IsSeparator(c)) c = kPathSeparator;
    path = UnitsOf(fDestination) + relative;
  }
  AssignUnits(text, path);
  fDestinationPaths.AppendString(text, false);
  fRefused.push_back(refused);
  VText under;
  AssignUnits(under, path.empty() ? std::u16string() : relative);
  fRelativePaths.push_back(NativePathOf(under));
  fDataSizes.AppendLong(int32_t(entry.dataSize), false);
  fCreators.AppendLong(int32_t(entry.creator), false);
  fFileTypes.AppendLong(int32_t(entry.fileType), false);
  fResourceSizes.AppendLong(int32_t(entry.resourceSize), false);
  fBytesInAll += entry.dataSize;
}

int16_t VFileFolderUnStream::ReadAll() {
  const int16_t error = ReadCatalog();
  return error == 0 ? Restore() : error;
}

int16_t VFileFolderUnStream::Restore() {
  if (!fSegments) return kStreamNotOpen;
  fBytesDone = 0;
  fCancelled = false;
  int16_t error = 0;
  bool refusedAny = false;
  {
    ArchiveDataStart start(fSegments.get());
    ArchiveDataChain chain(&start, fCompressed ? 0 : ArchiveDataChain::kNoCompression, fRedundancy, fInterlacing);
    VStream& in = chain.Outer();
    error = in.OpenReading();
    if (error == 0 && Progress(0)) error = kStreamRefused;
    auto* buffer = error == 0 ? reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kCopyPiece)) : nullptr;
    if (error == 0 && !buffer) error = kStreamNoMemory;
    const bool writing = fDestination.GetLength() > 0;
    if (error == 0 && writing && fFolder.Open(NativePathOf(fDestination)) != 0) error = kStreamNoData;
    for (int32_t n = 1; n <= fEntryCount && error == 0; ++n) {
      error = RestoreEntry(in, n, buffer);
      refusedAny |= fRefused[size_t(n - 1)] && writing;
    }
    // What was restored goes to disk, the files before a failure too.
    if (writing) {
      if (const int synced = fFolder.Sync(); synced != 0 && error == 0) error = FileFailure(0, synced, kFileSystemError);
    }
    if (error != 0) {
      KeepLastError(in.GetErrorStack());
      KeepLastError(fSegments->GetErrorStack());
    }
    in.CloseReading();
    if (buffer) gDefaultMemoryMgr->DisposePtr(buffer);
  }
  fSegments.reset();
  Progress(2);
  if (fCancelled) return kStreamRefused;
  if (error != 0) return AsDamage(error);
  return refusedAny ? int16_t(kStreamDamaged) : int16_t(0);
}

int16_t VFileFolderUnStream::ReadMarker(VStream& chain) {
  const int32_t marker = chain.GetLong();
  if (int16_t error = chain.GetError()) return error;
  if (marker == kArchiveFileMarker) return 0;
  if (int32_t(__builtin_bswap32(uint32_t(marker))) != kArchiveFileMarker) return kStreamDamaged;
  chain.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  return 0;
}

void VFileFolderUnStream::Refuse(int32_t entry) {
  VText message;
  message.FromCString("the name leads outside the destination folder", kCharSetAnsi);
  fErrorStack.Push(new VFileError(*fRawNames.GetElementString(entry), message, 0, kStreamDamaged));
}

int16_t VFileFolderUnStream::SkipPart(VStream& chain, uint32_t size, uint8_t* buffer) {
  for (uint32_t left = size; left > 0;) {
    int32_t count = left < uint32_t(kCopyPiece) ? int32_t(left) : kCopyPiece;
    if (int16_t error = chain.GetData(buffer, &count)) return error;
    left -= uint32_t(count);
    fBytesDone += uint64_t(count);
    if (Progress(1)) return kStreamRefused;
  }
  return 0;
}

// A failure of the system while an entry is written: its record on the error stack, and the code.
int16_t VFileFolderUnStream::FileFailure(int32_t entry, int systemError, int16_t code) {
  VText path(fDestination), message;
  if (entry > 0) path.AssignString(*fDestinationPaths.GetElementString(entry));
  PathTextFromNative(message, HostErrorMessage(systemError));
  if (systemError == ENOSPC || systemError == EDQUOT) code = kFileDiskFull;
  fErrorStack.Push(new VFileError(path, message, systemError, code));
  return code;
}

int16_t VFileFolderUnStream::CopyPart(VStream& chain, int fd, uint32_t size, uint8_t* buffer, int* systemError) {
  for (uint32_t left = size; left > 0;) {
    int32_t count = left < uint32_t(kCopyPiece) ? int32_t(left) : kCopyPiece;
    if (int16_t error = chain.GetData(buffer, &count)) return error;
    if ((*systemError = HostWriteFile(fd, buffer, &count)) != 0) return kFileSystemError;
    left -= uint32_t(count);
    fBytesDone += uint64_t(count);
    if (Progress(1)) return kStreamRefused;
  }
  return 0;
}

// The part goes to a file under a passing name in its folder, which the walk from the destination
// makes where missing; a link on the way refuses the entry, whose bytes are then dropped.
int16_t VFileFolderUnStream::RestorePart(VStream& chain, const std::string& relative, int32_t entry, uint32_t size,
                                         uint8_t* buffer) {
  int fd = -1;
  const int begun = fFolder.BeginFile(relative, &fd);
  if (begun == ELOOP) {
    if (!fRefused[size_t(entry - 1)]) Refuse(entry);
    fRefused[size_t(entry - 1)] = true;
    return SkipPart(chain, size, buffer);
  }
  if (begun == ENOTDIR) return FileFailure(entry, begun, kStreamNoMemory);  // a file where a folder is to be
  if (begun != 0) return FileFailure(entry, begun, kFileSystemError);
  int systemError = 0;
  int16_t error = CopyPart(chain, fd, size, buffer, &systemError);
  if (error != 0) {
    fFolder.AbandonFile(fd);
    return systemError != 0 ? FileFailure(entry, systemError, error) : error;
  }
  const TbTypeCode creator = TbTypeCode(fCreators.GetLong(entry));
  if (const TbTypeCode macType = RecordedMacType(TbTypeCode(fFileTypes.GetLong(entry)), creator)) {
    TbWriteTypeAndCreatorOf(fd, macType, creator);
  }
  if (const int finished = fFolder.FinishFile(fd)) return FileFailure(entry, finished, kFileSystemError);
  return 0;
}

int16_t VFileFolderUnStream::RestoreEntry(VStream& chain, int32_t entry, uint8_t* buffer) {
  if (int16_t error = ReadMarker(chain)) return error;
  const auto dataSize = uint32_t(fDataSizes.GetLong(entry));
  const auto resourceSize = uint32_t(fResourceSizes.GetLong(entry));
  const VString& path = *fDestinationPaths.GetElementString(entry);
  const bool refused = fRefused[size_t(entry - 1)];
  if (refused && fDestination.GetLength() > 0) Refuse(entry);
  if (fDestination.GetLength() == 0 || path.GetLength() == 0) {
    int16_t error = SkipPart(chain, dataSize, buffer);
    if (error == 0 && resourceSize != 0) error = ReadMarker(chain);
    if (error == 0 && resourceSize != 0) error = SkipPart(chain, resourceSize, buffer);
    return error;
  }
  const std::string& relative = fRelativePaths[size_t(entry - 1)];
  if (int16_t error = RestorePart(chain, relative, entry, dataSize, buffer)) return error;
  if (resourceSize == 0) return 0;
  if (int16_t error = ReadMarker(chain)) return error;
  // The resource part goes beside the data: ".rsr" behind the name, or for the structure file
  // ".RSR" in place of its extension.
  std::string resourcePath = relative;
  if (UnitsOf(*fRawNames.GetElementString(entry)).find(kStructFileTag) != std::u16string::npos) {
    VFile data(path, 0, 0, kFileKeepsExtension);
    VText extension;
    data.GetExtensionText(extension);
    resourcePath.resize(resourcePath.size() - NativePathOf(extension).size());
    resourcePath += ".RSR";
  } else {
    resourcePath += ".rsr";
  }
  return RestorePart(chain, resourcePath, entry, resourceSize, buffer);
}
