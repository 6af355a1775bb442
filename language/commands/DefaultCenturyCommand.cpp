/*
 * Stores the two-digit-year settings: a negative century becomes 0, pivot 130 becomes 30, -5
 * becomes 0, and without a pivot the earlier one stays.
 */
#include "language/commands/DefaultCenturyCommand.h"

#include "toolbox/values/TwoDigitYear.h"

void SetDefaultCenturyFromCommand(int32_t century, bool hasPivot, int32_t pivot) {
  DefaultCentury = int16_t(century > 0 ? century : 0);
  if (hasPivot) {
    int32_t p = pivot % 100;
    DefaultCenturyPivot = int16_t(p < 0 ? 0 : p);
  }
}
