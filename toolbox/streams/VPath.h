// VPath: the toolbox's model of an item of the file system, the base of VFile and VFolder. It keeps
// the path text in UTF-16 with the host's one separator (Windows-form texts are converted as they
// come in), a state that says what the file system answered the last time it was asked, and, for
// files, the extension apart from the rest of the text when the file's type does not give it.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/DateRec.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

class VFile;
class VFolder;

// Which date VPath::GetDate reads.
enum : int16_t {
  kPathDateModified = 1,
  kPathDateCreated = 2,
  kPathDateAccessed = 3,
};

class VPath : public VObject {
 public:
  VPath(const VPath&) = delete;
  VPath& operator=(const VPath&) = delete;
  ~VPath() override;

  // Asks the file system when the state is not known; a relative path that names an item of the
  // current folder becomes that item's full path. True when the item exists as described.
  virtual bool Exists();
  virtual bool IsOtherKind();  // it exists, but a folder where a file is described or the reverse
  // Whether an item has exactly the path's name (a link too, wherever it leads): what creating,
  // replacing and deleting act on; an item whose name differs only by case is another one.
  bool ExistsByExactName() const;
  virtual void GetName(VString& name) const;
  virtual void GetFullPath(VString& path) = 0;
  virtual VFolder* GetParentFolder() const { return nullptr; }
  virtual bool IsFolder() const = 0;
  virtual bool KeepsExtensionText() const { return false; }
  // Gives the item's owner reading and writing (and searching, for a folder); nobody else gains a
  // right. 0, or -1 when the system refuses.
  virtual int16_t GrantAllAccess();
  virtual bool IsWritableByUser();

  int32_t GetState() const { return fState; }
  bool IsOpen() const { return fState >= kPathOpenRead; }
  bool IsOpenForWriting() const { return fState >= kPathOpenWrite; }
  const VText& GetPathString() const { return fPathText; }
  // The path text with, for a file, "." and its extension text, or else the extension of its type.
  void GetPathText(VString& text) const;
  void GetExtensionText(VString& text) const;  // "." and the extension alone, or empty
  void GetFullName(VString& name) const;       // the name, "." and the extension text
  // GetPathText cut to the buffer, zero-terminated; the type's extension only when it fits.
  void GetPathInBuffer(char* buffer, int32_t size, int32_t charSet) const;
  void GetPathInUniBuffer(char16_t* buffer, int32_t size) const;
  std::string GetNativePath() const;  // GetPathText in the host's form
  void SplitExtension();

  // The date and time of day (seconds) of the last write, the creation or the last access, in
  // universal time. 0, or the file error.
  int16_t GetDate(int16_t which, DateRec* date, int32_t* time) const;
  // Opens the desktop's file manager on the item's folder; for a folder with descend, on its
  // first item, and then true.
  bool ShowInShell(bool descend);
  // Opens the desktop's file manager on the folder that holds the item; false when it is not there.
  bool RevealInShell();
  int16_t CopyTo(VFile& destination, bool overwrite, bool resourceFork);
  int16_t CopyToPath(const VString& text, bool overwrite, bool resourceFork);

 protected:
  VPath() = default;
  // The path text from text (converted from the Windows form when it has it).
  void TakePathText(const VString& text);
  // The extension of the file's type from the file-type table; 0 for folders.
  virtual TbTypeCode GetTypeExtension() const { return 0; }
  bool LooksUp(const std::string& native);

  int32_t fState = kPathNotAsked;
  VText fPathText;
  VText* fExtensionText = nullptr;  // owned; null when the type gives the extension
};
