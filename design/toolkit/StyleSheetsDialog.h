// StyleSheetsDialog: the style-sheet editor of the database properties (form "Styles"): one platform's
// font, size and face of a style at a time, the styles renamed in the list, added, duplicated and
// deleted. It edits the structure's table in place with an undo copy: cancel, or revert, puts the copy
// back; accept writes the names and the table. Each object's name ends in the number of its event.
#pragma once

#include <cstdint>

// Runs in the calling language process until the dialog closes; true when accepted.
bool OpenStyleSheetEditor();

// The platform code of an item (1 to 4) of the platform pop-up, and back.
int16_t StylePlatformOfItem(int32_t item);
int32_t StylePlatformItem(int16_t platform);
