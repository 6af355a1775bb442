// StyleSheetTable: the database's style sheets, one table in the structure ('Stlx' 128): a 16-bit
// count, a 16-bit entry size, then entries of 376 bytes (a name of at most 31 characters, the style
// number, the block count 5 and one block of 68 bytes per platform: font name, font number, size,
// face). The older form ('Styl' 128, entries of 238 bytes with three blocks) is converted once. The
// table is the structure's own handle, loaded once and edited in place by the style editors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

struct HierList;

constexpr TbTypeCode kStyleTableType = TbFourCC("Stlx");
constexpr TbTypeCode kOlderStyleTableType = TbFourCC("Styl");
constexpr int16_t kStyleTableId = 128;
constexpr int16_t kDefaultStyleId = 803;  // 'Styl': the entry a new style starts from
constexpr int32_t kStyleTableHead = 4;
constexpr int32_t kStyleEntrySize = 376;
constexpr int32_t kOlderStyleEntrySize = 238;
constexpr int32_t kStyleBlockSize = 68;
constexpr int16_t kStyleBlocks = 5;
constexpr int32_t kStyleNameRoom = 32, kStyleFontRoom = 64;
constexpr int32_t kStyleNumberAt = 32, kStyleBlockCountAt = 34, kStyleFirstBlockAt = 36;
constexpr int32_t kBlockFontNumberAt = 64, kBlockSizeAt = 66, kBlockFaceAt = 67;
// Platform codes, which are also the block numbers.
enum : int16_t { kStylePlatformMacOld = 0, kStylePlatformWindows = 2, kStylePlatformMacX = 3, kStylePlatformWindowsXP = 4 };
// A font name's length byte standing for the first or second special name.
constexpr uint8_t kSpecialFontOne = 254, kSpecialFontTwo = 253;

int16_t RunningStylePlatform();

bool IsStyleTableCurrent(TbHandle table);
// The handle itself when current, null when its size fits neither form, else a new table.
TbHandle ConvertStyleTable(TbHandle table);
void ResolveStyleFontNumbers(TbHandle table);
// The current table, loaded (or converted, or made) once; null without a structure. A structure
// without a table of its own takes a copy of the one in the extension file beside it.
TbHandle LoadStyleSheets();
// The running platform's font number, size and face of the style of that number (the last entry of
// the number), true; font 1, size 0 and face 0 and false for a number the table lacks. -1 forgets
// the last look-up.
bool GetStyleFont(int16_t number, int16_t* font, int16_t* size, uint8_t* face);
// The current port's font, size and face from the style, its face ored with the extra bits; the
// scaled one multiplies the size by the factor (truncated).
void ApplyStyleFont(int16_t number, int16_t extraFace);
void ApplyStyleFontScaled(int16_t number, int16_t extraFace, double factor);
// Ascent, descent and leading of the style's font plus 1, measured in a port of its own when there is
// no current one; the current port's text is put back.
int16_t StyleLineHeight(int16_t number);
// The styles a user is shown, in table order: a style's 0-based place among them (-1 when it is not
// shown), the number of the style at a place (-1 outside), and their names.
int32_t StyleListPosition(int16_t number);
int16_t StyleIdAtListPosition(int32_t position);
void ListStyleNames(std::vector<std::string>* names);

// Entries the table holds: its count bounded by its bytes.
int32_t StyleEntryCount(TbHandle table);
uint8_t* StyleEntry(TbHandle table, int32_t index);  // null outside the table
uint8_t* StyleBlock(uint8_t* entry, int16_t platform);
std::string StyleEntryName(const uint8_t* entry);
void SetStyleEntryName(uint8_t* entry, const std::string& name);
std::string StyleBlockFontName(const uint8_t* block);  // a marker's name as the empty text
void SetStyleBlockFontName(uint8_t* block, const std::string& name);
// n empty entries added at the end; false, and nothing changed, without the memory.
bool AppendStyleEntries(TbHandle table, int32_t n);
void DeleteStyleEntries(TbHandle table, int32_t index, int32_t n);

// Whether components let the user list, respectively change, the style of that number.
bool IsStyleListed(int16_t number);
bool IsStyleEditable(int16_t number);
// One item per listed style: its name, its table index as reference; styles that may not be
// edited are disabled.
void FillStyleList(HierList* list, bool clearFirst);
