/*
 * Keeps the list of opened databases by copying its records out of a loaded XML tree, changing
 * that copy and writing it back into the tree. OpenFavouritesFile finds the file and hands over a
 * loaded object that the caller deletes; changes reach the disk when the caller then calls Save,
 * as RecordRecentDatabase does. A record is identified by its path, and shows path and mark as
 * fields 1 and 2.
 */
#include "server/shell/FavouritesFile.h"

#include <sys/stat.h>

#include <string>

#include "app/shell/ApplicationFolders.h"
#include "language/core/FileNames.h"
#include "platform/porting/TbResources.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/ServerShellCodes.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kElementName[] = "Database";
constexpr char kNameField[] = "DatabaseName";
constexpr char kMarkField[] = "Favoris";
constexpr int32_t kMarkDigits = 15;
constexpr char kFavouritesExtension[] = "XML";

VText Text(const char* text) {
  VText t;
  t.FromCString(text, 0);
  return t;
}

// A null item matches nothing. The cast relies on the list coming from ReadRecentItems, whose
// prototype is a VXmlFavorisDatabases.
bool SamePath(const VXmlComplexNode* item, const VString& path) {
  return item && static_cast<const VXmlFavorisDatabases*>(item)->GetPath().CompareString(path, 0) == 0;
}

}  // namespace

VXmlFavorisDatabases::VXmlFavorisDatabases() : VXmlComplexNode(kElementName, 2) {}

VXmlFavorisDatabases::VXmlFavorisDatabases(const VString& path, int32_t mark)
    : VXmlComplexNode(kElementName, 2), fPath(path), fMark(mark) {}

VXmlComplexNode* VXmlFavorisDatabases::NewInstance() const { return new VXmlFavorisDatabases; }

bool VXmlFavorisDatabases::GetFieldName(int16_t field, VString& name) const {
  if (field < 1 || field > 2) return false;
  name.FromCString(field == 1 ? kNameField : kMarkField, 0);
  return true;
}

// The value is emptied first, so an unknown field answers false with an empty string, not the
// caller's old text.
bool VXmlFavorisDatabases::GetFieldValue(int16_t field, VString& value) const {
  value.Empty();
  if (field == 1) {
    value.AssignString(fPath);
    return true;
  }
  if (field == 2) {
    value.FromCString(std::to_string(fMark).c_str(), 0);
    return true;
  }
  return false;
}

void VXmlFavorisDatabases::SetFieldValue(int16_t field, const VString& value) {
  if (field == 1) {
    fPath.AssignString(value);
  } else if (field == 2) {
    VText digits(value);
    // A mark text of more than 15 characters is cut to its first 15 before conversion.
    if (digits.GetLength() > kMarkDigits) digits.SetLength(kMarkDigits);
    fMark = digits.GetLong();
  }
}

VXmlQ9PrefsFile::VXmlQ9PrefsFile(VFile* file) : VXmlPrefsFile(file, kFavouritesNamespace) {}

// Deleting the favourites also deletes the VFile, so the code that made it must not do so again.
VXmlQ9PrefsFile::~VXmlQ9PrefsFile() { delete GetFile(); }

bool VXmlQ9PrefsFile::Load() {
  if (!VXmlPrefsFile::Load()) return false;
  if (RootIsNamed("OpenDatabasePreferences")) return true;
  Clear();
  return false;
}

void VXmlQ9PrefsFile::ReadRecentItems(VXmlComplexList& list) const {
  ReadComplexList(Text(kRecentItemsPath), Text(kElementName), VXmlFavorisDatabases(), list);
}

void VXmlQ9PrefsFile::AddRecentItem(const VString& path, int32_t mark) {
  VXmlComplexList list;
  ReadRecentItems(list);
  for (int32_t n = 1; n <= list.GetCount(); ++n) {
    if (!SamePath(list.GetNth(n), path)) continue;
    // An item already at the top leaves the tree untouched. With a, b, c and path c, n is 3 and
    // the list becomes c, a, b; the item keeps its own mark and the one passed in is ignored.
    if (n > 1) {
      VXmlComplexNode* item = list.GetNth(n);
      // The item has to outlive its removal, as the same pointer goes back in at the top.
      list.DeleteNth(n, true);
      list.InsertFirst(item);
      WriteComplexList(Text(kRecentItemsPath), list);
    }
    return;
  }
  list.InsertFirst(new VXmlFavorisDatabases(path, mark));
  // One insertion needs at most one removal: a list of 50 grows to 51 and its last item goes.
  if (list.GetCount() > kRecentItemsLimit) list.DeleteNth(kRecentItemsLimit + 1, false);
  WriteComplexList(Text(kRecentItemsPath), list);
}

void VXmlQ9PrefsFile::RemoveRecentItem(const VString& path) {
  VXmlComplexList list;
  ReadRecentItems(list);
  for (int32_t n = 1; n <= list.GetCount(); ++n) {
    if (!SamePath(list.GetNth(n), path)) continue;
    list.DeleteNth(n, false);
    Clear();
    WriteComplexList(Text(kRecentItemsPath), list);
    return;
  }
}

void VXmlQ9PrefsFile::ReplaceRecentItems(const std::vector<std::string>& paths) {
  VXmlComplexList old;
  ReadRecentItems(old);
  VXmlComplexList list;
  for (const std::string& text : paths) {
    VText path;
    path.FromCString(text.c_str(), kCharSetUtf8);
    // A path the old list lacks keeps this 0; if the old list holds it twice, the later item's
    // mark wins.
    int32_t mark = 0;
    for (int32_t n = 1; n <= old.GetCount(); ++n)
      if (SamePath(old.GetNth(n), path)) mark = static_cast<const VXmlFavorisDatabases*>(old.GetNth(n))->GetMark();
    list.InsertLast(new VXmlFavorisDatabases(path, mark));
  }
  // The old marks must be read before this, as they come from the tree being cleared.
  Clear();
  WriteComplexList(Text(kRecentItemsPath), list);
}

VXmlQ9PrefsFile* OpenFavouritesFile() {
  VPath* folder = GetApplicationFolder(kApplicationDataFolder, 1);
  auto* dataFolder = dynamic_cast<VFolder*>(folder);
  if (!dataFolder) {
    delete folder;
    return nullptr;
  }
  unsigned char name[256];
  TbGetIndString(name, kApplicationNamesList, kMessageFavouritesName);
  ReplaceFileExtension(name, kFavouritesExtension);
  VText fileName;
  fileName.FromMacPString(name);
  auto* file = new VFile(*dataFolder, fileName, 0, 0, 0);
  delete folder;
  // The last item removed leaves an empty file, which holds no document: it is no list at all, and
  // would otherwise keep every later opening from being recorded.
  const std::string path = file->GetNativePath();
  struct stat info {};
  if (!path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) file->DeleteFile();
  auto* favourites = new VXmlQ9PrefsFile(file);
  if (!favourites->Load()) {
    delete favourites;
    return nullptr;
  }
  return favourites;
}

void RecordRecentDatabase(const TbFileSpec& structure) {
  VXmlQ9PrefsFile* favourites = OpenFavouritesFile();
  if (!favourites) return;
  VText path;
  path.FromCString(NativePathOf(structure).c_str(), kCharSetUtf8);
  favourites->AddRecentItem(path, 0);
  favourites->Save();
  delete favourites;
}
