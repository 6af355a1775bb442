// ExtensionCodes: a file name's extension as a 32-bit code (up to four characters, the first in the
// most significant byte, no dot), normalised as the file-type map keeps it: trailing spaces become
// zero bytes, a leading dot is dropped, and a code with a character other than a digit or a capital
// letter is put through the current converter's case mapping (A to Z without one).
#pragma once

#include "platform/porting/TbTypes.h"

class VString;

// The normalised code of the characters after the last dot within the last five characters of the
// name (at most four of them); 0 when there is none.
TbTypeCode ExtensionCodeOfName(const VString& name);
void NormalizeExtensionCode(TbTypeCode* code);
