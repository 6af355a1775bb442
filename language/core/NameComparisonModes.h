// NameComparisonModes: the comparisons of names beside CompareNames: the compact-name mode of
// compiled code, texts given by a length and a handle or raw characters (both in language order),
// the program's default name, and the shortcut to a local variable by name.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

bool CompactNameModeOn();
// CompareNames with the compact-name mode on for its duration.
int16_t CompareNamesCompiled(const unsigned char* a, const unsigned char* b);
// The same over copies of both names in buffers of 255 characters.
int16_t CompareNamesCompiledCopies(const unsigned char* a, const unsigned char* b);
int16_t CompareText255Ordered(const unsigned char* a, const unsigned char* b);
// Texts as a 16-bit length and a handle; a missing handle counts as an empty text.
int16_t CompareTextHandles(int16_t aLength, TbHandle a, int16_t bLength, TbHandle b);
int16_t CompareTextWithHandle(const uint8_t* characters, TbHandle text, int32_t aLength, int32_t bLength);
// True when the name (80 characters at most) equals item 214 of the current main string list.
bool IsDefaultName(const unsigned char* name, bool* flag);
// The local variable of that name of the running call (a shallow copy, not to be disposed).
void GetLocalVariable(const unsigned char* name, LangValue& value);
