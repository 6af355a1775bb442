// VFileFolderStream: entry names are relative paths beginning with "./", "/" between components,
// from the base folder, else from the root folder a path was listed under, else the last
// component alone. The catalog goes through its own compression stream (method 0), whatever the
// settings; the data chain then reopens the same segment stream and goes on behind it.
#include "toolbox/streams/VFileFolderStream.h"

#include "toolbox/streams/ArchiveDataChain.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

// This is both the size of the copy buffer and the most that goes between two progress calls, so a
// larger value also makes cancelling slower to take effect.
constexpr int32_t kCopyPiece = 65536;
constexpr char16_t kIgnoredName[] = u".DS_Store";

void SeparatorsToSlashes(std::u16string& path) {
  for (char16_t& c : path)
    if (c == kPathSeparator || c == u'\\') c = u'/';
}

// With "/" as the separator, "/a/b.txt" becomes "./b.txt". The folder part is lost, so files of
// equal names from different folders get equal entry names.
std::u16string RelativeName(const std::u16string& path) {
  const size_t last = path.rfind(kPathSeparator);
  if (last == std::u16string::npos) return path;
  return u"./" + path.substr(last + 1);
}

VText ConvertedPath(const VString& text) {
  VText path(text);
  ConvertStoredPath(path);
  return path;
}

}  // namespace

VFileFolderStream::VFileFolderStream() = default;

// The body runs before the members are destroyed, so each handle is let go before its VFile is
// deleted. A companion that is the file itself is held as null and is therefore handled once,
// through entry.file.
VFileFolderStream::~VFileFolderStream() {
  for (FileEntry& entry : fFileEntries) {
    if (entry.file && entry.file->IsOpen()) entry.file->DetachHandle();
    if (entry.companion && entry.companion->IsOpen()) entry.companion->DetachHandle();
  }
}

int16_t VFileFolderStream::SetArchiveFile(const VString& path) {
  const VText text = ConvertedPath(path);
  VText parent;
  GetParentPathText(text, parent);
  if (parent.GetLength() > 0) {
    // The folder object only tells whether the path could be made and is dropped at once. On
    // failure the archive file set earlier stays in place.
    std::unique_ptr<VFolder> made(CreateFolderPath(parent));
    if (!made) return kStreamNoMemory;
  }
  fArchive = std::make_unique<VFile>(text, 0, 0, kFileKeepsExtension);
  return 0;
}

int16_t VFileFolderStream::SetFileType(TbTypeCode type) {
  fFileType = type;
  return 0;
}

int16_t VFileFolderStream::SetCreator(TbTypeCode creator) {
  fCreator = creator;
  return 0;
}

// The value is not checked here. WriteData gives method 0 to a setting it does not name, and the
// catalog header then marks the data as compressed.
int16_t VFileFolderStream::SetCompression(int32_t setting) {
  fCompression = setting;
  return 0;
}

int16_t VFileFolderStream::SetRedundancy(int32_t blocksPerParity) {
  fRedundancy = blocksPerParity;
  return 0;
}

int16_t VFileFolderStream::SetInterlacing(int32_t step) {
  fInterlacing = step;
  return 0;
}

int16_t VFileFolderStream::SetSegmentSize(uint32_t bytes) {
  fSegmentSize = bytes;
  return 0;
}

int16_t VFileFolderStream::SetProgressCallback(ArchiveProgressProc proc) {
  fProgress = proc;
  return 0;
}

int16_t VFileFolderStream::SetSegmentNameCallback(SegmentNameProc proc) {
  fSegmentNameProc = proc;
  return 0;
}

void VFileFolderStream::SetBaseFolder(const VString& folder) { fBaseFolder = ConvertedPath(folder); }

int16_t VFileFolderStream::AddFile(VFile* file, VFile* companion, const VString& tag) {
  if (!file) {
    // The companion is deleted on this path too, so the caller has given both files away whatever
    // the result.
    delete companion;
    return kStreamNoData;
  }
  FileEntry entry;
  entry.file.reset(file);
  // Two unique_ptrs on one object would delete it twice, so a companion equal to the file is kept
  // as this flag, and Companion() then answers with the file.
  entry.companionIsFile = companion == file;
  if (!entry.companionIsFile) entry.companion.reset(companion);
  entry.tag.AssignString(tag);
  fFileEntries.push_back(std::move(entry));
  return 0;
}

