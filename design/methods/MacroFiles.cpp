/*
 * Keeps the program's single macro list in the design methods state, together with the newest date
 * of the files it came from. A load gathers the file paths, turns each file into UTF-16 text and
 * scans that text element by element, appending one macro for each complete element. A reload
 * compares dates first, and only on a difference drops the list and loads again. Each finished
 * load raises a counter, which is how menus and lists built from the macros learn that they are
 * out of date.
 */
#include "design/methods/MacroFiles.h"

#include "design/methods/VObjectsLists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MacroTags.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/IntlTableData.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMacrosFolder = "Macros";
constexpr size_t kLargestMacroFile = size_t(64) << 20;  // a file past this is skipped, not read whole

std::u16string ItemText(int16_t item) { return MacroItemName(item); }

// Each character outside ASCII becomes an underscore. Creating, dating and reading the main file
// all take its name from here, so they agree on one path.
std::string MainFileName() {
  const std::u16string name = ItemText(kMacroMainFile);
  std::string out;
  for (char16_t c : name) out.push_back(c < 128 ? char(c) : '_');
  return out;
}

// An empty string stands for "no data folder"; callers test for it before building any path.
std::string DataFolder() {
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationDataFolder, 1));
  return folder ? folder->GetNativePath() : std::string();
}

// The table is indexed by the whole byte, not by its distance from 128. A byte past the table's
// end keeps its value.
char16_t AnsiToUnicode(uint8_t c) {
  if (c < 128 || int32_t(c) >= kWindows1252ToUnicodeCount) return c;
  return char16_t(kWindows1252ToUnicode[c]);
}

// The text of a file in the ANSI set, every line end a carriage return; false when unreadable.
bool ReadMacroFile(const fs::path& path, std::u16string* text) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  // A missing file also ends here, since its size cannot be read; the loader then goes on with the
  // next file.
  if (error || size > kLargestMacroFile) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  // The caller's string is touched only from here on. After a false result it still holds the
  // previous file's text, so it must not be parsed.
  text->clear();
  text->reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = uint8_t(bytes[i]);
    // The carriage return of a pair is skipped and its line feed then becomes the one carriage
    // return: "a\r\nb" gives "a\rb". A lone carriage return passes through unchanged.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    text->push_back(c == '\n' ? u'\r' : AnsiToUnicode(c));
  }
  return true;
}

// Written beside its place and renamed over it, so that a crash never leaves half a file.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as a failure, and the bytes are flushed to disk before the rename gives
  // them the final name.
  bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
  // The close stands first in the condition so that the descriptor is released even when the write
  // failed.
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The main file from 'TEXT' 1000, every carriage return not followed by a line feed given one.
void CreateMainFile(const std::string& path) {
  TbHandle text = TbGetResource(TbFourCC("TEXT"), kDefaultMacrosText);
  if (!text || !*text) return;
  const int32_t size = TbGetHandleSize(text);
  std::string bytes;
  for (int32_t i = 0; i < size; ++i) {
    const char c = (*text)[i];
    bytes.push_back(c);
    // The test on the size comes first, so that a carriage return in the last byte gets its line
    // feed without reading past the end.
    if (c == '\r' && (i + 1 >= size || (*text)[i + 1] != '\n')) bytes.push_back('\n');
  }
  WriteWholeFile(path, bytes);
}

bool IsXmlFile(const fs::path& p) {
  std::string ext = p.extension().string();
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".xml";
}

