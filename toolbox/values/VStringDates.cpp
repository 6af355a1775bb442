// VString: the texts of dates (FormatDate's texts, in the Macintosh set).
#include "DateTexts.h"
#include "VString.h"

void VString::AppendDate(const DateRec& date, int32_t style) {
  unsigned char text[256];
  FormatDate(date, text, int16_t(style));
  AppendPString(text, kCharSetMac);
}

void VString::AppendDateValue(const VValue& date, int32_t style) {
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
