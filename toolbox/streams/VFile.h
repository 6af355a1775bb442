// VFile: a file: its path, its Macintosh-style type and creator (which classify documents), an
// optional companion finished when the file closes, the stream that writes it, and its opening,
// reading, writing and closing. Every operation answers a file error code (0 done) and leaves the
// details of system failures on the file's error stack.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VFileError.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/streams/VPath.h"

class VFileStream;
class VFolder;

// Option 1 keeps the extension as text even though the type is known (the open dialog's files).
constexpr int32_t kFileKeepsExtension = 1;

// What a file finishes when it closes after writing; false means the finishing failed.
class VFileCompanion : public VObject {
 public:
  virtual bool FinishFile(VFile& file) = 0;
};

class VFile : public VPath {
 public:
  // A copy takes the source's state, except that it holds no open handle: a copy of an open file
  // is a closed one.
  VFile(const VFile& other);
  VFile(const VString& text, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile(const unsigned char* macName, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile(const char* text, int32_t charSet, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile(const void* chars, int32_t count, int32_t charSet, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile(const VFolder& parent, const VString& name, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile(const TbFileSpec& spec, TbTypeCode type, TbTypeCode creator, int32_t option);
  VFile& operator=(const VFile&) = delete;
  ~VFile() override;

  void GetFullPath(VString& path) override;
  VFolder* GetParentFolder() const override;
  bool IsFolder() const override { return false; }
  bool KeepsExtensionText() const override;

  virtual int16_t ReadAt(void* buffer, int32_t* count, int32_t position);
  virtual int16_t Read(void* buffer, int32_t* count);  // 200 with the shorter count at the end
  virtual int16_t Write(const void* data, int32_t count);
  virtual int16_t WriteAt(const void* data, int32_t count, int32_t position);

  int16_t OpenFile(int16_t mode, int8_t fork);
  int16_t CloseFile(bool reportIfClosed);
  int16_t CreateFile(bool overwrite);  // leaves the file open for reading and writing
  // A new file holding an empty resource file; with overwrite an existing file is deleted first.
  int16_t CreateResourceFile(bool keepOpen, bool overwrite);
  int16_t DeleteFile();
  int16_t Rename(const VString& newName);
  int32_t GetFileSize(int8_t fork);    // -1 for a size beyond 32 bits
  int64_t GetFileSize64(int8_t fork);  // the whole size
  int32_t GetPos() const;
  int16_t SetPos(int32_t position);
  int16_t MovePos(int32_t offset);
  int16_t SetEndOfFile(int32_t size);
  int16_t Flush();
  int16_t AttachOpenFile(int16_t refNum);  // takes the descriptor of a file the porting layer has open
  int16_t DetachHandle();
  int16_t AttachStream(VFileStream* stream);  // null detaches
  VFileStream* GetAttachedStream() const { return fStream; }

  // A shortcut is a symbolic link named with the extension LNK (or of a type whose extension it is).
  bool IsShortcut();
  VPath* ResolveShortcut();  // a new VFile or VFolder of the link's end, or null
  int16_t CreateShortcut(VPath& target);
  int64_t GetCreationDate(DateRec* date, int32_t* time);      // local time; either output may be null
  int64_t GetModificationDate(DateRec* date, int32_t* time);
  TbOSErr GetFileSpec(TbFileSpec* spec) const;
  TbHandle MakePathHandle() const;
  int16_t CopyFrom(VPath& source, bool overwrite);
  void SetCompanion(VFileCompanion* companion, bool owned);

  TbTypeCode GetFileType() const { return fType; }
  TbTypeCode GetCreator() const { return fCreator; }
  // What the next CreateFile records; a file made before keeps its record.
  void SetFileType(TbTypeCode type) { fType = type; }
  void SetCreator(TbTypeCode creator) { fCreator = creator; }
  int32_t GetOption() const { return fOption; }
  VFileErrorStack& GetErrorStack() { return fErrors; }
  VFile_Win& GetSystemSide() { return fWin; }

 protected:
  TbTypeCode GetTypeExtension() const override;

 private:
  friend class VFile_Win;
  void Setup(const VString& text, TbTypeCode type, TbTypeCode creator, int32_t option);
  void DropCompanion();
  // Before a create: refuses an open file, and a file of exactly the name unless it may be replaced
  // (then deletes it). 0 when the create may go on.
  int16_t MakeRoomForCreate(bool overwrite);

  TbTypeCode fType = 0;
  TbTypeCode fCreator = 0;
  VFileCompanion* fCompanion = nullptr;
  VFileStream* fStream = nullptr;  // not owned
  bool fOwnsCompanion = false;
  int32_t fOption = 0;
  VFileErrorStack fErrors;
  VFile_Win fWin{*this, fErrors};
};
