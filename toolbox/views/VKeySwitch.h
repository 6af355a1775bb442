// VKeySwitch: one keystroke: the UTF-16 character, the key type (9 Tab, 13 Return, 32 space, 128
// to 137 the numeric pad's digits, the function and navigation keys from 138 up, printable keys
// their character) and the modifiers, built from a key event. The layer has no double-byte
// script, so every key event completes a keystroke.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

// The modifier byte: a state bit and, beside it, the bit that makes it count when matching.
enum : uint8_t {
  kKeyCommand = 0x01,  // Ctrl
  kKeyCommandMatters = 0x02,
  kKeyOption = 0x04,  // Alt
  kKeyOptionMatters = 0x08,
  kKeyShift = 0x10,
  kKeyShiftMatters = 0x20,
  kKeyModifierBits = 0x3F,  // the top two bits stay as they are
};

class VKeySwitch : public VObject {
 public:
  VKeySwitch() = default;
  VKeySwitch(char16_t character, int16_t keyType, bool command, bool option, bool shift);
  // The event's modifiers: Ctrl 256, Shift 512, Alt 2048.
  VKeySwitch(char16_t character, int16_t keyType, uint16_t eventModifiers);
  VKeySwitch(const TbEventRecord& event, uint8_t flag);
  VKeySwitch(const VKeySwitch&) = delete;
  VKeySwitch& operator=(const VKeySwitch&) = delete;

  // In slot order.
  virtual bool SetFromEvent(const TbEventRecord& event, uint8_t flag);  // true once complete
  virtual uint8_t GetMacChar() const;
  virtual bool IsValid() const { return fValid; }

  // Each modifier that either side marks as mattering must be equal; then the key types.
  bool Matches(const VKeySwitch& other) const;
  bool Differs(const VKeySwitch& other) const { return !Matches(other); }
  bool GetEventRecord(TbEventRecord* event) const;  // false unless valid
  void Assign(const VKeySwitch& other);

  char16_t GetCharacter() const { return fCharacter; }
  int16_t GetKeyType() const { return fKeyType; }
  uint8_t GetModifiers() const { return fModifiers; }
  void SetModifiers(uint8_t modifiers) { fModifiers = uint8_t((fModifiers & ~kKeyModifierBits) | (modifiers & kKeyModifierBits)); }
  bool IsCommand() const { return (fModifiers & kKeyCommand) != 0; }
  bool IsOption() const { return (fModifiers & kKeyOption) != 0; }
  bool IsShift() const { return (fModifiers & kKeyShift) != 0; }
  uint8_t GetEventFlag() const { return fEventFlag; }

 protected:
  void SetKey(char16_t character, int16_t keyType) {
    fCharacter = character < 32 ? 0 : character;
    fKeyType = keyType;
  }

 private:
  TbEventRecord fRecord{};
  bool fValid = false;
  uint8_t fEventFlag = 0;
  char16_t fCharacter = 0;
  int16_t fKeyType = 0;
  uint8_t fModifiers = 0;
};
