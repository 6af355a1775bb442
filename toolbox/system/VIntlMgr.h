// VIntlMgr: everything locale-dependent about text for one Windows locale (LCID): the conversion
// tables and routines between the Mac character set, the ANSI code page and UTF-16, UTF-8, case
// mapping, the characters after which a line may break, and the comparison of characters and texts.
// Managers are made and owned by the international manager root (VIntlManagerRoot); one of them is
// the program's current international manager, through which every string conversion goes that
// names no manager of its own.
#pragma once

#include <cstdint>

#include "toolbox/values/IntlCharRoutines.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/AnsiMacConversion.h"
#include "toolbox/values/Utf8Conversion.h"
#include "toolbox/values/VObject.h"

class VIntlConverterData;
class VString;
class VProfilingCounter;

class VIntlMgr : public VObject, public IRefCountable {
 public:
  VIntlMgr() = default;
  ~VIntlMgr() override;
  VIntlMgr(const VIntlMgr&) = delete;
  VIntlMgr& operator=(const VIntlMgr&) = delete;

  // The locale's resource (a table), detached: the manager owns the block. Null when absent.
  virtual TbHandle GetLocaleResource(TbTypeCode type, int16_t number);

  // 0, or kIntlSetUpFailed when a locale table or the conversion tables cannot be had; a second
  // set-up keeps the tables already held.
  int16_t SetUp(int32_t lcid);

  int32_t GetLCID() const { return fLCID; }
  int16_t GetScriptCode() const { return fScriptCode; }
  bool IsComplexScript() const { return fComplexScript != 0; }
  bool IsRightToLeft() const { return fRightToLeft != 0; }
  int16_t GetCharSize() const;
  VIntlConverterData* GetConverterData() const { return fConverterData; }

  char16_t GetWildcardChar() const { return fWildcardChar; }
  void SetWildcardChar(char16_t wildcard) { fWildcardChar = wildcard; }
  bool IsWildcardEnabled() const { return fWildcardEnabled != 0; }
  void SetWildcardEnabled(bool enabled) { fWildcardEnabled = enabled ? 1 : 0; }

  // Text conversions. The cursors advance past what was read and written; the destination end is
  // one past the last usable place; nothing is written past it and no terminator is written. False
  // when the destination filled first (or the manager has no conversion tables).
  bool MacToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length);
  bool AnsiToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length);
  bool UniToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count);
  bool UniToAnsi(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count);
  bool UniCStringToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd);
  // One whole character: the source holds all of its bytes, the destination room for all of them.
  void ConvertMacCharToUni(const uint8_t** source, char16_t** destination);
  void UniCharToMac(const char16_t** source, uint8_t** destination);
  // One single-byte character; 0 when the table has nothing for it.
  char16_t MacCharToUni(uint8_t byte);
  char16_t AnsiCharToUni(uint8_t byte);

  // UTF-8 and UTF-16, as toolbox/values/Utf8Conversion.h converts them.
  static bool Utf8ToUtf16(const uint8_t* source, int32_t sourceLength, int32_t* bytesRead, char16_t* destination,
                          int32_t capacity, int32_t* unitsWritten) {
    return ::Utf8ToUtf16(source, sourceLength, bytesRead, destination, capacity, unitsWritten);
  }
  static bool Utf16ToUtf8(const char16_t* source, int32_t count, int32_t* unitsRead, uint8_t* destination,
                          int32_t capacity, int32_t* bytesWritten) {
    return ::Utf16ToUtf8(source, count, unitsRead, destination, capacity, bytesWritten);
  }

  // Cuts a length-prefixed string to maximum characters, never inside a two-byte character.
  void TruncatePString(unsigned char* text, int32_t maximum);

  // In place; mode 0 the case tables of mode 0, mode 1 those of mode 1.
  void ToUpper(char16_t* units, int32_t count, int16_t mode);
  void ToLower(char16_t* units, int32_t count, int16_t mode);
  bool IsBreakChar(char16_t unit);

  // -1, 0 or 1 (-2 when the system comparison failed). Not strict: case is ignored.
  int16_t CompareUniChars(char16_t a, char16_t b, bool strict);
  // Zero-terminated texts, either may be null; the wildcard at the end of b matches any rest of a.
  int16_t CompareUniText(const char16_t* a, const char16_t* b, bool strict);
  // Strings of any character set: null strings are equal and sort first; others compare as UTF-16.
  int16_t CompareStrings(const VString& a, const VString& b, bool strict);

  // A counter for each conversion direction (the manager owns it; a set-up empties the slots): while a
  // direction has one, each text conversion of that direction is one of its measures and adds the
  // units it made or read to its characters. The code-page diagnostics tool gives and shows them.
  enum CounterSlot : int { kCounterUniToMac, kCounterMacToUni, kCounterUniToAnsi, kCounterAnsiToUni, kCounterSlots };
  VProfilingCounter* GetCounter(int slot) const { return slot >= 0 && slot < kCounterSlots ? fCounters[slot] : nullptr; }
  void SetCounter(int slot, VProfilingCounter* counter);

 private:
  enum LocaleTable { kLowerCase0, kLowerCase1, kUpperCase0, kUpperCase1, kCharSet0, kCharSet1, kCharSet2,
                     kCharSet3, kLocaleTableCount };

  bool LoadLocaleTables();
  void MapCase(LocaleTable table, char16_t* units, int32_t count);

  IntlToUniRoutine fToUni = nullptr;
  IntlFromUniRoutine fFromUni = nullptr;
  VIntlConverterData* fConverterData = nullptr;
  int32_t fLCID = -2;
  int16_t fScriptCode = 0;
  uint8_t fComplexScript = 0;
  uint8_t fRightToLeft = 0;
  char16_t fWildcardChar = u'@';
  uint8_t fWildcardEnabled = 1;
  TbHandle fLocaleTables[kLocaleTableCount] = {};
  VProfilingCounter* fCounters[kCounterSlots] = {};
};
