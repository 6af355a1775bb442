// UnitTexts: a text as a run of UTF-16 units and back, for the path arithmetic of the segmented and
// folder archive streams, which cut, search and compare texts exactly (no language comparison,
// no wildcards).
#pragma once

#include <string>

#include "toolbox/values/VString.h"

inline std::u16string UnitsOf(const VString& text) {
  std::u16string units(size_t(text.GetLength()), u'\0');
  units.resize(size_t(text.ToUniChars(units.data(), int32_t(units.size()))));
  return units;
}

inline void AssignUnits(VString& text, const std::u16string& units) {
  text.Empty();
  text.SetNull(false);
  if (!units.empty()) text.FromUniChars(units.data(), 0, int32_t(units.size()));
}
