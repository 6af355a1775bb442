// ParamStringMerger: a bevel button's changed parameters merged into its design-time ones, field by
// field (fields end at ";"): a changed field that is not empty replaces the base's, an empty one
// keeps it. The run-time bevel object uses it when the language changes its parameters.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class ParamStringMerger : public VObject {
 public:
  // Length-prefixed strings; an empty changed string gives an empty out.
  ParamStringMerger(const unsigned char* base, const unsigned char* changed, unsigned char* out);
};
