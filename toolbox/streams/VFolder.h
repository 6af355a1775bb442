// VFolder: a folder: its path text (always ending with the separator), its creation, deletion,
// renaming and listing, and the process's current folder. A folder has no type or creator.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/streams/VPath.h"

class VArrayLong;
class VArrayString;

// Kinds of the special-folder constructor.
enum class SpecialFolder : int32_t {
  kDocuments = 0,
  kCommonStartup = 1,
  kApplicationData = 2,  // and any other kind
};

class VFolder : public VPath {
 public:
  VFolder();  // an empty path
  VFolder(const VFolder& other);
  explicit VFolder(const VString& text);
  explicit VFolder(const unsigned char* macName);
  VFolder(const char* text, int32_t charSet);
  VFolder(const void* chars, int32_t count, int32_t charSet);
  VFolder(const VFolder& parent, const VString& name);
  explicit VFolder(const TbFileSpec& spec);
  explicit VFolder(SpecialFolder kind);
  VFolder& operator=(const VFolder&) = delete;
  ~VFolder() override;

  void GetName(VString& name) const override;
  void GetFullPath(VString& path) override;  // the absolute path as the system resolves it
  VFolder* GetParentFolder() const override;
  bool IsFolder() const override { return true; }

  void SetPathText(const VString& text);
  void EnsureTrailingSeparator();  // an empty text stays empty

  int16_t Create(bool overwrite);
  // A new folder of exactly this name, `option` its access bits: 0, kFileExistsOrBusy when something
  // has the name already, else kFileCannotCreateFolder (no folder to make it in, no right to).
  int16_t MakeFolder(int32_t option);
  int16_t Delete();
  int16_t DeleteContents(bool recursive);  // a symbolic link is removed, never followed
  int16_t DeleteTree(bool keep);
  bool IsEmpty();
  int16_t Rename(const VString& newName);
  // Names of the items (files without extension, folders ending with the separator); null when
  // there are none or the folder does not exist. kind 1 files, 2 folders, anything else both.
  VArrayString* GetFileNames(const VArrayLong* types, int16_t kind);
  // The full paths of the files in the folder start names, hidden ones and shortcut targets
  // included; when recursive, each sub-folder's own tree is appended from its last path to its
  // first. A new array, empty when nothing is found; null when memory is short. A folder that a
  // link leads back into is not entered again.
  static VArrayString* GetFileTree(bool recursive, const VString& start);
  int16_t MakeCurrent();
  int16_t MakeCurrentSavingPrevious();
  int16_t RestorePrevious();
  void SetToCurrentDirectory();
  int16_t GetFolderIds(int32_t* dirID, int16_t* vRefNum);

  VFolder_Win& GetSystemSide() { return fWin; }

 private:
  VFolder* fSavedDirectory = nullptr;
  VFolder_Win fWin{*this};
};

// A new folder of the parent and the name; null when memory is short.
VFolder* NewVFolderFromText(const VFolder& parent, const VString& name);
// Creates each missing folder from the root down; the last folder, or null when an element is a
// file or cannot be created.
VFolder* CreateFolderPath(const VString& text);
