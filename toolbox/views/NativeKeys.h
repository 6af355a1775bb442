// NativeKeys: the translation of Windows virtual keys into the characters and Macintosh key codes
// of the toolbox's key events. The key table gives each virtual key from 0 to 127 a fallback
// character and a key code; keys from 128 up have key code 127.
#pragma once

#include <cstdint>

constexpr uint8_t kUnknownKeyCode = 127;
constexpr uint8_t kPadDecimalKey = 110;  // the numeric pad's decimal key

// The character the keyboard gives for the key with the modifiers held now (the display's keyboard
// is the US layout); the table's fallback when it gives none.
uint8_t TranslateVirtualKey(uint8_t virtualKey, intptr_t keyData);
uint8_t GetKeyCode(uint8_t virtualKey);
// A Windows (ANSI) character to the Macintosh set and its key code; a result from 128 up adds the
// option key to the modifiers, and the numeric pad's decimal key gives the locale's separator.
void TranslateCharacter(uint8_t virtualKey, uint8_t character, uint16_t* modifiers, uint8_t* out, uint8_t* keyCode);
// Home, End, Page Up, Page Down and the four arrows.
bool IsNavigationCharacter(uint8_t character);
