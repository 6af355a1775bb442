/*
 * Gathers plain functions into the table through which the value classes reach the system's texts.
 * The two wrappers look at gVSystem at each call, so the table may be built before that object
 * exists.
 */
#include "toolbox/system/VSystemTexts.h"

#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/system/VSystem.h"

namespace {

StringLocale LocaleOfTheSystem() {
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

void BooleanTextOfTheSystem(VString& text, bool value) {
  // Without a system object the caller's text stays as it was; it is not emptied.
  if (gVSystem) gVSystem->GetBooleanText(text, value);
}

}  // namespace

SystemTextServices VSystemTextServices() {
  return {
      .getIndexedString = GetIndexedString,
      .findPStringInPString = FindPStringInPString,
      .currentStringLocale = LocaleOfTheSystem,
      .getBooleanText = BooleanTextOfTheSystem,
  };
}