// The full path is stored, since PathEntryName searches it for the base and root folders.
// Existence is tested here and again in WriteCatalog, as the file may go in between.
int16_t VFileFolderStream::AddPath(const VString& path) {
  VFile file(path, 0, 0, kFileKeepsExtension);
  if (!file.Exists()) return kStreamNoData;
  VText full;
  file.GetFullPath(full);
  return fPathEntries.AppendString(full, false) > 0 ? int16_t(0) : int16_t(kStreamNoMemory);
}

int16_t VFileFolderStream::AddFolder(const VString& folder) {
  std::unique_ptr<VArrayString> tree(VFolder::GetFileTree(true, folder));
  if (!tree) return kStreamNoMemory;
  if (tree->GetCount() == 0) return kStreamNoData;
  VText root = ConvertedPath(folder);
  // Characters count from 1, so GetUniChar(GetLength()) is the last one. The closing separator
  // keeps root "/a/b/" from matching "/a/bc/file", and PathEntryName relies on it to find where
  // the root's own name starts.
  if (root.GetLength() == 0 || root.GetUniChar(root.GetLength()) != kPathSeparator) root.AppendUniChar(kPathSeparator);
  if (fRootFolders.AppendString(root, false) < 0) return kStreamNoMemory;
  for (int32_t n = 1; n <= tree->GetCount(); ++n) {
    const VString& path = *tree->GetElementString(n);
    if (UnitsOf(path).find(kIgnoredName) != std::u16string::npos) continue;
    if (fPathEntries.AppendString(path, false) < 0) return kStreamNoMemory;
  }
  return 0;
}

void VFileFolderStream::MakeRelativeName(VString& path) { AssignUnits(path, RelativeName(UnitsOf(path))); }

// False leaves the path untouched and tells the caller to name the entry another way. With base
// "/data/", "/data/x/f" becomes "./x/f"; the replacement brings its own slash, so the base is
// expected to end in a separator.
bool VFileFolderStream::ReplaceBaseFolder(std::u16string& path) const {
  if (fBaseFolder.GetLength() == 0) return false;
  const std::u16string base = UnitsOf(fBaseFolder);
  const size_t at = path.find(base);
  if (at == std::u16string::npos) return false;
  path.replace(at, base.size(), u"./");
  return true;
}

void VFileFolderStream::FileEntryName(FileEntry& entry, VString& name) const {
  VText full;
  entry.file->GetFullPath(full);
  std::u16string path = UnitsOf(full);
  if (!ReplaceBaseFolder(path)) path = RelativeName(path);
  SeparatorsToSlashes(path);
  // The tag is added after the slashes are converted, so its own characters stay as given. File
  // "/x/a.db" with tag "T" and no base folder gives "./a.db::T::"; the reader cuts the name at the
  // first "::".
  if (entry.tag.GetLength() > 0) path += u"::" + UnitsOf(entry.tag) + u"::";
  AssignUnits(name, path);
}

// A path listed under a root folder is named from the root's own folder on: "./root/sub/file".
void VFileFolderStream::PathEntryName(const VString& text, VString& name) const {
  std::u16string path = UnitsOf(text);
  if (!ReplaceBaseFolder(path)) {
    bool rooted = false;
    // Roots are tried from the last added to the first, and the first one found in the path
    // decides.
    for (int32_t n = fRootFolders.GetCount(); n >= 1 && !rooted; --n) {
      const std::u16string root = UnitsOf(*fRootFolders.GetElementString(n));
      const size_t at = path.find(root);
      if (at == std::u16string::npos) continue;
      rooted = true;
      // Root "/a/root/" has its last separator at 7 and the one before at 2, so "/a/root/sub/file"
      // is cut from 3 on and becomes "./root/sub/file". A last of 0 is sorted out first because
      // last - 1 would wrap around.
      const size_t last = root.rfind(kPathSeparator);
      const size_t secondLast = last == 0 || last == std::u16string::npos ? std::u16string::npos
                                                                          : root.rfind(kPathSeparator, last - 1);
      if (secondLast != std::u16string::npos) path = u"./" + path.substr(at + secondLast + 1);
    }
    if (!rooted) path = RelativeName(path);
  }
  SeparatorsToSlashes(path);
  AssignUnits(name, path);
}

// Phase 0 is reported before writing, 1 after each piece copied and 2 at the end. A cancel is
// remembered in fCancelled and a later call does not clear it.
bool VFileFolderStream::Progress(int32_t phase) {
  bool cancel = ReportArchiveProgress(fProgress, phase, fBytesDone, fBytesInAll);
  if (cancel) fCancelled = true;
  return cancel;
}

