/*
 * Answers the tokenisers' lookups of names, symbols and characters from resource lists, with the
 * syntax list file as second source of command names. The command functions share one table in the
 * design methods' state: Commands() fills it at the first call that needs it, so none of them has
 * to be called first. That table holds the names twice, once by number and once sorted for
 * FindCommand's binary search. Keywords, symbols and substitutions keep no such copy here and are
 * looked up at each call.
 */
#include "design/methods/MethodTexts.h"

#include "design/methods/DesignMethodsState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "language/core/SyntaxListAnalyser.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStream.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

#include "language/core/MethodCode.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kStringListType = TbFourCC("STR#");
constexpr TbTypeCode kSubstitutionType = TbFourCC("Tm2w");
constexpr int16_t kSubstitutionId = 128;
constexpr int32_t kSubstitutionBytes = 60;
constexpr int32_t kSubstitutionEntry = 6;
constexpr TbTypeCode kAnyType = TbFourCC("????");


void ReadSyntaxListNames(std::vector<std::string>& names) {
  std::unique_ptr<VPath> folder(Installed<ApplicationServices>().applicationFolder(kExtensionsFolderKind));
  if (!folder || !folder->IsFolder()) return;
  VText listName;
  PathTextFromNative(listName, kSyntaxListName);
  VFile list(static_cast<VFolder&>(*folder), listName, kAnyType, 0, 0);
  if (!list.Exists()) return;
  VFileStream stream(&list, 0);
  if (stream.OpenReading() != 0) return;
  VListSyntaxAnalyser reader(&stream);
  std::string line;
  while (names.size() < size_t(INT16_MAX) && reader.ReadLine(line)) {
    const size_t colon = line.find(':');
    // A line without a name before its colon still adds an empty entry: the place in the vector
    // gives the command number, so dropping the third line would turn command 4 into command 3.
    names.push_back(colon == std::string::npos || colon == 0 ? std::string() : line.substr(0, colon));
  }
  stream.CloseReading();
}

// While no source gives a name the table stays empty, and the next call tries again.
const CommandNames& Commands() {
  CommandNames& names = TheDesignMethodsState().commandNames;
  if (!names.byNumber.empty()) return names;
  TbHandle list = TbGetResource(kStringListType, kCommandNamesList);
  int16_t count = 0;
  if (list && TbGetHandleSize(list) >= 2) std::memcpy(&count, *list, 2);
  unsigned char item[256];
  for (int16_t n = 1; n <= count; ++n) {
    GetIndexedString(item, kCommandNamesList, n);
    names.byNumber.emplace_back(reinterpret_cast<const char*>(item + 1), item[0]);
  }
  if (names.byNumber.empty()) ReadSyntaxListNames(names.byNumber);
  for (size_t i = 0; i < names.byNumber.size(); ++i) {
    const std::string& name = names.byNumber[i];
    // Names left out of the sorted index keep their number in byNumber; one over 255 characters
    // would not fit the length byte.
    if (name.empty() || name[0] == '@' || name.size() > 255) continue;
    CommandEntry e{};
    e.name[0] = uint8_t(name.size());
    std::memcpy(e.name + 1, name.data(), name.size());
    e.number = int16_t(i + 1);
    names.sorted.push_back(e);
  }
  // A result of 2 puts a before b, the order FindCommand's search relies on; equal names stay in
  // number order.
  std::stable_sort(names.sorted.begin(), names.sorted.end(),
                   [](const CommandEntry& a, const CommandEntry& b) { return CompareNames(a.name, b.name) == 2; });
  return names;
}

bool HasInnerWildcard(const unsigned char* word) {
  unsigned char item[256];
  GetIndexedString(item, kWildcardList, 3);
  if (item[0] == 0) return false;
  // The last character is left out: with @ as the wildcard, a@b counts as inner, ab@ does not.
  for (int i = 1; i < word[0]; ++i)
    if (word[i] == item[1]) return true;
  return false;
}

}  // namespace

const uint8_t kKeywordKinds[12] = {kTokenIf,      kTokenElse,   kTokenEndIf, kTokenWhile, kTokenEndWhile, kTokenCaseOf,
                                   kTokenCaseBranch, kTokenEndCase, kTokenFor, kTokenEndFor, kTokenRepeat, kTokenUntil};

