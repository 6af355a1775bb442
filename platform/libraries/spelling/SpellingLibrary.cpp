// Q9Spell: the stand-in of the spelling library, a shared object the program loads by name from its
// spelling folder. It answers the 17 entries over hunspell: a main dictionary file of the folder
// names the word lists of one language (the system's hunspell dictionaries), a user dictionary is a
// file of one word a line, written whole through a fresh file and a rename when it closes. Texts
// cross in the ANSI code page and are turned into the word lists' encoding (UTF-8 or Latin-1)
// and back. A word is a run of letters, digits, apostrophes and inner hyphens; words with digits
// are never reported.
#include <hunspell/hunspell.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/host/HostSpelling.h"

#define SPELL_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

constexpr SpellStatus kOk = 0;
constexpr SpellStatus kBadContext = 1;
constexpr SpellStatus kNoDictionary = 2;
constexpr SpellStatus kCannotWrite = 3;
constexpr int32_t kLongestWord = 100;
constexpr int32_t kVersion = 0x0100;

// Characters 0x80 to 0x9F of the ANSI code page; the rest map to the same code point.
constexpr char16_t kAnsiHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

char32_t FromAnsi(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kAnsiHigh[c - 0x80] : c; }

int ToAnsi(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return int(u);
  for (int i = 0; i < 32; ++i)
    if (kAnsiHigh[i] == u) return 0x80 + i;
  return -1;
}

