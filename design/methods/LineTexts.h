// LineTexts: the text of a whole tokenised line for display (the runtime-error dialog, the debugger),
// with the place of one of its tokens: the tokens written one after the other, without style markers.
#pragma once

#include <cstdint>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"

struct MethodLineText;

// The line's text in a new handle (Macintosh characters) for the default table descriptor, and the
// range of the token that starts at the byte position among the tokens (-1: the whole line); false
// when the line cannot be read or no handle could be had.
bool LineTextWithToken(TbHandle defaultTable, TbHandle line, int16_t position, MethodLineText* out);

// The number (from 1) of the token whose text holds the character offset, its record copied out;
// 0 when the offset lies past the line.
int16_t TokenAtOffset(TbHandle defaultTable, TbHandle line, int32_t offset, TokenRecord* record);
// The line's text (Macintosh characters) in a new handle, grown by 10000 bytes as needed, and the
// offset and length of the token with that number (-1 and -1 for none or -1); null when no handle.
TbHandle LineText(TbHandle defaultTable, TbHandle line, int16_t token, int32_t* offset, int32_t* length);
