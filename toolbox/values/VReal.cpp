#include "toolbox/values/VReal.h"

#include "toolbox/values/LanguageTextServices.h"
#include "toolbox/values/StringLocale.h"

VValue* VRealInMem::Clone() const { return new VReal(Get()); }

int32_t VRealInMem::GetValueKind() const { return kValueReal; }

void VRealInMem::GetString(VString& destination, const VString* format, int32_t) const {
  char16_t separator = CurrentStringLocale().decimalSeparator;
  unsigned char text[256];
  double value = Get();
  Installed<LanguageTextServices>().realToText(&value, text, separator < 0x80 ? char(separator) : 0);
  destination.FromMacPString(text);
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

VReal::VReal(double value) : VRealInMem(&fStorage, false) { fStorage = value; }

VReal::VReal(const VReal& other) : VReal(other.Get()) {}
