// VFileFolderStream: the writer of a folder archive. It is given files (with an optional
// companion whose resource part goes along, and a tag), paths and whole folders, then writes the
// catalog through a compression stream and the files' contents through the chain of layers the
// settings choose, all over one segmented stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/streams/ArchiveCatalog.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VFileError.h"
#include "toolbox/streams/VFileStreamCutter.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

class VFile;

// Compression settings of the data part.
enum : int32_t {
  kArchiveNoCompression = 0,
  kArchiveFastCompression = 1,     // method 1
  kArchiveCompactCompression = 2,  // method 0
  // Not compressed, but every block of the data part sealed with its digest as a stored block of
  // the compression stream, so that a reader finds a changed byte; read by any reader of the form.
  kArchiveSealedNoCompression = 3,
};

class VFileFolderStream : public VObject {
 public:
  VFileFolderStream();
  VFileFolderStream(const VFileFolderStream&) = delete;
  VFileFolderStream& operator=(const VFileFolderStream&) = delete;
  // Lets go of the handles of files still open without closing them; deletes the files.
  ~VFileFolderStream() override;

  // Creates the missing folders of the path's folder; 100 when that fails.
  int16_t SetArchiveFile(const VString& path);
  int16_t SetFileType(TbTypeCode type);
  int16_t SetCreator(TbTypeCode creator);
  int16_t SetCompression(int32_t setting);
  int16_t SetRedundancy(int32_t blocksPerParity);
  int16_t SetInterlacing(int32_t step);
  int16_t SetSegmentSize(uint32_t bytes);
  int16_t SetProgressCallback(ArchiveProgressProc proc);
  int16_t SetSegmentNameCallback(SegmentNameProc proc);
  // Its first occurrence in a path becomes "./" in the entry's name; empty clears it.
  void SetBaseFolder(const VString& folder);

  // Takes both files over (a companion may be the file itself); 208 without a file.
  int16_t AddFile(VFile* file, VFile* companion, const VString& tag);
  int16_t AddPath(const VString& path);
  // Every file of the folder's tree but ".DS_Store" files; 208 when it holds none.
  int16_t AddFolder(const VString& folder);

  // 0, 218 when cancelled through the progress call-back, or the first error.
  int16_t Write();
  void GetArchiveBaseName(VString& name) const { name.AssignString(fArchiveBaseName); }
  const VFileErrorStack& GetErrorStack() const { return fErrorStack; }

  // "./" and the path's last component; a path without separator stays as it is.
  static void MakeRelativeName(VString& path);
  // Writes the marker 'File' and size bytes of the file's part to the stream.
  int16_t CopyFileData(VFile& file, int8_t part, uint32_t size, VStream& stream, uint8_t* buffer);

 private:
  struct FileEntry {
    std::unique_ptr<VFile> file;
    std::unique_ptr<VFile> companion;  // null when there is none or it is the file itself
    bool companionIsFile = false;
    VText tag;
    uint32_t dataSize = 0;
    uint32_t resourceSize = 0;
    VFile* Companion() const { return companionIsFile ? file.get() : companion.get(); }
  };

  void FileEntryName(FileEntry& entry, VString& name) const;
  void PathEntryName(const VString& path, VString& name) const;
  bool ReplaceBaseFolder(std::u16string& path) const;
  int16_t WriteCatalog(VStream& catalog);
  int16_t WriteEntry(VStream& catalog, FileEntry& entry, const VString& name, bool ownResourcePart);
  int16_t WriteData(VStream& segments);
  bool Progress(int32_t phase);  // true when the call-back asked to cancel
  void KeepFileError(VFile& file);

  TbTypeCode fCreator = 0;
  TbTypeCode fFileType = 0;
  int32_t fVersion = kArchiveVersion;
  int32_t fCompression = kArchiveCompactCompression;
  int32_t fRedundancy = 0;
  int32_t fInterlacing = 0;
  uint32_t fSegmentSize = 0;
  std::unique_ptr<VFile> fArchive;
  VText fBaseFolder;
  VArrayString fPathEntries{0};
  VArrayString fRootFolders{0};
  std::vector<FileEntry> fFileEntries;
  ArchiveProgressProc fProgress = nullptr;
  uint64_t fBytesDone = 0;
  uint64_t fBytesInAll = 0;
  bool fCancelled = false;
  VText fArchiveBaseName;
  VFileErrorStack fErrorStack;
  SegmentNameProc fSegmentNameProc = nullptr;
  std::unique_ptr<VFileStreamCutter> fSegments;
};
