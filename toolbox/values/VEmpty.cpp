#include "VEmpty.h"

VValue* VEmpty::Clone() const { return new VEmpty; }

bool VEmpty::IsConvertible() const { return false; }

void VEmpty::SetNull(bool, int32_t) {}

int32_t VEmpty::GetValueKind() const { return kValueEmpty; }

int32_t VEmpty::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }
