/*
 * Keeps one spelling library and what is open in it in the text state, which all functions here
 * share. IsSpellingAvailable is the way in: its first call runs LoadSpellLibrary, which binds the
 * entries, then opens the context, the main dictionaries and the user dictionary, each step
 * needing the one before. Closing goes the other way round. A null context or a user dictionary of
 * 0 means that there is none, and the functions test for these before calling the library.
 */
#include "toolbox/text/SpellingBinding.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/host/HostLibraries.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/text/TextState.h"

namespace {

constexpr uint32_t kCallerCode = 0x51395350;  // 'Q9SP'
constexpr int32_t kOptionNumber = 133, kOptionValue = 414;
enum : int16_t { kFolderNameItem = 1, kLibraryNameItem = 2, kLanguageItem = 3 };
constexpr int32_t kFamilyLow = 0x10000, kFamilyHigh = 0x1FFFF;

using Entries = SpellingEntries;

SpellingState& State() { return CurrentTextState().spelling; }

// The string comes with its length in the first byte, so 255 characters at most and a buffer of
// 256.
std::string Item(int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, kSpellingStrings, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The found folder is owned and freed here; when there is none the path is empty, which callers
// take as a failure.
std::string FolderPath(int16_t kind) {
  std::unique_ptr<VPath> folder(FindApplicationFolder(kind, 0));
  return folder ? folder->GetNativePath() : std::string();
}

template <typename Proc>
bool Bind(Proc& slot, const char* name) {
  slot = reinterpret_cast<Proc>(GetProcAddress(State().spellLibrary, name));
  return slot != nullptr;
}

// All 17 or none: the nine the program calls are kept.
bool BindEntries() {
  SpellingState& s = State();
  // The first pass only looks, so a library lacking one name is turned down before any slot is
  // filled.
  for (const char* name : kSpellEntryNames)
    if (!GetProcAddress(s.spellLibrary, name)) return false;
  Entries& e = s.entries;
  return Bind(e.initialize, "Spell_Initialize") && Bind(e.setOptions, "Spell_Set_Options") &&
         Bind(e.openMain, "Spell_Open_Main_Dictionary") && Bind(e.closeMain, "Spell_Close_Main_Dictionary") &&
         Bind(e.openUser, "Spell_Open_User_Dictionary") && Bind(e.closeUser, "Spell_Close_User_Dictionary") &&
         Bind(e.addUser, "Spell_Add_User_Dictionary") && Bind(e.check, "Spell_Check") &&
         Bind(e.terminate, "Spell_Terminate");
}

// The big-endian language code at offset 24 of a dictionary file; false when it is too short.
bool DictionaryLanguage(const std::string& path, int32_t* code) {
  std::ifstream in(path, std::ios::binary);
  uint8_t bytes[4];
  in.seekg(kSpellDictionaryLanguageAt);
  // A file that could not be opened fails here too. Bytes 00 04 00 10 give 0x40010 on any
  // processor, as they are put together by shifts.
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
  *code = int32_t((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3]);
  return true;
}

// Codes 0x10000 to 0x1FFFF must match exactly: 0x10040 takes only 0x10040. For others the upper 16
// bits decide, so 0x40010 also takes a file stored as 0x40070.
bool LanguageMatches(int32_t wanted, int32_t stored) {
  if (wanted >= kFamilyLow && wanted <= kFamilyHigh) return wanted == stored;
  return (uint32_t(wanted) >> 16) == (uint32_t(stored) >> 16);
}

}  // namespace

// The entries must be bound before. On failure the context is set back to null, whatever the
// library left in it, because null is what the other functions test.
SpellStatus InitSpellContext() {
  SpellingState& s = State();
  const SpellStatus status = s.entries.initialize(&s.spellContext, kCallerCode);
  if (status == 0) s.entries.setOptions(s.spellContext, kOptionNumber, kOptionValue);
  else s.spellContext = nullptr;
  return status;
}

// CloseMainDictionaries ends the context, so a new one is made here when needed. The status is
// that of the last dictionary tried; it is 0 as well when the folder cannot be read or no file
// matches.
SpellStatus OpenMainDictionaries(const std::string& folder, int32_t language) {
  SpellingState& s = State();
  if (!s.spellContext) {
    const SpellStatus status = InitSpellContext();
    if (status != 0) return status;
  }
  SpellStatus last = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dic") == 0) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order; sorting keeps the opening order, and the choice of files when there
  // are too many, the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    int32_t stored = 0;
    if (!DictionaryLanguage(path, &stored) || !LanguageMatches(language, stored)) continue;
    // The list has room for 20; further matching files are not opened.
    if (int32_t(s.mainDictionaries.size()) >= kMostMainDictionaries) break;
    int32_t unused = 0;
    int16_t id = 0;
    char buffer[256];
    last = s.entries.openMain(s.spellContext, language, path.c_str(), &unused, &id, buffer, sizeof buffer);
    if (last == 0) s.mainDictionaries.push_back(id);
  }
  return last;
}

SpellStatus OpenUserDictionary(int32_t language) {
  SpellingState& s = State();
  s.userDictionary = 0;
  const std::string folder = FolderPath(kApplicationDataFolder);
  if (folder.empty() || !s.spellContext) return kSpellNoUserFolder;
  // Language 0x10000 gives "perso65536.dic".
  const std::string path = folder + "/perso" + std::to_string(language) + ".dic";
  int16_t id = 0;
  const SpellStatus status = s.entries.openUser(s.spellContext, language, path.c_str(), 1, kSpellIgnoreList, &id);
  if (status == 0) s.userDictionary = id;
  // Remembered even when opening failed; AddToUserDictionary reopens with it and SpellingLanguage
  // reports it.
  s.userDictionaryLanguage = language;
  return status;
}

void CloseUserDictionary() {
  SpellingState& s = State();
  // When the first close reports an error, a second is tried with the last argument 1. The
  // identifier is dropped whatever comes of it.
  if (s.spellContext && s.userDictionary != 0 && s.entries.closeUser(s.spellContext, s.userDictionary, 0) != 0)
    s.entries.closeUser(s.spellContext, s.userDictionary, 1);
  s.userDictionary = 0;
}

// Closes in the reverse order of opening and then ends the context too. The user dictionary has to
// be closed earlier, since that needs the context.
void CloseMainDictionaries() {
  SpellingState& s = State();
  if (!s.spellContext) return;
  for (auto id = s.mainDictionaries.rbegin(); id != s.mainDictionaries.rend(); ++id)
    s.entries.closeMain(s.spellContext, *id);
  s.mainDictionaries.clear();
  EndSpellContext();
}

// Can be called again without harm to the library: the context is null after the first call, as
// when ShutDownSpelling calls it after CloseMainDictionaries.
void EndSpellContext() {
  SpellingState& s = State();
  if (s.spellContext) s.entries.terminate(s.spellContext);
  s.spellContext = nullptr;
}

void ShutDownSpelling() {
  SpellingState& s = State();
  if (!s.spellLibrary) return;
  CloseUserDictionary();
  CloseMainDictionaries();
  EndSpellContext();
  // Freed last, because the closing calls above run inside the library; the entries are cleared
  // afterwards since they would point into unloaded code. spellingAsked stays as it is, so
  // IsSpellingAvailable does not load the library again by itself.
  FreeLibrary(s.spellLibrary);
  s.spellLibrary = nullptr;
  s.entries = Entries{};
}

bool LoadSpellLibrary() {
  SpellingState& s = State();
  if (s.spellLibrary) return true;
  const std::string extensions = FolderPath(kApplicationExtensionsFolder);
  const std::string folderName = Item(kFolderNameItem), libraryName = Item(kLibraryNameItem);
  if (extensions.empty() || folderName.empty() || libraryName.empty()) return false;
  s.folder = extensions + "/" + folderName;
  const int32_t language = int32_t(std::strtol(Item(kLanguageItem).c_str(), nullptr, 10));
  s.spellLibrary = LoadLibraryA((s.folder + "/" + libraryName + ".dll").c_str());
  // Nothing is open in the library yet, so freeing it is enough; a failure further down needs the
  // whole shut-down.
  if (!s.spellLibrary || !BindEntries()) {
    if (s.spellLibrary) FreeLibrary(s.spellLibrary);
    s.spellLibrary = nullptr;
    return false;
  }
  // The order matters: the first call makes the context that the other two use. A user dictionary
  // that cannot be opened is also enough to give up spelling.
  if (InitSpellContext() != 0 || OpenMainDictionaries(s.folder, language) != 0 || OpenUserDictionary(language) != 0) {
    ShutDownSpelling();
    return false;
  }
  return true;
}

// Only the handles are copied. The binding still owns them, and they go stale after
// ShutDownSpelling; SetSpellingLanguage also replaces the context.
SpellLibraryHandOver HandOverSpellLibrary() {
  if (!IsSpellingAvailable()) return {};
  const SpellingState& s = State();
  return {s.spellLibrary, s.spellContext, s.userDictionary};
}

