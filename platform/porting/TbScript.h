// TbScript: the script and keyboard services of the porting layer. The system runs in the Roman
// script with one keyboard layout, the U.S. one, whose characters are Mac Roman. The double-byte test
// knows the lead bytes of the four double-byte scripts, for texts of tables loaded for them.
#pragma once

#include <cstdint>

enum : int16_t {
  kTbScriptSysScript = 18,       // the system script
  kTbScriptKeyScript = 22,       // the keyboard's script
  kTbScriptKeyboardLayout = 38,  // the layout that TbKeyTranslate takes
};

constexpr int32_t kTbRomanScript = 0;
constexpr int32_t kTbUSKeyboardLayout = 1;

// Answers 0 for a selector the layer does not keep.
int32_t TbGetScriptVariable(int16_t selector);

// keyCode: the virtual key code in bits 0-6 and the modifier bits above it (512 = shift). Answers
// the key's Mac Roman character in bits 24-31 (0 for a key without one or an unknown layout); the
// layout has no dead keys, so the state always comes back 0.
uint32_t TbKeyTranslate(int32_t layout, uint16_t keyCode, uint32_t* state);

enum : int16_t {
  kTbFirstByte = -1,  // the first byte of a two-byte character
  kTbSingleByte = 0,
  kTbLastByte = 1,    // the second byte of a two-byte character
};

// Script codes of the double-byte scripts.
enum : int16_t {
  kTbScriptJapanese = 1,
  kTbScriptTradChinese = 2,
  kTbScriptKorean = 3,
  kTbScriptSimpChinese = 25,
};

// What the byte at textOffset is, reading the text from its start in that script.
int16_t TbCharacterByteType(const char* text, int16_t textOffset, int16_t script);
