// VString as a value of kind 8: null flag, copies between values through text, comparison with
// values of other kinds through their text.
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/LanguageTextServices.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/SystemTextServices.h"

// Lets a string take part in the exchange between values of different kinds, with text as the
// common form. Going out, the string hands itself to the destination's FromString; coming in, the
// source writes its text through GetString, or a typed setter formats the number, time or date.
// The null flag is kept beside the text, so an empty string and a null one are different states.
bool VString::IsConvertible() const { return true; }

void VString::SetNull(bool null, int32_t element) {
  // A null string keeps no characters. Taking the flag away again leaves the text as it is.
  if (null) Empty(true);
  VValueSingle::SetNull(null, element);
}

void VString::Clear() {
  Empty(true);
  // Unlike SetNull(true), this leaves an empty string that is not null.
  fNull = false;
}

int32_t VString::GetValueKind() const { return kValueString; }

void VString::CopyToValue(VValue& destination, int32_t) const { destination.FromString(*this); }

void VString::GetValue(VValue& destination, int32_t) const { destination.FromString(*this); }

void VString::GetString(VString& destination, const VString* format, int32_t) const {
  destination.AssignString(*this);
  // The format is applied to the copy, so this string keeps its text.
  if (format && format->GetLength() > 0) destination.ApplyAlphaFormat(*format);
}

// True for the system's text for true, "1" or "true", compared with options 0.
bool VString::GetBoolean(int32_t) const {
  VStr<255> word;
  Installed<SystemTextServices>().getBooleanText(word, true);
  // Without the length test, an empty system text would make an empty string true.
  if (word.GetLength() > 0 && CompareStringNoWildcard(word, 0) == 0) return true;
  return CompareCString("1", kCharSetAnsi, 0) == 0 || CompareCString("true", kCharSetAnsi, 0) == 0;
}

void VString::FromBoolean(bool value, int32_t) {
  Empty(false);
  Installed<SystemTextServices>().getBooleanText(*this, value);  // the texts belong to the system object
  fNull = false;
}

void VString::FromWord(int16_t value, int32_t) { FromFormattedLong(value, 0); }

void VString::FromLong(int32_t value, int32_t) { FromFormattedLong(value, 0); }

void VString::FromLong8(int64_t value, int32_t) { FromFormattedLong8(value, 0); }

void VString::FromHour(int32_t seconds, int32_t) { FromTimeStyled(seconds, 0); }

void VString::FromReal(double value, int32_t) { FromFormattedReal(value, 3); }

void VString::FromDate(const DateRec* date, int32_t) { FromDateStyled(*date, 0); }

void VString::FromString(const VString& source, int32_t) { AssignString(source); }

void VString::AssignValue(const VValue& source, int32_t) {
  // This also clears the flag for a source that is not null, before its text is fetched.
  SetNull(source.IsNull());
  if (!source.IsNull()) source.GetString(*this);
}

void VString::FromValue(const VValue& source, int32_t) {
  if (source.IsNull()) {
    SetNull(true);
    return;
  }
  // The flag is not touched here for a source with a value, unlike in AssignValue.
  source.GetString(*this);
}

void VString::ApplyAlphaFormat(const VString& format) {
  if (format.GetLength() == 0) return;
  // A length byte and up to 255 characters: the text makes the round trip as a Mac Pascal string,
  // which the service changes in place.
  unsigned char text[256];
  unsigned char layout[256];
  ToPString(text, 256, kCharSetMac);
  format.ToPString(layout, 256, kCharSetMac);
  Installed<LanguageTextServices>().applyAlphaFormat(text, layout);
  // Both copies have been taken by now, so the format may be this string itself.
  Empty(false);
  AppendPString(text, kCharSetMac);
}

void VString::ApplyNumberFormat(const VString& format) {
  if (format.GetLength() == 0) return;
  unsigned char text[256];
  unsigned char layout[256];
  ToPString(text, 256, kCharSetMac);
  format.ToPString(layout, 256, kCharSetMac);
  Installed<LanguageTextServices>().applyNumberFormat(text, layout);
  Empty(false);
  AppendPString(text, kCharSetMac);
}

int32_t VString::CompareTo(const VValue& other, int32_t options, int32_t) const {
  // The kind makes the cast valid. Other kinds are compared as text, not by value: a number 10
  // meets the string "9" as "10".
  if (other.GetValueKind() == kValueString) return CompareString(static_cast<const VString&>(other), options);
  VStr<255> text;
  other.GetString(text);
  return CompareString(text, options);
}
