// HelpMenuRoutines: the folder's files are listed by name, in the order a catalog gives them; a file
// name is matched against the patterns with the system's name comparison, where "@" stands for any
// run of characters. Items are inserted as plain text and given their text afterwards, so that a file
// name holding the menu's metacharacters (";", "(") stays one item of that name.
#include "design/structure/HelpMenuRoutines.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kNoFolder = -43;
constexpr int16_t kMostExtension = 4;  // the dot and three characters
const unsigned char kWinHelpPattern[] = "\x05" "@.HLP";
const unsigned char kHtmlHelpPattern[] = "\x05" "@.HTM";
const unsigned char kPlaceholder[] = "\x01" "x";
const unsigned char kSeparator[] = "\x01" "-";

int16_t StandardFolderOfKind(int16_t, TbTypeCode, int16_t*, int32_t*) { return kNoFolder; }

struct CatalogItem {
  unsigned char name[256];
  uint8_t attributes;
};

// The folder's items by index from 1, as the catalog call answers them: by name.
std::vector<CatalogItem> CatalogOf(int16_t volume, int32_t folder) {
  std::vector<CatalogItem> items;
  // The path of a name inside the folder, less that name.
  TbFileSpec inside{};
  const TbOSErr made = TbMakeFileSpec(volume, folder, kPlaceholder, &inside);
  char path[1024];
  if ((made != 0 && made != kTbFnfErr) || TbFileSpecToPath(&inside, path, sizeof path) != 0) return items;
  const std::filesystem::path listed = std::filesystem::path(path).parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator at(listed, error), end; !error && at != end; at.increment(error)) {
    CatalogItem item{};
    ToPString(at->path().filename().string(), item.name);
    std::error_code kindError;
    item.attributes = at->is_directory(kindError) ? uint8_t(kFolderAttributeBit) : uint8_t(0);
    items.push_back(item);
  }
  std::sort(items.begin(), items.end(), [](const CatalogItem& a, const CatalogItem& b) {
    return std::lexicographical_compare(a.name + 1, a.name + 1 + a.name[0], b.name + 1, b.name + 1 + b.name[0]);
  });
  return items;
}

// The part of the name before its first dot (79 characters at most), the characters a file name
// cannot hold made "_", then that dot and at most three characters after it.
void MakeFileName(const unsigned char* name, unsigned char* out) {
  constexpr int kMostStem = 79, kMostAfterDot = 3;
  const unsigned char* end = name + 1 + name[0];
  const unsigned char* dot = std::find(name + 1, end, '.');
  std::string made;
  for (const unsigned char* c = name + 1; c < dot && int(made.size()) < kMostStem; ++c)
    made += std::strchr(" */:?\\", *c) && *c ? '_' : char(*c);
  if (dot < end) made.append(reinterpret_cast<const char*>(dot), size_t(std::min<ptrdiff_t>(end - dot, kMostAfterDot + 1)));
  ToPString(made, out);
}

// The open database's name made a file name, its extension cut.
void DatabaseBaseName(unsigned char* base) {
  unsigned char name[256] = {0};
  Installed<HelpMenuServices>().currentDatabaseName(name);
  MakeFileName(name, base);
  CutFileExtension(base);
}

// Whether a lower kind found the same folder.
bool FolderSeenBefore(int16_t kind, int16_t volume, int32_t folder) {
  for (int16_t lower = 0; lower < kind; ++lower) {
    int16_t v = 0;
    int32_t f = 0;
    if (Installed<HelpMenuServices>().findFolderOfKind(lower, kHelpFolderFileType, &v, &f) == 0 && v == volume &&
        f == folder)
      return true;
  }
  return false;
}

void Append(unsigned char* text, const unsigned char* more) {
  const int32_t room = 255 - text[0];
  const int32_t length = std::min<int32_t>(more[0], room);
  std::memcpy(text + 1 + text[0], more + 1, size_t(length));
  text[0] = uint8_t(text[0] + length);
}

