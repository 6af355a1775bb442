// KeyCodes: the toolbox's extended characters for the keys of a Macintosh keyboard (function,
// navigation and keypad keys get codes from 128 up), the key numbers that shortcut lists store for
// them, and the value of a hexadecimal digit.
#pragma once

#include <cstdint>

// keyCode: a virtual key code; only its low 7 bits count. 0 for a key without a character.
uint8_t MacKeyToExtendedChar(int16_t keyCode);

// 0 for a code that names no key.
int16_t ExtendedCharToKeyNumber(int16_t code);

// The key numbers of the control characters (enter, backspace, arrows, ...); 0 for the others.
int16_t CharToKeyNumber(uint8_t character);

// 0-15 for a digit, 255 for another character from "0" up, -1 below "0" (and from 128 up).
int16_t HexDigitValue(char character);
