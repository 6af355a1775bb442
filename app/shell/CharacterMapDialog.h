// CharacterMapDialog: the editor of a character table, the 256 bytes that give for every character
// code the code written in its place: a list of the 256 rows, the selected row's new code typed in
// "Code", and the table loaded from or saved to a file of exactly its 256 bytes (type 'FILT'). The
// table is changed in place while the dialog runs; a cancel puts back the bytes it was opened with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/grids/HierLists.h"

struct DialogContext;
class VPainter;

// The tables the editor is opened on: the web server's incoming (browser to database) and outgoing
// tables.
enum class CharacterMapKind { kWebIncoming, kWebOutgoing };

constexpr int16_t kCharacterMapTexts = 1031;
constexpr TbTypeCode kCharacterMapFileType = TbFourCC("FILT");

// Runs the editor on `map` in the calling language process; true when it was validated.
bool EditCharacterMap(CharacterMapKind kind, uint8_t* map);
// The 256 rows, codes 0 to 255 as their references, each drawn by DrawCharacterMapRow.
bool FillCharacterMapList(HierList* list);
// The row of code i: the character, ": ", i, then the character the table gives, ": " and its code.
void DrawCharacterMapRow(const HierListDrawParams& params, VPainter& painter);

// The table file: exactly 256 bytes, entry 0 first. Reading answers 0 or the system's code (a file
// shorter than 256 bytes: end of file); writing replaces the file in one rename, so that a kill
// leaves the old file or the new one.
TbOSErr ReadCharacterMapFile(const std::string& path, uint8_t* map);
TbOSErr WriteCharacterMapFile(const std::string& path, const uint8_t* map);

// The editor open now, for the tests that drive it; null when none.
DialogContext* OpenCharacterMapDialog();