// The menu text of an entry; false for an entry that gives no item.
bool EntryText(const HelpMenuEntry& entry, unsigned char* text) {
  text[0] = 0;
  switch (entry.kind) {
    case kHelpEntryProgram: GetIndexedString(text, kHelpMenuTexts, kHelpProgramItemText); return true;
    case kHelpEntryDatabase: {
      unsigned char name[256] = {0};
      Installed<HelpMenuServices>().currentDatabaseName(name);
      GetIndexedString(text, kHelpMenuTexts, kHelpFileItemText);
      Append(text, name);
      text[0] = uint8_t(std::min<int>(text[0], kLongestHelpItemText));
      CutFileExtension(text);
      return true;
    }
    case kHelpEntryListed:
    case kHelpEntryComponent:
      GetIndexedString(text, kHelpMenuTexts, kHelpFileItemText);
      Append(text, entry.name);
      text[0] = uint8_t(std::min<int>(text[0], kLongestHelpItemText));
      return true;
    default: return false;
  }
}

// The item at the position (from 0) of the help menu; its command identifier is its number there.
void InsertHelpMenuItem(TbMenuHandle menu, const unsigned char* text, int16_t position, bool separator) {
  TbInsertMenuItem(menu, separator ? kSeparator : kPlaceholder, position);
  if (!separator) TbSetMenuItemText(menu, int16_t(position + 1), text);
}

}  // namespace

template <>
const HelpMenuServices ServiceHook<HelpMenuServices>::kStandard = {
    .currentDatabaseName = [](unsigned char* name) { name[0] = 0; },
    .findFolderOfKind = StandardFolderOfKind,
    .helpMenuTable = []() -> HelpMenuTable* { return nullptr; },
    .helpMenu = []() -> TbMenuHandle { return nullptr; },
    .showErrorHelp = [](int32_t) { return false; },
};

bool ShowErrorHelp(int32_t command) {
  bool (*show)(int32_t) = Installed<HelpMenuServices>().showErrorHelp;
  return command > 0 && show && show(command);
}

void CutFileExtension(unsigned char* name) {
  const int16_t length = name[0];
  for (int16_t back = 1; back <= std::min<int16_t>(kMostExtension, length); ++back) {
    if (name[length - back + 1] == '.') {
      name[0] = uint8_t(length - back);
      return;
    }
  }
}

int16_t ListHelpFiles(HelpMenuEntry* entries, int16_t folderKind, bool skipFoldersSeen) {
  if (folderKind < 0 || folderKind >= kHelpFolderKinds) return 0;
  unsigned char base[256];
  DatabaseBaseName(base);
  int16_t volume = 0;
  int32_t folder = 0;
  if (Installed<HelpMenuServices>().findFolderOfKind(folderKind, kHelpFolderFileType, &volume, &folder) != 0) return 0;
  if (skipFoldersSeen && FolderSeenBefore(folderKind, volume, folder)) return 0;
  int16_t count = 0;
  for (const CatalogItem& item : CatalogOf(volume, folder)) {
    if (item.attributes & kFolderAttributeBit) continue;
    int32_t type = 0;
    if (CompareNames(item.name, kWinHelpPattern) == 0) type = kHelpTypeWinHelp;
    else if (CompareNames(item.name, kHtmlHelpPattern) == 0) type = kHelpTypeHtml;
    else continue;
    unsigned char name[256];
    std::memcpy(name, item.name, size_t(item.name[0]) + 1);
    CutFileExtension(name);
    if (CompareNames(name, base) == 0) continue;
    if (entries) {
      HelpMenuEntry& entry = entries[count];
      entry = HelpMenuEntry{};
      entry.kind = kHelpEntryListed;
      entry.helpType = type;
      entry.folderCode = kFirstListedFolderCode + folderKind;
      entry.name[0] = uint8_t(std::min<int>(name[0], 31));
      std::memcpy(entry.name + 1, name + 1, entry.name[0]);
    }
    if (count == INT16_MAX) break;
    ++count;
  }
  return count;
}

void FillHelpMenu() {
  const HelpMenuServices& shell = Installed<HelpMenuServices>();
  HelpMenuTable* table = shell.helpMenuTable();
  TbMenuHandle menu = shell.helpMenu();
  if (!table || table->count <= 0 || !menu) return;
  int16_t position = table->firstAdded;
  const size_t count = std::min(size_t(table->count), table->entries.size());
  for (size_t n = 0; n < count; ++n) {
    const HelpMenuEntry& entry = table->entries[n];
    unsigned char text[256];
    if (entry.kind == kHelpEntrySeparator) InsertHelpMenuItem(menu, nullptr, position, true);
    else if (EntryText(entry, text)) InsertHelpMenuItem(menu, text, position, false);
    else continue;
    ++position;
  }
}

void EndHelp() {}
