// VInputFilter: what decides, key by key, what may be typed into a one-line editor: each typed
// character is judged with the position it would land at. The number filters allow digits, "-" as
// the first character (not the positive ones) and further on the system's thousands separator, the
// real ones also its decimal separator (both read when the filter is made); the range filter one
// range of characters. A filter with a mask (the composite filter) also keeps the caret on the
// mask's typed positions and types its placeholder over what Back Space and Del clear.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VObject.h"

class VClic;
class VKeySwitch;
class VNatifEditFrame;
class VString;

class VInputFilter : public VObject {
 public:
  // In slot order. The text goes to and from the frame as it is, by default.
  virtual void SetNativeFrameText(const VString& value, VNatifEditFrame& frame);
  virtual void GetNativeFrameText(VString& value, VNatifEditFrame& frame);
  virtual const std::u16string* GetMask() const { return nullptr; }
  virtual void NextEditablePosition(int32_t&) const {}
  virtual void PreviousEditablePosition(int32_t&) const {}
  // The position from 0; the filter may change the character.
  virtual bool AcceptChar(char16_t& character, int32_t position) const = 0;

  bool Accepts(int32_t position, char16_t character) const { return AcceptChar(character, position); }
  char16_t PlaceholderAt(int32_t) const { return u'_'; }
  // kKeyHandled, kKeyNotHandled (refused or the parent's), kKeyFocusNext when no typed position
  // follows the caret, kKeyFocusPrevious when none precedes it.
  int16_t HandleNativeFrameKey(VKeySwitch& key, VNatifEditFrame& frame);
  void HandleNativeFrameClick(VClic& clic, VNatifEditFrame& frame);

 private:
  int16_t HandleMaskedKey(VKeySwitch& key, VNatifEditFrame& frame);
  bool HasMask() const;
};

class VIntegerInputFilter : public VInputFilter {
 public:
  explicit VIntegerInputFilter(bool positive = false, bool real = false);
  bool AcceptChar(char16_t& character, int32_t position) const override;

 private:
  bool fPositive;
  bool fReal;
  char16_t fThousands;
  char16_t fDecimal;
};

class VPositiveIntegerInputFilter : public VIntegerInputFilter {
 public:
  VPositiveIntegerInputFilter() : VIntegerInputFilter(true, false) {}
};

class VRealInputFilter : public VIntegerInputFilter {
 public:
  VRealInputFilter() : VIntegerInputFilter(false, true) {}
};

class VPositiveRealInputFilter : public VIntegerInputFilter {
 public:
  VPositiveRealInputFilter() : VIntegerInputFilter(true, true) {}
};

// Accepts the characters first to last, inclusive, at any position.
class VRangeInputFilter : public VInputFilter {
 public:
  VRangeInputFilter(char16_t first, char16_t last) : fFirst(first), fLast(last) {}
  bool AcceptChar(char16_t& character, int32_t position) const override;

 private:
  char16_t fFirst;
  char16_t fLast;
};

// The filter of an edit box template's kind: -1 integer, -2 positive integer, -3 real, -4 positive
// real; null for any other.
VInputFilter* NewInputFilterOfKind(int16_t kind);
