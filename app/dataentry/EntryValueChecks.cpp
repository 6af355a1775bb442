#include "app/dataentry/EntryValueChecks.h"

#include <cmath>
#include <cstring>

#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

std::string Reason(int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, kNumberEntryStrings, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

bool ConvertNumberEntry(const std::string& text, uint8_t fieldType, LangValue* value, std::string* reason) {
  reason->clear();
  if (fieldType != kFieldReal && fieldType != kFieldInteger && fieldType != kFieldLong) return false;
  double real = 0;
  bool number = false;
  if (text.size() <= 255) {
    unsigned char pascal[256];
    pascal[0] = uint8_t(text.size());
    std::memcpy(pascal + 1, text.data(), text.size());
    number = TextToReal(pascal, &real, false) == 0 && std::isfinite(real);
  }
  if (!number) {
    *reason = Reason(kNotANumber);
    return false;
  }
  if (fieldType == kFieldReal) {
    value->tag = kLangReal;
    value->real = real;
    return true;
  }
  const double whole = std::trunc(real);
  const bool integer = fieldType == kFieldInteger;
  const double low = integer ? -32768.0 : -2147483648.0;
  const double high = integer ? 32767.0 : 2147483647.0;
  if (whole < low || whole > high) {
    *reason = Reason(integer ? kIntegerOutOfRange : kLongOutOfRange);
    return false;
  }
  // The field takes the number as a real and keeps its integral part.
  value->tag = kLangReal;
  value->real = whole;
  return true;
}
