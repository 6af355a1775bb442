// CenturyWindowSaver: puts the two-digit-year window (DefaultCentury, DefaultCenturyPivot) back as
// it was when the saver was made, at the end of a test.
#pragma once

#include <cstdint>

#include "toolbox/values/TwoDigitYear.h"

class CenturyWindowSaver {
 public:
  ~CenturyWindowSaver() {
    DefaultCentury = fCentury;
    DefaultCenturyPivot = fPivot;
  }

 private:
  int16_t fCentury = DefaultCentury;
  int16_t fPivot = DefaultCenturyPivot;
};
