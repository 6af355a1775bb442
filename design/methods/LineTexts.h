// LineTexts: the text of a whole tokenised line for display (the runtime-error dialog), with the place
// of one of its tokens: the tokens written one after the other, without style markers.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct MethodLineText;

// The line's text in a new handle (Macintosh characters) for the default table descriptor, and the
// range of the token that starts at the byte position among the tokens (-1: the whole line); false
// when the line cannot be read or no handle could be had.
bool LineTextWithToken(TbHandle defaultTable, TbHandle line, int16_t position, MethodLineText* out);
