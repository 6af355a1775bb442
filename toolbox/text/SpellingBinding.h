// SpellingBinding: the spelling library bound by its 17 entries, process-wide: one library, one
// context, the main dictionaries of the language and the user dictionary. The library is loaded on
// first demand from the spelling folder of the extensions folder (list 9004: the folder's name,
// the library's name without ".dll", the language), and every failure leaves spelling unavailable
// without a message. The user dictionary is "perso" and the language code in decimal with ".dic"
// in the application's data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostLibraries.h"
#include "platform/host/HostSpelling.h"

constexpr int16_t kSpellingStrings = 9004;
constexpr int32_t kMostMainDictionaries = 20;
constexpr SpellStatus kSpellNoUserFolder = 256;

// Loads the library, opens its context and dictionaries; false (and everything released) on a failure.
bool LoadSpellLibrary();

// What the binding hands over to a plug-in that checks spelling itself: the library loaded on first
// demand, its context and the user dictionary's identifier; all empty when spelling is unavailable.
struct SpellLibraryHandOver {
  HMODULE library = nullptr;
  SpellContext context = nullptr;
  int16_t userDictionary = 0;
};
SpellLibraryHandOver HandOverSpellLibrary();
// The first call loads the library; later calls answer whether it is loaded.
bool IsSpellingAvailable();
SpellStatus InitSpellContext();
SpellStatus OpenMainDictionaries(const std::string& folder, int32_t language);
SpellStatus OpenUserDictionary(int32_t language);
void CloseUserDictionary();
void CloseMainDictionaries();
void EndSpellContext();
void ShutDownSpelling();
// Switches to a supported language code; false (spelling shut down) when that fails.
bool SetSpellingLanguage(int32_t code);
bool IsSupportedSpellingLanguage(int32_t code);
void AddToUserDictionary(const std::string& word);
void GetSuggestionsList(const std::string& word, std::vector<std::string>* suggestions);

// The library's check and its ignore and replacement lists, for a spell-checking run.
SpellStatus SpellCheckRequest(int16_t mode, SpellRequest* request, SpellResult* result);
SpellStatus AddToSpellList(int16_t list, const std::string& word, const char* replacement);

// What the binding holds, for the tests.
int16_t OpenMainDictionaryCount();
int16_t UserDictionaryId();
int32_t SpellingLanguage();
