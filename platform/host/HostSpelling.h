// HostSpelling: what passes between the program and the spelling library it loads by name: the 17
// entries, bound all or nothing, and the check request and result blocks. The blocks live in memory
// only and hold addresses; on this 64-bit build they keep their fields' order and meaning with the
// addresses as native pointers (the request's text at 8 rather than 4, the result's buffers at 16
// and 24 rather than 12 and 16), since both sides are built from this header and nothing stores or
// sends them. Words and texts are 8-bit characters of the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>

using SpellStatus = int16_t;  // 0 success

constexpr int16_t kSpellIgnoreList = int16_t(0xFFFE);   // words ignored while the context lasts
constexpr int16_t kSpellReplaceList = int16_t(0xFFFD);  // words replaced while the context lasts
constexpr int16_t kSpellCheckNext = 0, kSpellFirstSuggestions = 1, kSpellMoreSuggestions = 2;
enum : int16_t {
  kSpellNothingFound = 0,
  kSpellReplace = 2,          // a word of the replacement list: its replacement first in the buffer
  kSpellMisspelled = 3,
  kSpellNoMoreSuggestions = 7,
  kSpellNothingMore = 14,
};
constexpr int32_t kSpellSuggestionBuffer = 4096;
constexpr int16_t kSpellSuggestionArea = 3600;

struct SpellRequest {
  int16_t length;      // characters still to check
  uint16_t reserved;
  const char* text;    // its first character
  int16_t state;       // 2 at the start of a run, 1 after an error was reported
};

struct SpellResult {
  int16_t offset;      // of the word found, from the request's text
  int16_t length;      // of the word
  int16_t code;
  int16_t count;       // of the suggestions
  int16_t unused;
  int16_t areaSize;    // of the suggestion area
  char* suggestions;   // consecutive zero-terminated strings, kSpellSuggestionBuffer bytes
  char* areaEnd;       // areaSize bytes into them
};

static_assert(sizeof(void*) != 8 || (offsetof(SpellRequest, text) == 8 && sizeof(SpellRequest) == 24));
static_assert(sizeof(void*) != 8 || (offsetof(SpellResult, suggestions) == 16 && sizeof(SpellResult) == 32));

using SpellContext = void*;
// The entries the program calls, with their arguments as it passes them.
using SpellInitializeProc = SpellStatus (*)(SpellContext* context, uint32_t caller);
using SpellSetOptionsProc = SpellStatus (*)(SpellContext context, int32_t option, int32_t value);
using SpellOpenMainProc = SpellStatus (*)(SpellContext context, int32_t language, const char* path, int32_t* unused,
                                          int16_t* dictionary, char* buffer, int32_t size);
using SpellCloseMainProc = SpellStatus (*)(SpellContext context, int16_t dictionary);
using SpellOpenUserProc = SpellStatus (*)(SpellContext context, int32_t language, const char* path, int32_t create,
                                          int32_t list, int16_t* dictionary);
using SpellCloseUserProc = SpellStatus (*)(SpellContext context, int16_t dictionary, int32_t force);
using SpellAddUserProc = SpellStatus (*)(SpellContext context, int16_t list, const char* word, const char* replacement);
using SpellCheckProc = SpellStatus (*)(SpellContext context, int16_t mode, SpellRequest* request, SpellResult* result);
using SpellTerminateProc = SpellStatus (*)(SpellContext context);

// In the order they are looked up.
constexpr const char* kSpellEntryNames[] = {
    "Spell_Version", "Spell_Initialize", "Spell_Character_Definitions", "Spell_Get_Supported_Options",
    "Spell_Get_Options", "Spell_Set_Options", "Spell_Open_Main_Dictionary", "Spell_Close_Main_Dictionary",
    "Spell_Open_User_Dictionary", "Spell_Close_User_Dictionary", "Spell_Add_User_Dictionary",
    "Spell_Del_User_Dictionary", "Spell_Clear_User_Dictionary", "Spell_Get_Entries_User_Dictionary",
    "Spell_List_User_Dictionary", "Spell_Check", "Spell_Terminate"};
constexpr int kSpellEntryCount = 17;
static_assert(sizeof(kSpellEntryNames) / sizeof(kSpellEntryNames[0]) == kSpellEntryCount);

// A main dictionary file of the spelling folder: 24 bytes of mark, the 32-bit language code
// big-endian at 24, then a line with the path of the word lists (".aff" and ".dic" appended).
constexpr char kSpellDictionaryMark[] = "Q9 spelling dictionary\r\n";
constexpr int32_t kSpellDictionaryLanguageAt = 24;
