// ShortValueScope: a 16-bit switch set for the length of a scope and put back when it ends, also
// when it ends by an exception, so that a failing call cannot leave the switch changed.
#pragma once

#include <cstdint>

class ShortValueScope {
 public:
  ShortValueScope(int16_t& variable, int16_t value) : fVariable(variable), fSaved(variable) { variable = value; }
  ~ShortValueScope() { fVariable = fSaved; }
  ShortValueScope(const ShortValueScope&) = delete;
  ShortValueScope& operator=(const ShortValueScope&) = delete;

 private:
  int16_t& fVariable;
  int16_t fSaved;
};
