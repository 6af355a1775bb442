// TextPropertiesPages: the text and sort page of the database properties dialog and the allow/deny
// list of client addresses. The sort orders: 'TRI2' 3 of the settings file for the texts and 'TRI2'
// -3 of the structure, each 0 for the system's order, 17476 for the built-in one, or the value a
// named 'Q9TR' order of the program gives; the comparison mode 'DICS' -1 (0, 126, 128 or 130); the
// 4-byte characters switch 'SHDT' 1; the characters shown for zero and the next one 'ZRNT' 1.
// The allow/deny list is 'ALDN' -1: 34-byte entries of a marker ("+" allow, "-" deny), a zero byte
// and a length-prefixed pattern of at most 31 characters in 32 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

struct DialogContext;

constexpr int16_t kBuiltInSortOrder = 17476;
constexpr int16_t kSortChoiceTexts = 1067;  // the two first choices of the sort pop-ups, then the modes

// Whether the settings file of the installation can be had; without it (a client without an open
// database of its own) the page shows its settings and leaves them as they are.
bool LocalSettingsWritable();

enum class SortOrderKind { texts, structure };
int16_t GetSortOrder(SortOrderKind kind);
int16_t GetComparisonMode();
void GetZeroCharacters(int16_t* zero, int16_t* next);

void LoadTextSettings(DialogContext* c);
int16_t CheckTextSettings(DialogContext* c);
// 0, or the first resource error.
int16_t SaveTextSettings(DialogContext* c);

struct AllowDenyEntry {
  bool allow = true;
  std::string pattern;
};
constexpr TbTypeCode kAllowDenyType = TbFourCC("ALDN");
constexpr int16_t kAllowDenyId = -1;
constexpr int32_t kAllowDenyEntryBytes = 34;
constexpr size_t kLongestAddressPattern = 31;

// The entries of the resource; false when it cannot be read (a size not a multiple of 34 reads as
// no entry).
bool ReadAllowDenyEntries(TbTypeCode type, int16_t number, std::vector<AllowDenyEntry>* entries);
std::vector<uint8_t> AllowDenyBytes(const std::vector<AllowDenyEntry>& entries);
// The Boolean array (true for "+") and the text array of the patterns; 100 when the list cannot be
// read (the arrays then empty).
int16_t LoadAllowDenyList(DialogContext* c, const char* allowArray, const char* patternArray, TbTypeCode type,
                          int16_t number);
// The arrays written as the list (patterns cut to 31 characters); 100 when memory runs out, else the
// resource error. On the server the network component takes the new list at once.
int16_t SaveAllowDenyList(DialogContext* c, const char* allowArray, const char* patternArray, TbTypeCode type,
                          int16_t number);
// One string per entry: the marker followed by the pattern.
std::vector<std::string> ReadAllowDenyStrings(TbTypeCode type, int16_t number);

// The allow/deny page: the list, the chosen entry's address and its marker (the radio buttons change
// it), Add (the address typed, allowed, then chosen) and Delete.
void LoadAllowDenyPage(DialogContext* c);
void AllowDenyPageEvent(DialogContext* c, const std::string& object);
int16_t SaveAllowDenyPage(DialogContext* c);
