#include "toolbox/values/StringLocale.h"

#include "toolbox/system/VSystem.h"

StringLocale CurrentStringLocale() {
  StringLocale locale;
  if (!gVSystem) return locale;
  locale.decimalSeparator = gVSystem->GetDecimalSeparator();
  locale.dateSeparator = gVSystem->GetDateSeparator();
  locale.timeSeparator = gVSystem->GetTimeSeparator();
  locale.morningText = gVSystem->GetMorningText();
  locale.afternoonText = gVSystem->GetAfternoonText();
  locale.dateOrder = gVSystem->GetDateOrder();
  return locale;
}
