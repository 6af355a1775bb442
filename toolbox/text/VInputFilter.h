// VInputFilter: what decides whether a typed character may stand at its place in a one-line
// editor: the number filters allow digits, "-" as the first character (not the positive ones) and
// further on the system's thousands separator, the real ones also its decimal separator (both
// read when the filter is made).
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VInputFilter : public VObject {
 public:
  // The position from 0; the text as it stands before the character.
  virtual bool Accepts(int32_t position, char16_t character) const = 0;
};

class VIntegerInputFilter : public VInputFilter {
 public:
  explicit VIntegerInputFilter(bool positive = false, bool real = false);
  bool Accepts(int32_t position, char16_t character) const override;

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

// The filter of an edit box template's kind: -1 integer, -2 positive integer, -3 real, -4 positive
// real; null for any other.
VInputFilter* NewInputFilterOfKind(int16_t kind);