// The main file, then the ".xml" files of "Macros" in name order (the folder's own order is none).
std::vector<fs::path> MacroFilePaths(const std::string& folder) {
  // The main file is listed even when it does not exist: its date then counts as 0 and reading it
  // fails without stopping the others.
  std::vector<fs::path> files{fs::path(folder) / MainFileName()};
  std::error_code error;
  std::vector<fs::path> more;
  // Without a "Macros" folder the iterator sets the error, the loop does not run and the main file
  // stands alone.
  for (fs::directory_iterator it(fs::path(folder) / kMacrosFolder, error), end; !error && it != end;
       it.increment(error))
    if (IsXmlFile(it->path()) && it->is_regular_file(error)) more.push_back(it->path());
  std::sort(more.begin(), more.end());
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

// Nanoseconds since the epoch, so that two saves within one second can still differ. The seconds
// are widened to 64 bits before the multiplication. A file that cannot be examined gives 0.
int64_t ModificationDate(const fs::path& p) {
  struct stat info;
  if (stat(p.c_str(), &info) != 0) return 0;
  return int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

int64_t NewestDate(const std::vector<fs::path>& files) {
  int64_t newest = 0;
  for (const fs::path& p : files) newest = std::max(newest, ModificationDate(p));
  return newest;
}

std::u16string WithoutLineEnds(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u'\r' && c != u'\n') out.push_back(c);
  return out;
}

VSharedUniString Shared(const std::u16string& s) { return VSharedUniString(s.data(), int32_t(s.size())); }

// The text element's content less one line end after its opening tag and one before its closing tag.
std::u16string TextContent(const std::u16string& content) {
  const MacroElement open = FindElement(content, kMacroText, false, 0);
  if (!open.found) return std::u16string();
  const size_t close = FindClosingTag(content, kMacroText, open.end);
  if (close == std::u16string::npos) return std::u16string();
  std::u16string text = content.substr(open.end, close - open.end);
  if (!text.empty() && text.front() == u'\r') text.erase(0, 1);
  // Tested for emptiness again, since removing the first line end may have left nothing. One line
  // end goes at each side: "\r\ra\r" gives "\ra".
  if (!text.empty() && text.back() == u'\r') text.pop_back();
  return text;
}

// A macro without a name or a text is dropped, and one without a key takes its name as key. The
// file says where a macro is shown, true when unsaid, while the constructor takes the opposites.
void ParseMacro(const std::u16string& attributes, const std::u16string& content, ME_MacroArray& into) {
  std::u16string name, key;
  FindAttribute(attributes, kMacroName, &name);
  name = WithoutLineEnds(name);
  FindAttribute(attributes, kMacroKey, &key);
  const bool inTypeAhead = BooleanAttribute(attributes, kMacroInTypeAhead, true);
  const bool inMenu = BooleanAttribute(attributes, kMacroInMenu, true);
  const std::u16string text = TextContent(content);
  if (name.empty() || text.empty()) return;
  if (key.empty()) key = name;
  into.AddMacro(new ME_Macro(Shared(name), Shared(key), Shared(text), !inTypeAhead, !inMenu));
}

void TellMacrosChanged() { ++TheDesignMethodsState().macrosGeneration; }

}  // namespace

void ParseMacroFile(const std::u16string& text, ME_MacroArray& into) {
  size_t at = 0;
  for (;;) {
    const MacroElement macro = FindElement(text, kMacroElement, false, at);
    if (!macro.found) return;
    const size_t close = FindClosingTag(text, kMacroElement, macro.end);
    // An element that is never closed ends the scan; the macros already added stay.
    if (close == std::u16string::npos) return;
    ParseMacro(macro.attributes, text.substr(macro.end, close - macro.end), into);
    // The 3 counts the "</" and ">" around the name: a name of 5 characters moves the position 8
    // past the closing tag's start.
    at = close + ItemText(kMacroElement).size() + 3;
  }
}

void LoadMacros() {
  DesignMethodsState& state = TheDesignMethodsState();
  if (state.macros) return;
  // The list is set before any file is read, so it exists, though empty, even when there is
  // nothing to read.
  state.macros.reset(new ME_MacroArray);
  state.macroFilesDate = 0;
  const std::string folder = DataFolder();
  if (!folder.empty()) {
    const std::string main = (fs::path(folder) / MainFileName()).string();
    std::error_code error;
    if (!fs::exists(main, error) && !error) CreateMainFile(main);
    const std::vector<fs::path> files = MacroFilePaths(folder);
    // The date is taken after the main file may have been created, else the next check would see a
    // change, and before the reading, so that a file saved meanwhile differs at the next check.
    state.macroFilesDate = NewestDate(files);
    std::u16string text;
    for (const fs::path& p : files)
      if (ReadMacroFile(p, &text)) ParseMacroFile(text, *state.macros);
  }
  TellMacrosChanged();
}

void ReloadMacrosIfChanged() {
  DesignMethodsState& state = TheDesignMethodsState();
  const std::string folder = DataFolder();
  const int64_t newest = folder.empty() ? 0 : NewestDate(MacroFilePaths(folder));
  if (state.macros && newest == state.macroFilesDate) return;
  // The old list must go first, because loading does nothing while a list exists.
  DeleteMacros();
  LoadMacros();
  // The macros' list of the design windows is built again only while someone shows it.
  if (state.objectsLists) state.objectsLists->MacrosChanged();
}

// Does not raise the generation; the next load does.
void DeleteMacros() {
  DesignMethodsState& state = TheDesignMethodsState();
  state.macros.reset();
  state.macroFilesDate = 0;
}

// Positions here differ from those in the full list once a macro is hidden: of A, hidden B and C,
// C is at 1 here and at 2 there.
std::vector<VSharedUniString> VisibleMacroNames() {
  std::vector<VSharedUniString> names;
  const ME_MacroArray* macros = TheMacros();
  for (int32_t i = 0; macros && i < macros->GetCount(); ++i)
    if (!macros->MacroAt(i)->hidden) names.push_back(macros->MacroAt(i)->name);
  return names;
}

uint32_t MacrosGeneration() { return TheDesignMethodsState().macrosGeneration; }