std::string AnsiToUtf8(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const char32_t u = FromAnsi(uint8_t(ch));
    if (u < 0x80) {
      out.push_back(char(u));
    } else if (u < 0x800) {
      out.push_back(char(0xC0 | (u >> 6)));
      out.push_back(char(0x80 | (u & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (u >> 12)));
      out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(char(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// False when a character has no ANSI form (the suggestion is then dropped).
bool Utf8ToAnsi(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = uint8_t(text[i]);
    char32_t u = 0;
    int extra = 0;
    if (b < 0x80) u = b;
    else if ((b & 0xE0) == 0xC0) u = b & 0x1F, extra = 1;
    else if ((b & 0xF0) == 0xE0) u = b & 0x0F, extra = 2;
    else if ((b & 0xF8) == 0xF0) u = b & 0x07, extra = 3;
    else return false;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= text.size()) return false;
      u = (u << 6) | (uint8_t(text[i + size_t(k)]) & 0x3F);
    }
    i += size_t(1 + extra);
    const int a = ToAnsi(u);
    if (a < 0) return false;
    out->push_back(char(a));
  }
  return true;
}

bool IsWordCharacter(uint8_t c) {
  if (std::isalnum(c)) return true;
  const char32_t u = FromAnsi(c);
  return (u >= 0xC0 && u != 0xD7 && u != 0xF7 && u < 0x100) || u == 0x0152 || u == 0x0153 || u == 0x0160 ||
         u == 0x0161 || u == 0x0178 || u == 0x017D || u == 0x017E;
}

struct Dictionary {
  Hunhandle* handle = nullptr;
  bool utf8 = true;
  int32_t language = 0;
  ~Dictionary() {
    if (handle) Hunspell_destroy(handle);
  }
  std::string ToDictionary(const std::string& ansi) const { return utf8 ? AnsiToUtf8(ansi) : ansi; }
  bool FromDictionary(const std::string& text, std::string* ansi) const {
    if (utf8) return Utf8ToAnsi(text, ansi);
    *ansi = text;
    return true;
  }
};

struct UserDictionary {
  std::string path;
  std::set<std::string> words;  // ANSI
};

struct Context {
  std::map<int16_t, std::unique_ptr<Dictionary>> mains;
  std::map<int16_t, UserDictionary> users;
  std::set<std::string> ignored;
  std::map<std::string, std::string> replaced;
  int16_t nextId = 1;
  std::string lastWord;  // the word the suggestions were asked for
};

Context* ContextOf(SpellContext c) { return static_cast<Context*>(c); }

bool IsKnown(const Context& c, const std::string& word) {
  if (c.ignored.count(word)) return true;
  for (const auto& [id, user] : c.users)
    if (user.words.count(word)) return true;
  for (const auto& [id, d] : c.mains)
    if (Hunspell_spell(d->handle, d->ToDictionary(word).c_str())) return true;
  return false;
}

bool HasDigit(const std::string& word) {
  return std::any_of(word.begin(), word.end(), [](char ch) { return std::isdigit(uint8_t(ch)); });
}

// The suggestions as zero-terminated strings from the buffer's start, as many as fit its area.
void PutSuggestions(const std::vector<std::string>& list, SpellResult* result) {
  result->count = 0;
  if (!result->suggestions) return;
  const int32_t room = result->areaSize > 0 && result->areaSize <= kSpellSuggestionBuffer ? result->areaSize
                                                                                            : kSpellSuggestionArea;
  int32_t at = 0;
  for (const std::string& s : list) {
    if (at + int32_t(s.size()) + 1 > room) break;
    std::memcpy(result->suggestions + at, s.c_str(), s.size() + 1);
    at += int32_t(s.size()) + 1;
    ++result->count;
  }
}

void Suggest(const Context& c, const std::string& word, SpellResult* result) {
  std::vector<std::string> list;
  for (const auto& [id, d] : c.mains) {
    char** found = nullptr;
    const int n = Hunspell_suggest(d->handle, &found, d->ToDictionary(word).c_str());
    for (int i = 0; i < n; ++i) {
      std::string ansi;
      if (d->FromDictionary(found[i], &ansi) && std::find(list.begin(), list.end(), ansi) == list.end())
        list.push_back(ansi);
    }
    if (found) Hunspell_free_list(d->handle, &found, n);
  }
  PutSuggestions(list, result);
  result->code = kSpellMisspelled;
}

// Mode 0: the next word of the request's text that no dictionary knows, or one of the replacement list.
SpellStatus CheckNext(const Context& c, const SpellRequest& request, SpellResult* result) {
  const int32_t length = request.length > 0 && request.text ? request.length : 0;
  int32_t i = 0;
  while (i < length) {
    while (i < length && !IsWordCharacter(uint8_t(request.text[i]))) ++i;
    const int32_t start = i;
    while (i < length && (IsWordCharacter(uint8_t(request.text[i])) ||
                          ((request.text[i] == '\'' || request.text[i] == '-') && i + 1 < length &&
                           IsWordCharacter(uint8_t(request.text[i + 1])) && i > start)))
      ++i;
    if (i == start) continue;
    const std::string word(request.text + start, size_t(i - start));
    if (word.size() > size_t(kLongestWord) || HasDigit(word)) continue;
    const auto replacement = c.replaced.find(word);
    if (replacement == c.replaced.end() && IsKnown(c, word)) continue;
    result->offset = int16_t(start);
    result->length = int16_t(i - start);
    if (replacement != c.replaced.end()) {
      PutSuggestions({replacement->second}, result);
      result->code = kSpellReplace;
    } else {
      result->count = 0;
      result->code = kSpellMisspelled;
    }
    return kOk;
  }
  result->code = kSpellNothingFound;
  result->offset = int16_t(length);
  result->length = 0;
  return kOk;
}

std::string ReadLine(std::ifstream& in) {
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

SPELL_ENTRY SpellStatus Spell_Version(int32_t* version) {
  if (version) *version = kVersion;
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Initialize(SpellContext* context, uint32_t) {
  if (!context) return kBadContext;
  *context = new Context;
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Character_Definitions(SpellContext, void*) { return kOk; }
SPELL_ENTRY SpellStatus Spell_Get_Supported_Options(SpellContext, int32_t* options) {
  if (options) *options = 0;
  return kOk;
}
SPELL_ENTRY SpellStatus Spell_Get_Options(SpellContext, int32_t, int32_t* value) {
  if (value) *value = 0;
  return kOk;
}
// The options ask for nothing this library does differently.
SPELL_ENTRY SpellStatus Spell_Set_Options(SpellContext context, int32_t, int32_t) {
  return context ? kOk : kBadContext;
}

SPELL_ENTRY SpellStatus Spell_Open_Main_Dictionary(SpellContext context, int32_t language, const char* path, int32_t*,
                                                   int16_t* dictionary, char*, int32_t) {
  Context* c = ContextOf(context);
  if (!c || !path || !dictionary) return kBadContext;
  std::ifstream in(path, std::ios::binary);
  char head[kSpellDictionaryLanguageAt + 4];
  if (!in.read(head, sizeof head) || std::memcmp(head, kSpellDictionaryMark, kSpellDictionaryLanguageAt) != 0)
    return kNoDictionary;
  const std::string lists = ReadLine(in);
  const std::string aff = lists + ".aff", dic = lists + ".dic";
  if (lists.empty() || !std::ifstream(aff) || !std::ifstream(dic)) return kNoDictionary;
  auto d = std::make_unique<Dictionary>();
  d->handle = Hunspell_create(aff.c_str(), dic.c_str());
  if (!d->handle) return kNoDictionary;
  const char* encoding = Hunspell_get_dic_encoding(d->handle);
  d->utf8 = encoding && std::strcmp(encoding, "UTF-8") == 0;
  d->language = language;
  *dictionary = c->nextId++;
  c->mains[*dictionary] = std::move(d);
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Close_Main_Dictionary(SpellContext context, int16_t dictionary) {
  Context* c = ContextOf(context);
  if (!c) return kBadContext;
  return c->mains.erase(dictionary) ? kOk : kNoDictionary;
}

SPELL_ENTRY SpellStatus Spell_Open_User_Dictionary(SpellContext context, int32_t, const char* path, int32_t, int32_t,
                                                   int16_t* dictionary) {
  Context* c = ContextOf(context);
  if (!c || !path || !dictionary) return kBadContext;
  UserDictionary user;
  user.path = path;
  std::ifstream in(path, std::ios::binary);
  while (in) {
    const std::string word = ReadLine(in);
    if (!word.empty() && word.size() <= size_t(kLongestWord)) user.words.insert(word);
  }
  *dictionary = c->nextId++;
  c->users[*dictionary] = std::move(user);
  return kOk;
}

// The words are written to a fresh file renamed over the old one, so that a kill leaves either.
SPELL_ENTRY SpellStatus Spell_Close_User_Dictionary(SpellContext context, int16_t dictionary, int32_t force) {
  Context* c = ContextOf(context);
  if (!c) return kBadContext;
  const auto found = c->users.find(dictionary);
  if (found == c->users.end()) return kNoDictionary;
  const std::string fresh = found->second.path + ".new";
  bool written = false;
  if (FILE* out = std::fopen(fresh.c_str(), "wb")) {
    written = true;
    for (const std::string& word : found->second.words) written = written && std::fprintf(out, "%s\n", word.c_str()) > 0;
    written = std::fflush(out) == 0 && written;
    written = fsync(fileno(out)) == 0 && written;
    written = std::fclose(out) == 0 && written;
    written = written && std::rename(fresh.c_str(), found->second.path.c_str()) == 0;
    if (!written) std::remove(fresh.c_str());
  }
  if (!written && !force) return kCannotWrite;
  c->users.erase(found);
  return written ? kOk : kCannotWrite;
}

SPELL_ENTRY SpellStatus Spell_Add_User_Dictionary(SpellContext context, int16_t list, const char* word,
                                                  const char* replacement) {
  Context* c = ContextOf(context);
  if (!c || !word || !*word || std::strlen(word) > size_t(kLongestWord)) return kBadContext;
  if (list == kSpellIgnoreList) {
    c->ignored.insert(word);
    return kOk;
  }
  if (list == kSpellReplaceList) {
    if (!replacement) return kBadContext;
    c->replaced[word] = replacement;
    return kOk;
  }
  const auto found = c->users.find(list);
  if (found == c->users.end()) return kNoDictionary;
  found->second.words.insert(word);
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Del_User_Dictionary(SpellContext context, int16_t list, const char* word) {
  Context* c = ContextOf(context);
  if (!c || !word) return kBadContext;
  const auto found = c->users.find(list);
  if (found == c->users.end()) return kNoDictionary;
  found->second.words.erase(word);
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Clear_User_Dictionary(SpellContext context, int16_t list) {
  Context* c = ContextOf(context);
  if (!c) return kBadContext;
  const auto found = c->users.find(list);
  if (found == c->users.end()) return kNoDictionary;
  found->second.words.clear();
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Get_Entries_User_Dictionary(SpellContext context, int16_t list, int32_t* count) {
  Context* c = ContextOf(context);
  if (!c || !count) return kBadContext;
  const auto found = c->users.find(list);
  if (found == c->users.end()) return kNoDictionary;
  *count = int32_t(found->second.words.size());
  return kOk;
}

// The words from the index (from 0) as zero-terminated strings in the buffer, as many as fit.
SPELL_ENTRY SpellStatus Spell_List_User_Dictionary(SpellContext context, int16_t list, int32_t first, char* buffer,
                                                   int32_t size, int32_t* count) {
  Context* c = ContextOf(context);
  if (!c || !buffer || !count || size < 0) return kBadContext;
  const auto found = c->users.find(list);
  if (found == c->users.end()) return kNoDictionary;
  *count = 0;
  int32_t at = 0, index = 0;
  for (const std::string& word : found->second.words) {
    if (index++ < first) continue;
    if (at + int32_t(word.size()) + 1 > size) break;
    std::memcpy(buffer + at, word.c_str(), word.size() + 1);
    at += int32_t(word.size()) + 1;
    ++*count;
  }
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Check(SpellContext context, int16_t mode, SpellRequest* request, SpellResult* result) {
  Context* c = ContextOf(context);
  if (!c || !request || !result) return kBadContext;
  if (mode == kSpellCheckNext) return CheckNext(*c, *request, result);
  const int32_t length = request->length > 0 && request->text ? std::min<int32_t>(request->length, kLongestWord) : 0;
  const std::string word(request->text ? request->text : "", size_t(length));
  if (mode == kSpellFirstSuggestions) {
    c->lastWord = word;
    Suggest(*c, word, result);
    return kOk;
  }
  // Every suggestion came with the first answer.
  result->count = 0;
  result->code = kSpellNoMoreSuggestions;
  return kOk;
}

SPELL_ENTRY SpellStatus Spell_Terminate(SpellContext context) {
  delete ContextOf(context);
  return kOk;
}
