// VFileFolderUnStream: the reader of a folder archive. ReadCatalog reads and checks the catalog
// and builds each entry's destination path; Restore reads the data part and writes each entry
// into the destination folder, or, without one, reads every byte to check the archive. An entry
// whose name would lead outside the destination folder, by its text or through a link the folder
// holds, is refused; an entry whose writing fails leaves nothing under its name.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/HostConfinedFolder.h"
#include "toolbox/streams/ArchiveCatalog.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VFileError.h"
#include "toolbox/streams/VFileStreamCutter.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

class VFile;

class VFileFolderUnStream : public VObject {
 public:
  VFileFolderUnStream();
  VFileFolderUnStream(const VFileFolderUnStream&) = delete;
  VFileFolderUnStream& operator=(const VFileFolderUnStream&) = delete;
  ~VFileFolderUnStream() override;

  // Creates the folder and its missing parents; 208 when that fails.
  int16_t SetDestinationFolder(const VString& folder);
  int16_t SetArchiveFile(VFile* file);  // not owned
  int16_t SetArchivePath(const VString& path);
  void SetProgressCallback(ArchiveProgressProc proc) { fProgress = proc; }
  void SetSegmentNameCallback(SegmentNameProc proc) { fSegmentNameProc = proc; }

  // 208 when the archive does not exist; 220 for a wrong magic or version and for a catalog that
  // cannot be read whole (damaged or short).
  int16_t ReadCatalog();
  // 0, 218 when cancelled, 220 for damage or a refused entry, or the first error.
  int16_t Restore();
  int16_t ReadAll();

  const VArrayLong& GetDataSizes() const { return fDataSizes; }
  const VArrayString& GetDestinationPaths() const { return fDestinationPaths; }
  const VArrayString& GetTaggedNames() const { return fTaggedNames; }
  const VArrayString& GetRawNames() const { return fRawNames; }
  const VFileErrorStack& GetErrorStack() const { return fErrorStack; }

 private:
  int16_t ReadEntries(VStream& catalog);
  void AddEntry(const ArchiveCatalogEntry& entry);
  int16_t ReadMarker(VStream& chain);
  int16_t SkipPart(VStream& chain, uint32_t size, uint8_t* buffer);
  int16_t RestorePart(VStream& chain, const std::string& relative, int32_t entry, uint32_t size, uint8_t* buffer);
  int16_t CopyPart(VStream& chain, int fd, uint32_t size, uint8_t* buffer, int* systemError);
  int16_t FileFailure(int32_t entry, int systemError, int16_t code);
  int16_t RestoreEntry(VStream& chain, int32_t entry, uint8_t* buffer);
  void Refuse(int32_t entry);
  bool Progress(int32_t phase);
  void KeepLastError(const VFileErrorStack& stack);

  int32_t fExpectedVersion = kArchiveVersion;
  VText fDestination;
  VFile* fArchive = nullptr;
  bool fOwnsArchive = false;
  VArrayLong fDataSizes{0};
  VArrayLong fCreators{0};
  VArrayLong fFileTypes{0};
  VArrayLong fResourceSizes{0};
  VArrayString fTaggedNames{0};
  VArrayString fRawNames{0};
  VArrayString fDestinationPaths{0};
  std::vector<bool> fRefused;  // per entry: its name leads outside the destination
  std::vector<std::string> fRelativePaths;  // per entry: where it goes under the destination, host form
  HostConfinedFolder fFolder;  // the destination while a restore writes into it
  std::unique_ptr<VFileStreamCutter> fSegments;
  int32_t fEntryCount = 0;
  uint8_t fCompressed = 0;
  int32_t fRedundancy = 0;
  int32_t fInterlacing = 0;
  ArchiveProgressProc fProgress = nullptr;
  uint64_t fBytesDone = 0;
  uint64_t fBytesInAll = 0;
  bool fCancelled = false;
  SegmentNameProc fSegmentNameProc = nullptr;
  VFileErrorStack fErrorStack;
};
