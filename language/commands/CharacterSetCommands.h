// CharacterSetCommands: texts between the Macintosh character set and the Windows code page, the
// fonts' names and numbers, the tick and millisecond clocks, the porting layer's strings and the
// square root.
#pragma once

#include <cstdint>

// CR becomes CR LF and the ellipsis three points; other bytes of 128 and more go through a table
// that is a permutation of them. The destination needs room for three bytes a source byte.
int32_t MacToAnsiText(const uint8_t* source, uint8_t* destination, int32_t length);
// Line feeds are dropped and the table is read backwards; the destination may be the source.
int32_t AnsiToMacText(const uint8_t* source, uint8_t* destination, int32_t length);

void RegisterCharacterSetCommands();