bool IsSpellingAvailable() {
  SpellingState& s = State();
  if (!s.spellingAsked) {
    // Set before loading, so a failed load is not tried again on each call.
    s.spellingAsked = true;
    LoadSpellLibrary();
  }
  return s.spellLibrary != nullptr;
}

bool IsSupportedSpellingLanguage(int32_t code) {
  static constexpr int32_t kSingles[] = {0x10000, 0x10040, 0x10080, 0x10090, 0x10100, 0x10180, 0x10200, 0x10280,
                                         0x10290, 0x11000, 0x20000, 0x20001, 0x20010, 0x20011, 0x20020, 0x20030,
                                         0x20100, 0x20120, 0x20200, 0x20220, 0x30000, 0x30201, 0x40000, 0x40010,
                                         0x40011, 0x40020, 0x40021, 0x40030, 0x40040, 0x40050, 0x40060, 0x40070};
  for (int32_t c : kSingles)
    if (c == code) return true;
  // Two runs of codes beside the single ones: 0x40085 is supported, 0x40095 is not.
  return (code >= 0x30100 && code <= 0x30113) || (code >= 0x40080 && code <= 0x40091);
}

bool SetSpellingLanguage(int32_t code) {
  // A refused code leaves the present language open.
  if (!IsSpellingAvailable() || !IsSupportedSpellingLanguage(code)) return false;
  SpellingState& s = State();
  CloseUserDictionary();
  CloseMainDictionaries();
  // The context ended with the old main dictionaries; this call makes a new one in the library
  // that is still loaded.
  if (OpenMainDictionaries(s.folder, code) != 0 || OpenUserDictionary(code) != 0) {
    ShutDownSpelling();
    // Lets the next IsSpellingAvailable load the library afresh, with the language from the string
    // list.
    s.spellingAsked = false;
    return false;
  }
  return true;
}

void AddToUserDictionary(const std::string& word) {
  SpellingState& s = State();
  if (!s.spellContext || s.userDictionary == 0 || word.empty()) return;
  s.entries.addUser(s.spellContext, s.userDictionary, word.c_str(), nullptr);
  // Closing writes the word to the file.
  CloseUserDictionary();
  // The identifier is set anew. If reopening fails it stays 0, and later words are turned away by
  // the test at the top.
  OpenUserDictionary(s.userDictionaryLanguage);
}

SpellStatus SpellCheckRequest(int16_t mode, SpellRequest* request, SpellResult* result) {
  SpellingState& s = State();
  // Any status but 0 makes NextError treat the block as having no errors.
  if (!s.spellContext) return kSpellNoUserFolder;
  return s.entries.check(s.spellContext, mode, request, result);
}

SpellStatus AddToSpellList(int16_t list, const std::string& word, const char* replacement) {
  SpellingState& s = State();
  if (!s.spellContext) return kSpellNoUserFolder;
  // The same library entry serves both: a list number stands here where AddToUserDictionary passes
  // the dictionary's identifier. The ignore list goes without a replacement.
  return s.entries.addUser(s.spellContext, list, word.c_str(), replacement);
}

// Asks once for the first suggestions and then for more, until the library fails or says there are
// no more; that test is the loop's only way out.
void GetSuggestionsList(const std::string& word, std::vector<std::string>* suggestions) {
  suggestions->clear();
  if (!IsSpellingAvailable() || word.empty()) return;
  std::vector<char> buffer(kSpellSuggestionBuffer, 0);
  SpellRequest request{int16_t(word.size()), 0, word.c_str(), 2};
  for (int16_t mode = kSpellFirstSuggestions;; mode = kSpellMoreSuggestions) {
    SpellResult result{};
    result.areaSize = kSpellSuggestionArea;
    result.suggestions = buffer.data();
    result.areaEnd = buffer.data() + kSpellSuggestionArea;
    if (SpellCheckRequest(mode, &request, &result) != 0 || result.code == kSpellNoMoreSuggestions) return;
    const char* at = buffer.data();
    for (int16_t i = 0; i < result.count && at < buffer.data() + kSpellSuggestionArea; ++i) {
      // The suggestions lie one after the other, each closed by a zero: for "their" n is 5 and the
      // next starts 6 further on. The area's end bounds the search, should the last lack its zero.
      const size_t n = strnlen(at, size_t(buffer.data() + kSpellSuggestionArea - at));
      suggestions->emplace_back(at, n);
      at += n + 1;
    }
  }
}

int16_t OpenMainDictionaryCount() { return int16_t(State().mainDictionaries.size()); }
int16_t UserDictionaryId() { return State().userDictionary; }
int32_t SpellingLanguage() { return State().userDictionaryLanguage; }
