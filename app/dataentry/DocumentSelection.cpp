/*
 * Runs the open-file dialog for a list of document types and checks what was chosen against that
 * list. The types come as text separated by semicolons; each item becomes a four-byte code, which
 * makes both a dialog filter and, afterwards, a pattern for the chosen file's extension.
 * SelectDocuments does this work for the two command entries: one is given the folder, the other
 * looks it up by key and stores the new folder after a successful choice. The remembered folders
 * live in the data entry state, so its reset forgets them.
 */
#include "app/dataentry/DocumentSelection.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/NamePatterns.h"
#include "language/core/FileTypes.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr size_t kTypeListLimit = 255;
constexpr size_t kExtensionLimit = 100;
constexpr size_t kCodeLength = 4;
constexpr int32_t kSeveralDocuments = 1 << 0;  // the options the command gives through to the dialog
constexpr int32_t kShortcutsAsThey = 1 << 3;

std::map<int32_t, std::string>& RememberedFolders() { return CurrentDataEntryState().documentFolders; }

std::string Upper(std::string text) {
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Items(const std::string& types) {
  const std::string list = types.substr(0, kTypeListLimit);
  std::vector<std::string> items;
  // The test is <= so that the text after the last semicolon counts as an item even when it is
  // empty: "TXT;" gives "TXT" and "", and an empty text gives one empty item. Callers skip the
  // empty ones.
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(';', start), list.size());
    items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// The item without its leading "." and cut to four characters; empty when nothing is left.
std::string CodeCharacters(const std::string& item) {
  return (item.empty() || item[0] != '.' ? item : item.substr(1)).substr(0, kCodeLength);
}

// Packs the first character into the highest byte and fills missing places with zero: "TXT"
// becomes 0x54585400. CharactersOf leaves the zero bytes out again, which gives back "TXT".
TbTypeCode CodeOf(const std::string& characters) {
  TbTypeCode code = 0;
  for (size_t i = 0; i < kCodeLength; ++i)
    code = (code << 8) | (i < characters.size() ? static_cast<unsigned char>(characters[i]) : 0u);
  return code;
}

std::string CharactersOf(TbTypeCode code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    if (const char c = char((code >> shift) & 0xFF); c != 0) text += c;
  return text;
}

// The extension code the file-type manager maps the type to ("????" maps to itself), 0 when none.
TbTypeCode MappedExtension(TbTypeCode code) {
  if (code == TbFourCC("????")) return code;
  // Without a system object the type counts as unmapped, and callers go on with the code itself.
  return gVSystem ? gVSystem->GetExtensionForType(code) : 0;
}

// A known type's filter shows its description from the file-kind table (else its own characters); an
// unknown one shows the label of documents of a type the system does not know.
FileDialogFilter FilterOf(TbTypeCode code, const std::string& characters) {
  FileDialogFilter filter;
  char extension[8] = {0};
  unsigned char description[256] = {0};
  const TbTypeCode mapped = MappedExtension(code);
  if (mapped != 0) {
    filter.type = mapped;
    filter.extension = Upper(CharactersOf(mapped));
    // The description is a length-prefixed string, so a first byte of 0 means an empty one, and
    // the item's own characters are shown instead.
    const bool described = FindFileType(mapped, extension, description) && description[0] != 0;
    filter.description = described ? std::string(reinterpret_cast<char*>(description + 1), description[0]) : characters;
  } else {
    FileTypeNames(code, extension, description);
    filter.type = code;
    filter.extension = Upper(characters);
    filter.description = std::string(reinterpret_cast<char*>(description + 1), description[0]);
  }
  return filter;
}

// The chosen file's extension with its ".", at most 100 characters; empty when its name has none.
std::string ExtensionOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const size_t dot = name.rfind('.');
  // The last dot decides: "a.tar.gz" gives ".gz". A name whose only dot comes first, such as
  // ".profile", has no extension.
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot, kExtensionLimit);
}

}  // namespace

std::vector<TbTypeCode> DocumentTypeCodes(const std::string& types) {
  std::vector<TbTypeCode> codes;
  for (const std::string& item : Items(types))
    if (const std::string c = CodeCharacters(item); !c.empty()) codes.push_back(CodeOf(c));
  return codes;
}

