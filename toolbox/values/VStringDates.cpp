// VString: the texts of dates and times (the texts of FormatDate and FormatTime, in the Macintosh set).
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VString.h"

// Formats dates and times into a length-prefixed Macintosh buffer and appends that, which leaves
// conversion to the string's own set to AppendPString. The From forms empty the text, append
// through the matching Append form and then clear the null flag.
void VString::AppendDate(const DateRec& date, int32_t style) {
  unsigned char text[256];
  FormatDate(date, text, int16_t(style));
  AppendPString(text, kCharSetMac);
}

void VString::AppendDateValue(const VValue& date, int32_t style) {
  // Zeroed first, so a field that GetDate leaves alone is 0, not stack contents.
  DateRec d{};
  date.GetDate(&d);
  AppendDate(d, style);
}

void VString::FromDateStyled(const DateRec& date, int32_t style) {
  Empty(false);
  AppendDate(date, style);
  fNull = false;
}

void VString::FromDateValue(const VValue& date, int32_t style) {
  Empty(false);
  AppendDateValue(date, style);
  fNull = false;
}

void VString::AppendTime(int32_t seconds, int32_t style) {
  unsigned char text[256];
  FormatTime(seconds, text, int16_t(style));
  AppendPString(text, kCharSetMac);
}

void VString::FromTimeStyled(int32_t seconds, int32_t style) {
  Empty(false);
  AppendTime(seconds, style);
  fNull = false;
}

void VString::FromTimeValue(const VValue& time, int32_t style) { FromTimeStyled(time.GetHour(), style); }
