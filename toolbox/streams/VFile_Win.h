// VFile_Win and VFolder_Win: the system side of files and folders, in the Linux form of the Windows
// file calls (platform/host). VFile_Win holds the open descriptor and turns each system failure into
// a file error code with the system's message on the file's error stack. A file's Macintosh type
// and creator are kept in the "AFP_AfpInfo" record, which the porting layer writes (TbAfpInfo); a
// file system without extended attributes takes the file without the record, as Windows took it on
// volumes without named streams.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/DateRec.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"

class VArrayLong;
class VFile;
class VFileErrorStack;
class VFolder;
class VPath;
class VString;

constexpr int32_t kEmptyResourceFileSize = 288;

// The Macintosh type that a new file of the type and creator records beside them: both given and
// the file-type table holding a Macintosh type for the type; 0 when it records nothing.
TbTypeCode RecordedMacType(TbTypeCode type, TbTypeCode creator);

class VFile_Win : public VObject {
 public:
  VFile_Win(VFile& owner, VFileErrorStack& errors) : fOwner(owner), fErrors(errors) {}
  VFile_Win(const VFile_Win&) = delete;
  VFile_Win& operator=(const VFile_Win&) = delete;
  ~VFile_Win() override;

  int16_t OpenHandle(int16_t mode);
  int16_t CreateHandle();
  int16_t Close();
  int16_t Flush();
  int16_t ReadBytes(void* buffer, int32_t* count);
  int16_t WriteBytes(const void* data, int32_t count);
  int16_t SetPos(int32_t position, bool fromStart);
  int32_t GetPos() const;
  int16_t SetEndOfFile(int32_t size);
  int16_t Delete();
  int16_t Rename(const VString& newName, VString* pathText);
  int32_t GetSize(int8_t fork);    // -1 for a size beyond 32 bits, never a size cut short
  int64_t GetSize64(int8_t fork);  // the whole size, -1 when the system cannot tell it
  int64_t GetCreationTime(DateRec* date, int32_t* time);
  int64_t GetModificationTime(DateRec* date, int32_t* time);
  int16_t GetDiskSpace(int64_t* freeBytes, int64_t* totalBytes);
  VPath* ResolveShortcut();
  // A link at linkFile to the target: Windows saved a shell link, the Linux form is a symbolic
  // link, made beside it and moved over whatever the link file was. True when it was made.
  static bool CreateShortcut(const VString& linkFile, const VString& targetPath);
  int16_t CreateResourceFile(bool keepOpen);
  // The file error code of an errno value (0, 203 disk full, 208 no file, as behind a link that
  // leads nowhere, -1 otherwise); any failure is pushed on the owner's error stack with the path and
  // the system's message.
  int16_t ReportError(int error);

  bool HoldsHandle() const { return fHandle >= 0; }
  int GetHandle() const { return fHandle; }
  void TakeHandle(int handle) { fHandle = handle; }
  void ForgetHandle() { fHandle = -1; }

  // Writes the type and creator into the file's information record; written tells whether a
  // record now holds them. 0, or -1 on failure.
  int16_t WriteAfpInfo(TbTypeCode type, TbTypeCode creator, bool* written);

 private:
  int64_t FileTime(bool creation, DateRec* date, int32_t* time);

  VFile& fOwner;
  VFileErrorStack& fErrors;
  int fHandle = -1;
};

// Kinds of ListItems.
enum : int16_t {
  kListFilesOnly = 1,
  kListFoldersOnly = 2,
};

class VFolder_Win : public VObject {
 public:
  explicit VFolder_Win(VFolder& owner) : fOwner(owner) {}
  VFolder_Win(const VFolder_Win&) = delete;
  VFolder_Win& operator=(const VFolder_Win&) = delete;

  virtual int16_t SetSpecialFolder(int32_t kind);
  virtual int16_t SetUpFromParent() { return 0; }
  virtual int16_t SetUpFromText() { return 0; }
  virtual int16_t SetUpFromFolder() { return 0; }

  void GetAbsolutePath(VString& path);
  int16_t CreateFolder();
  int16_t Remove();
  // The folder's items as new VFile and VFolder objects appended to items; with types, only files
  // whose extension's type is among them. 0, or -1 when the folder cannot be listed.
  int16_t ListItems(const VArrayLong* types, int16_t kind, VArrayListPtrOf<VPath*>& items);
  int16_t Rename(const VString& newName, VString* pathText);
  void GetName(VString& name) const;  // the last component, the trailing separator ignored
  VFolder* GetParent() const;         // null when no text comes before it

 private:
  VFolder& fOwner;
};

VFolder* NewCurrentFolder();
int16_t SetCurrentFolder(const VString& path);