char16_t MacToUnicode(uint8_t c) {
  if (c < 128) return char16_t(c);
  const uint8_t* from = &c;
  // The question mark stays when the converter writes nothing.
  char16_t out = u'?';
  char16_t* to = &out;
  Installed<IntlServices>().toUnicode(gCurrentIntlMgr, 0, &from, &to, &out + 1, 1);
  return out;
}

uint8_t UnicodeToMac(char16_t c) {
  if (c < 128) return uint8_t(c);
  const char16_t* from = &c;
  uint8_t out = '?';
  uint8_t* to = &out;
  if (!Installed<IntlServices>().fromUnicode(gCurrentIntlMgr, 0, &from, &to, &out + 1, 1)) return '?';
  return to == &out ? uint8_t('?') : out;
}

void LanguageSymbol(int16_t item, unsigned char* text) { GetIndexedString(text, kSymbolsList, item); }

void MoreSymbol(int16_t item, unsigned char* text) { GetIndexedString(text, kMoreSymbolsList, item); }

uint8_t FindKeyword(const unsigned char* word) {
  uint8_t kind = 0;
  unsigned char item[256];
  for (int16_t i = 1; i <= 12; ++i) {
    GetIndexedString(item, kKeywordsList, i);
    if (item[0] != 0 && CompareNames(item, word) == 0) kind = kKeywordKinds[i - 1];
  }
  return kind;
}

void KeywordText(uint8_t kind, unsigned char* text) {
  text[0] = 0;
  for (int16_t i = 1; i <= 12; ++i)
    if (kKeywordKinds[i - 1] == kind) GetIndexedString(text, kKeywordsList, i);
}

int16_t CommandCount() { return int16_t(Commands().byNumber.size()); }

void CommandName(int16_t number, unsigned char* name) {
  name[0] = 0;
  const CommandNames& names = Commands();
  if (number < 1 || size_t(number) > names.byNumber.size()) return;
  const std::string& n = names.byNumber[size_t(number - 1)];
  name[0] = uint8_t(n.size() > 255 ? 255 : n.size());
  std::memcpy(name + 1, n.data(), name[0]);
}

int16_t FindCommand(const unsigned char* word) {
  if (word[0] == 0) return 0;
  // An inner wildcard can match names far apart in the sorted index, so halving could discard a
  // match; the scan returns the lowest matching number.
  if (HasInnerWildcard(word)) {
    unsigned char name[256];
    for (int16_t n = 1; n <= CommandCount(); ++n) {
      CommandName(n, name);
      if (name[0] != 0 && CompareNames(name, word) == 0) return n;
    }
    return 0;
  }
  const std::vector<CommandEntry>& sorted = Commands().sorted;
  size_t low = 0, high = sorted.size();
  while (low < high) {
    size_t middle = (low + high) / 2;
    int16_t order = CompareNames(sorted[middle].name, word);
    if (order == 0) return sorted[middle].number;
    if (order == 1) high = middle;
    else low = middle + 1;
  }
  return 0;
}

int32_t Substitute(uint8_t first, int16_t second, int16_t third, uint8_t* result) {
  TbHandle table = TbGetResource(kSubstitutionType, kSubstitutionId);
  if (!table) return 0;
  // At most ten entries of six bytes are read, even from a larger resource.
  int32_t size = std::min(TbGetHandleSize(table), kSubstitutionBytes);
  const uint8_t* t = reinterpret_cast<const uint8_t*>(*table);
  const int16_t given[3] = {first, second, third};
  // An entry is six bytes: the result, one byte not read here, the number of characters, then up
  // to three characters. A zero result ends the table, and the first match wins. With a count of 2
  // and characters 60 and 61, first 60 and second 61 match whatever the third is, and 2 is
  // returned.
  for (int32_t at = 0; at + kSubstitutionEntry <= size && t[at] != 0; at += kSubstitutionEntry) {
    int32_t n = t[at + 2];
    if (n < 1 || n > 3) continue;
    bool match = true;
    for (int32_t k = 0; k < n && match; ++k) match = given[k] >= 0 && given[k] == t[at + 3 + k];
    if (match) {
      *result = t[at];
      return n;
    }
  }
  return 0;
}