void VFileFolderStream::KeepFileError(VFile& file) {
  // A copy is pushed because the file keeps its own stack, which goes away with the file.
  if (const VFileError* last = file.GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
}

int16_t VFileFolderStream::Write() {
  fBytesDone = fBytesInAll = 0;
  fCancelled = false;
  // Nothing has been created yet, so a cancel here returns at once, without the closing phase 2
  // call.
  if (Progress(0)) return kStreamRefused;
  int16_t error = kStreamNoData;
  if (fArchive) {
    fSegments = std::make_unique<VFileStreamCutter>(fArchive.get(), fSegmentSize);
    fSegments->SetCreator(fCreator);
    fSegments->SetFileType(fFileType);
    fSegments->SetNameCallback(fSegmentNameProc);
    {
      // The block ends the catalog stream's life before WriteData puts the data chain on the same
      // segment stream.
      VCompressStream catalog(fSegments.get(), 0);
      error = catalog.OpenWriting();
      if (error == 0) {
        error = WriteCatalog(catalog);
        // The stream is closed even when an entry failed, and the first error is the one kept.
        const int16_t closed = catalog.CloseWriting(true);
        if (error == 0) error = closed;
      }
    }
    if (error == 0) error = WriteData(*fSegments);
    // A refusal needs no record from the segment stream: it is either a cancel or an oversized
    // file, for which WriteEntry has already pushed its own.
    if (error != 0 && error != kStreamRefused) {
      if (const VFileError* last = fSegments->GetErrorStack().GetLast()) fErrorStack.PushCopy(*last);
    }
    fSegments->GetPathBase(fArchiveBaseName);
    fSegments.reset();
  }
  Progress(2);
  // A cancel outranks any other error, including one given during the phase 2 call just above.
  return fCancelled ? int16_t(kStreamRefused) : error;
}

int16_t VFileFolderStream::WriteCatalog(VStream& catalog) {
  // The count is taken before the second loop appends the path entries to fFileEntries. With 2
  // files and 3 paths the header says 5, and the first loop still covers only the 2.
  const size_t fileEntries = fFileEntries.size();
  ArchiveCatalog header;
  header.version = fVersion;
  // The sealed setting counts as compressed too, because its blocks have the compression stream's
  // form and the reader chooses its layer by this flag.
  header.compressed = fCompression != kArchiveNoCompression ? 1 : 0;
  header.redundancy = fRedundancy;
  header.interlacing = fInterlacing;
  header.entryCount = int32_t(fileEntries) + fPathEntries.GetCount();
  if (int16_t error = WriteArchiveCatalogHeader(catalog, header)) return error;
  VText name;
  for (size_t i = 0; i < fileEntries; ++i) {
    FileEntryName(fFileEntries[i], name);
    if (int16_t error = WriteEntry(catalog, fFileEntries[i], name, false)) return error;
  }
  for (int32_t n = 1; n <= fPathEntries.GetCount(); ++n) {
    const VString& path = *fPathEntries.GetElementString(n);
    FileEntry entry;
    entry.file = std::make_unique<VFile>(path, 0, 0, kFileKeepsExtension);
    if (!entry.file->Exists()) return kStreamNoData;
    PathEntryName(path, name);
    if (int16_t error = WriteEntry(catalog, entry, name, true)) return error;
    // The entry moves behind the files with its sizes filled in. WriteData walks this list in the
    // same order, which must match the catalog, since a part in the data carries only a marker and
    // no name.
    fFileEntries.push_back(std::move(entry));
  }
  return 0;
}

// ownResourcePart: a path entry, whose resource part is its own; a file entry's comes from its
// companion.
// Sizes are unsigned 32-bit in the catalog: a file of 2 to 4 GB is carried, a larger one refused.
int16_t VFileFolderStream::WriteEntry(VStream& catalog, FileEntry& entry, const VString& name, bool ownResourcePart) {
  const int64_t size = entry.file->GetFileSize64(0);
  if (size < 0) {
    KeepFileError(*entry.file);
    return kStreamNoData;
  }
  // The test comes before the narrowing below: 4294967295 bytes still pass, one more is refused.
  if (size > int64_t(UINT32_MAX)) {
    VText path, message;
    entry.file->GetFullPath(path);
    message.FromCString("the file is larger than an archive entry holds (4 GB)", kCharSetAnsi);
    fErrorStack.Push(new VFileError(path, message, 0, kStreamRefused));
    return kStreamRefused;
  }
  entry.dataSize = uint32_t(size);
  if (ownResourcePart) {
    const int32_t resource = entry.file->GetFileSize(1);
    entry.resourceSize = resource > 0 ? uint32_t(resource) : 0;
    // Setting the flag makes Companion() return the file itself, so WriteData reads the resource
    // part from it.
    entry.companionIsFile = entry.resourceSize != 0;
  } else {
    const int32_t resource = entry.Companion() ? entry.Companion()->GetFileSize(1) : 0;
    // A missing or unreadable resource part counts as 0, and then neither marker nor bytes are
    // written for it.
    entry.resourceSize = resource > 0 ? uint32_t(resource) : 0;
  }
  // The total is complete once the catalog is written, before the first data piece is reported.
  fBytesInAll += uint64_t(entry.dataSize) + entry.resourceSize;
  ArchiveCatalogEntry record;
  record.name.AssignString(name);
  record.creator = entry.file->GetCreator();
  record.fileType = entry.file->GetFileType();
  record.dataSize = entry.dataSize;
  record.resourceSize = entry.resourceSize;
  return WriteArchiveCatalogEntry(catalog, record);
}

int16_t VFileFolderStream::WriteData(VStream& segments) {
  const int32_t method = fCompression == kArchiveNoCompression         ? ArchiveDataChain::kNoCompression
                         : fCompression == kArchiveSealedNoCompression ? VCompressStream::kStoreOnly
                         : fCompression == kArchiveFastCompression     ? 1
                                                                       : 0;
  ArchiveDataChain chain(&segments, method, fRedundancy, fInterlacing);
  VStream& out = chain.Outer();
  int16_t error = out.OpenWriting();
  if (error != 0) return error;
  auto* buffer = reinterpret_cast<uint8_t*>(gDefaultMemoryMgr->NewPtr(kCopyPiece));
  // The error is noted rather than returned, so that the opened chain is still closed below.
  if (!buffer) error = kStreamNoMemory;
  for (FileEntry& entry : fFileEntries) {
    if (error != 0 || fCancelled) break;
    error = CopyFileData(*entry.file, 0, entry.dataSize, out, buffer);
    // A resourceSize other than 0 implies that Companion() is not null, as WriteEntry sets it only
    // from an existing one.
    if (error == 0 && entry.resourceSize != 0) error = CopyFileData(*entry.Companion(), 1, entry.resourceSize, out, buffer);
  }
  if (buffer) gDefaultMemoryMgr->DisposePtr(buffer);
  const int16_t closed = out.CloseWriting(true);
  return error != 0 ? error : closed;
}

// A file its owner holds open (the backup's structure file) is read from its start and given back
// at the position its owner left it, never closed; the owner may move that position meanwhile.
int16_t VFileFolderStream::CopyFileData(VFile& file, int8_t part, uint32_t size, VStream& stream, uint8_t* buffer) {
  const bool held = file.IsOpen();
  int32_t handBack = 0;
  if (held) {
    handBack = file.GetPos();
  } else if (!file.Exists()) {
    return kStreamNoData;
  } else if (int16_t error = file.OpenFile(kFileOpenRead, part)) {
    KeepFileError(file);
    return error;
  }
  // The marker goes out even for a part of size 0, because the reader expects one before each
  // entry's data.
  int16_t error = stream.PutLongChecked(kArchiveFileMarker);
  uint32_t copied = 0;
  while (error == 0 && copied < size) {
    if (held) {
      const int32_t found = file.GetPos();
      if (found != int32_t(copied)) {
        // On the first pass the difference is just the owner's position, already saved. Later it
        // means the owner moved: if 900 is found after 65536 bytes, 900 becomes the position to
        // hand back and reading resumes at 65536.
        if (copied != 0) handBack = found;
        file.SetPos(int32_t(copied));
      }
    }
    // A size of 100000 is read as 65536 and then 34464. The comparison is unsigned, so a remainder
    // above 2 GB is not cast.
    int32_t count = size - copied < uint32_t(kCopyPiece) ? int32_t(size - copied) : kCopyPiece;
    error = file.Read(buffer, &count);
    // End of data may come with some last bytes, which are still written. Only a count of 0 before
    // the catalogued size is reached fails, and that also keeps the loop from running forever.
    if (error == kStreamEndOfData) error = 0;
    if (error != 0) {
      KeepFileError(file);
      break;
    }
    if (count == 0) {
      error = kStreamFileShort;
      break;
    }
    error = stream.PutData(buffer, count);
    copied += uint32_t(count);
    fBytesDone += uint64_t(count);
    if (error == 0 && Progress(1)) error = kStreamRefused;
  }
  if (held) {
    // The position is restored while the file still has its handle.
    file.SetPos(handBack);
    file.DetachHandle();
  } else {
    file.CloseFile(false);
  }
  return error;
}
