// ValueTexts: a value made a text, and the characters of a text-kind value (short string, text in
// a handle, fixed-length string) read out as a length-prefixed string or a new handle.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// A fixed-length string keeps its tag and capacity and takes the text cut to it; anything else
// becomes a text in a new handle (empty when the handle cannot be made). What the value held
// before is not released: callers dispose of it first.
void SetValueText(const unsigned char* text, LangValue& value);
// The characters of a tag 0, 2 or 24 value, cut to 80 (out holds 81 bytes); "" for other tags.
void GetValueText80(const LangValue& value, unsigned char* out);
// The same with 255 characters (out holds 256 bytes); false and "" for other tags.
bool GetValueText255(const LangValue& value, unsigned char* out);
// A new handle holding the characters of a tag 24 value (null when empty) or a copy of a tag 2
// value's handle (null when its length is 0 or less); null for other tags.
TbHandle GetValueTextHandle(const LangValue& value);
// True for the tags whose characters GetValueText255 reads.
inline bool IsTextKind(uint8_t tag) { return tag == kLangShortString || tag == kLangText || tag == kLangFixedString; }
