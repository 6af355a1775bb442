#include "toolbox/text/VInputFilter.h"

#include "toolbox/system/VSystem.h"

VIntegerInputFilter::VIntegerInputFilter(bool positive, bool real)
    : fPositive(positive),
      fReal(real),
      fThousands(gVSystem ? gVSystem->GetThousandsSeparator() : u','),
      fDecimal(gVSystem ? gVSystem->GetDecimalSeparator() : u'.') {}

bool VIntegerInputFilter::Accepts(int32_t position, char16_t character) const {
  if (character >= u'0' && character <= u'9') return true;
  if (position == 0) return character == u'-' && !fPositive;
  return character == fThousands || (fReal && character == fDecimal);
}

VInputFilter* NewInputFilterOfKind(int16_t kind) {
  switch (kind) {
    case -1: return new VIntegerInputFilter;
    case -2: return new VPositiveIntegerInputFilter;
    case -3: return new VRealInputFilter;
    case -4: return new VPositiveRealInputFilter;
    default: return nullptr;
  }
}