// Takes the item as it was written, leading dot included, since the patterns are listed both with
// and without it.
bool IsAllFilesPattern(const std::string& item) {
  static const char* const kPatterns[] = {"*", "**", "***", "****", ".*", ".**", ".***", "??^"};
  const std::string upper = Upper(item);
  return std::any_of(std::begin(kPatterns), std::end(kPatterns), [&](const char* p) { return upper == p; });
}

bool MatchesFileTypes(const std::vector<TbTypeCode>& types, const std::string& extension) {
  const std::string text = Upper(extension.substr(0, kExtensionLimit));
  for (TbTypeCode code : types) {
    const TbTypeCode mapped = MappedExtension(code);
    // The mapped extension is preferred and the type's own characters serve as the fallback. The
    // dot is then put in front because the extension to compare carries one: "jpg" becomes ".JPG".
    // A pattern that begins with "*" stays as it is.
    std::string pattern = CharactersOf(mapped != 0 ? mapped : code);
    if (pattern.empty()) continue;
    if (pattern[0] != '.' && pattern[0] != '*') pattern = "." + pattern;
    if (MatchPattern(text, Upper(pattern))) return true;
  }
  return false;
}

bool SelectDocuments(const std::string& folder, const std::string& types, const std::string& prompt, int32_t options,
                     std::vector<std::string>* chosen) {
  if (!chosen) return false;
  chosen->clear();
  std::error_code error;
  std::string start = folder;
  // The error argument keeps these calls from throwing. A folder that is missing or cannot be
  // examined is treated like an empty one, and the dialog starts in the current directory.
  if (!start.empty() && !std::filesystem::is_directory(start, error)) start.clear();
  if (start.empty()) start = std::filesystem::current_path(error).string();

  FileDialogRequest request;
  request.initialFolder = start;
  request.prompt = prompt;
  bool checked = true;
  std::vector<TbTypeCode> codes;
  for (const std::string& item : Items(types)) {
    const std::string characters = CodeCharacters(item);
    if (characters.empty()) continue;
    // The first all-files item turns off the extension check for the whole choice, whatever other
    // types are listed. A further one falls through and gets an ordinary filter.
    if (checked && IsAllFilesPattern(item)) {
      checked = false;
      FileDialogFilter all;
      all.description = "*";
      all.type = CodeOf(characters);
      all.allFiles = true;
      request.filters.push_back(all);
      continue;
    }
    codes.push_back(CodeOf(characters));
    request.filters.push_back(FilterOf(codes.back(), characters));
  }
  request.severalFiles = (options & kSeveralDocuments) != 0;
  request.keepShortcuts = (options & kShortcutsAsThey) != 0;
  FileDialogAnswer answer;
  // A cancelled or failed dialog leaves the chosen list empty, as it was cleared at the start.
  if (VSystem::SelectFileToOpen(request, &answer) != 0 || answer.path.empty()) return false;
  chosen->push_back(answer.path);
  chosen->insert(chosen->end(), answer.morePaths.begin(), answer.morePaths.end());
  if (!checked) return true;
  // One file of another type makes the whole choice fail. The paths stay in the list all the same,
  // so callers must go by the answer and not by whether the list is empty.
  return std::all_of(chosen->begin(), chosen->end(),
                     [&codes](const std::string& path) { return MatchesFileTypes(codes, ExtensionOf(path)); });
}

bool SelectDocumentsInFolder(const std::string& folder, const std::string& types, const std::string& prompt,
                             int32_t options, std::vector<std::string>* chosen) {
  return SelectDocuments(folder, types, prompt, options, chosen);
}

bool SelectDocumentsRememberingFolder(int32_t key, const std::string& types, const std::string& prompt,
                                      int32_t options, std::vector<std::string>* chosen) {
  std::map<int32_t, std::string>& folders = RememberedFolders();
  const auto found = folders.find(key);
  // A key not seen before gives an empty folder, which SelectDocuments turns into the current
  // directory.
  const std::string start = found == folders.end() ? std::string() : found->second;
  if (!SelectDocuments(start, types, prompt, options, chosen) || chosen->empty()) return false;
  // Reached only after an accepted choice, so cancelling keeps the folder remembered earlier. With
  // several files, the first one's folder is taken.
  folders[key] = std::filesystem::path(chosen->front()).parent_path().string();
  return true;
}

std::string RememberedDocumentFolder(int32_t key) {
  // Uses find because indexing the map would add an empty entry for an unknown key.
  const auto found = RememberedFolders().find(key);
  return found == RememberedFolders().end() ? std::string() : found->second;
}
